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
launcher=/usr/libexec/at-spi-bus-launcher

# Second stage, inside the D-Bus session: the accessibility bus, the program, the client.
if [ "$1" = --in-session ]; then
    program=$2
    screenshot=$3
    "$launcher" --launch-immediately >"$workdir/bus.log" 2>&1 &
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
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

. "$(dirname "$0")/desktop.sh"
for tool in Xvfb openbox xprop xdotool xwd xwdtopnm pnmtopng dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$launcher" ] || skip "at-spi-bus-launcher is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

new_workdir
export workdir

start_xvfb "$workdir"

# A window manager gives the window the keyboard focus, as a desktop does.
start_openbox "$workdir"

dbus-run-session -- "$0" --in-session "$program" "$screenshot"
