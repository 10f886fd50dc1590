# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by the tests that start the real program: skipping, a scratch
# folder, a private X server and a window manager.

# skip MESSAGE: outside CI, a tool that cannot start skips the test; in CI,
# where every tool is installed, it fails it.
skip() {
    if [ -n "${CI:-}" ]; then echo "FAIL: $*"; exit 1; fi
    echo "SKIP: $*"
    exit 77
}

# require TOOL...: skips unless every tool is on the PATH.
require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# require_accessibility: skips unless the accessibility bus and the client
# library that screen readers use are installed.
require_accessibility() {
    require dbus-run-session dbus-send
    [ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher is not installed"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
}

# new_workdir: sets workdir to a scratch folder for logs. At exit the
# processes in started are stopped, then the folder goes, after the commands
# in the optional function cleanup.
started=()
new_workdir() {
    workdir=$(mktemp -d)
    trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null
          declare -F cleanup >/dev/null && cleanup; rm -rf "$workdir"' EXIT
}

# start_xvfb WORKDIR: a private X server on a free display; sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    started+=($!)
    for _ in $(seq 100); do
        [ -s "$1/display" ] && break
        sleep 0.1
    done
    [ -s "$1/display" ] || skip "Xvfb did not start: $(tail -n 1 "$1/xvfb.log")"
    export DISPLAY=":$(cat "$1/display")"
}

# start_openbox WORKDIR: frames windows and gives them focus, as a desktop does.
start_openbox() {
    openbox >"$1/openbox.log" 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
        sleep 0.1
    done
}

# start_accessibility_bus WORKDIR: inside a D-Bus session, the bus that
# screen readers and programs meet on, with its registry.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$1/bus.log" 2>&1 &
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && return
        sleep 0.1
    done
}
