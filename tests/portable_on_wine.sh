#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The portable program runs from wherever its zip was unpacked, a read-only
# network share included: unpacked into a folder mounted read-only, on a
# brand-new Wine prefix, it opens its window and takes an answer.
#
#   portable_on_wine.sh PROGRAM.zip SCREENSHOT.png
set -u
zip=$1
screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/desktop.sh"
. "$here/wine.sh"
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng wine wineserver; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
new_workdir
cleanup() { wineserver --kill 2>/dev/null; }
start_xvfb "$workdir"
use_wineprefix "$workdir/prefix"
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
status=0
fail() { echo "FAIL: $*"; status=1; }

share=$workdir/share
mkdir "$share"
(cd "$share" && cmake -E tar xf "$zip") || fail "zip not unpacked"
program=$(find "$share" -name number-systems.exe)
[ -n "$program" ] || { echo "FAIL: no number-systems.exe in $zip"; exit 1; }
chmod -R a-w "$share"
# Root writes through any mode: a read-only mount of its own holds it too.
readonly_run=()
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    readonly_run=(unshare -m sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$share")
fi

"${readonly_run[@]}" "$wine" "$program" >"$workdir/program.log" 2>&1 &
started+=($!)
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Системы счисления$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "no window from the read-only folder: $(cat "$workdir/program.log")"
else
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool type --delay 50 "7"
    xdotool key Return
    sleep 2
    xdotool search --onlyvisible --name '^Системы счисления$' >/dev/null || fail "the window went after Return"
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$screenshot" || fail "no screenshot"
fi
chmod -R u+w "$share"
exit $status
