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

socket=number-systems-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$workdir/weston.log" 2>&1 &
started+=($!)
wait_up weston $! "$workdir/weston.log" test -S "$XDG_RUNTIME_DIR/$socket"

unset DISPLAY
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" >"$workdir/app.log" 2>&1 &
app=$!
started+=($app)
# libwayland writes an object as interface@id, or since 1.23 interface#id.
id='[@#][0-9]+'
fail() {
    echo "FAIL: $*"
    echo "--- the program's log, less the protocol"
    grep -v '^\[' "$workdir/app.log" | head -n 40
    exit 1
}
# logged PATTERN: waits, within the ceiling, for the program's protocol log
# to show PATTERN while the program runs.
logged() {
    local deadline=$((SECONDS + UP_CEILING))
    until grep -qE "$1" "$workdir/app.log"; do
        kill -0 "$app" 2>/dev/null && [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
logged "xdg_toplevel$id\.set_title\(\"$title\"\)" || fail "no xdg_toplevel titled $title"
logged "wl_surface$id\.attach\(wl_buffer$id" || fail "the window never drew a frame"
# Time to answer the compositor's configure events after the first frame.
sleep 2
kill -0 "$app" 2>/dev/null || fail "the program stopped"
grep -qE "wl_display[@#]1\.error" "$workdir/app.log" && fail "the compositor reported a protocol error"
grep -v '^\[' "$workdir/app.log" | grep -qi 'error' && fail "the program reported an error"
echo "PASS: $title is a Wayland toplevel"
