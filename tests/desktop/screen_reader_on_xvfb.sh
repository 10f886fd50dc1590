#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Starts the real program on a private X server, framed by openbox, with its
# own D-Bus session and accessibility bus, and hands it to the client library
# that screen readers use (screen_reader.py), which reads the window and plays
# it with real key events.
#
#   screen_reader_on_xvfb.sh PROGRAM SCREENSHOT.png
set -u
here=$(cd "$(dirname "$0")" && pwd)

# Second stage, inside the D-Bus session: the accessibility bus, the program, the client.
if [ "$1" = --in-session ]; then
    program=$2
    screenshot=$3
    . "$here/../shared/desktop.sh"
    start_accessibility_bus "$workdir"
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$workdir/app.log" 2>&1 &
    app=$!
    /usr/bin/python3 "$here/screen_reader.py" "$screenshot"
    status=$?
    kill "$app" 2>/dev/null
    [ $status -eq 0 ] || { echo "--- program output"; cat "$workdir/app.log"; }
    exit $status
fi

program=$1
screenshot=$2

. "$(dirname "$0")/../shared/desktop.sh"
require Xvfb openbox xprop xdotool xwd xwdtopnm pnmtopng
require_accessibility

new_workdir
export workdir

start_xvfb "$workdir"

# A window manager gives the window the keyboard focus, as a desktop does.
start_openbox "$workdir"

dbus-run-session -- "$0" --in-session "$program" "$screenshot"
