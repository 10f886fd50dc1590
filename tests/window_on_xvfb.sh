#!/usr/bin/env bash
# Starts the real program on a private X server and checks where its window
# opens and how large it is. Without a window manager there is no frame, so
# the client area itself is 700 x 517 at 190, 105.
set -u
program=$1
title='Системы счисления'

skip() {
    # Where the X server should be there (CI), its absence is a failure.
    if [ -n "${CI:-}" ]; then echo "FAIL: $*"; exit 1; fi
    echo "SKIP: $*"
    exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

workdir=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${server:-}" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.1
done
[ -s "$workdir/display" ] || skip "Xvfb did not start: $(tail -n 1 "$workdir/xvfb.log")"
export DISPLAY=":$(cat "$workdir/display")"

QT_QPA_PLATFORM=xcb "$program" >"$workdir/app.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no window titled $title appeared"
    cat "$workdir/app.log"
    exit 1
fi
geometry=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
expected='X=190 Y=105 WIDTH=700 HEIGHT=517 '
if [ "$geometry" != "$expected" ]; then
    echo "FAIL: window geometry is '$geometry', expected '$expected'"
    exit 1
fi
echo "PASS: $title at $geometry"
