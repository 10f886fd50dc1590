#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Starts the real program on a private X server and checks where its window
# opens and how large it is: 700 x 517 at 190, 105 from the outer edge of
# the frame. Without a window manager there is no frame, and the client area
# itself has that place and size; with --window-manager, openbox adds one.
set -u
program=$1
with_frame=${2:-}
title='Системы счисления'

. "$(dirname "$0")/../shared/desktop.sh"
needed=(Xvfb xdotool)
[ -n "$with_frame" ] && needed+=(openbox xprop)
for tool in "${needed[@]}"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

new_workdir

start_xvfb "$workdir"

if [ -n "$with_frame" ]; then
    start_openbox "$workdir"
fi

QT_QPA_PLATFORM=xcb "$program" >"$workdir/app.log" 2>&1 &
started+=($!)
window=$(timeout "$UP_CEILING" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no window titled $title appeared"
    cat "$workdir/app.log"
    exit 1
fi

outer_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local left=0 right=0 top=0 bottom=0
    if [ -n "$with_frame" ]; then
        local extents
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
        [ -n "$extents" ] || return 1
        IFS=, read -r left right top bottom <<<"$extents"
        # Without a frame, xdotool gives the client's own place; with one, the frame's.
        X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
        Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    fi
    echo "$((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
}

expected='190,105 700x517'
geometry=
# A window manager frames the window a moment after it appears; on a busy
# machine, many moments.
deadline=$((SECONDS + UP_CEILING))
until geometry=$(outer_geometry) && [ "$geometry" = "$expected" ] || [ $SECONDS -ge $deadline ]; do
    sleep 0.1
done
if [ "$geometry" != "$expected" ]; then
    echo "FAIL: the window's outer geometry is '$geometry', expected '$expected'"
    [ -z "$with_frame" ] || { echo "--- openbox's log"; tail -n 20 "$workdir/openbox.log"; }
    exit 1
fi
echo "PASS: $title at $geometry${with_frame:+ with its frame}"
