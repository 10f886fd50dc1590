#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Starts the real program on a headless Weston, as on a Wayland desktop, and
# reads the Wayland protocol log: the program must create its toplevel titled
# as the window is, and keep running without errors.
set -u
program=$1
title='Системы счисления'

. "$(dirname "$0")/../shared/desktop.sh"
command -v weston >/dev/null || skip "weston is not installed"

new_workdir

export XDG_RUNTIME_DIR=$workdir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=number-systems-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$workdir/weston.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || skip "weston did not start: $(tail -n 3 "$workdir/weston.log")"

unset DISPLAY
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" >"$workdir/app.log" 2>&1 &
app=$!
started+=($app)
# libwayland writes an object as interface@id, or since 1.23 interface#id.
id='[@#][0-9]+'
created=
for _ in $(seq 200); do
    grep -qE "xdg_toplevel$id\.set_title\(\"$title\"\)" "$workdir/app.log" && { created=1; break; }
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
fail() {
    echo "FAIL: $*"
    echo "--- the program's log, less the protocol"
    grep -v '^\[' "$workdir/app.log" | head -n 40
    exit 1
}
[ -n "$created" ] || fail "no xdg_toplevel titled $title"
# Time to draw its first frames and answer the compositor's configure events.
sleep 2
kill -0 "$app" 2>/dev/null || fail "the program stopped"
grep -qE "wl_display[@#]1\.error" "$workdir/app.log" && fail "the compositor reported a protocol error"
grep -v '^\[' "$workdir/app.log" | grep -qi 'error' && fail "the program reported an error"
grep -qE "wl_surface$id\.attach\(wl_buffer$id" "$workdir/app.log" || fail "the window never drew a frame"
echo "PASS: $title is a Wayland toplevel"
