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

# new_workdir: sets workdir to a scratch folder for logs, and gives the test
# a runtime folder of its own, where the accessibility bus and Weston put
# their sockets, so that another test run on the machine never meets them.
# At exit the processes in started are stopped, then the folder goes, after
# the commands in the optional function cleanup.
started=()
new_workdir() {
    workdir=$(mktemp -d)
    trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null
          declare -F cleanup >/dev/null && cleanup; rm -rf "$workdir"' EXIT
    export XDG_RUNTIME_DIR=$workdir/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# How long a tool may take to come up. Only a bound on waiting: on a small,
# busy machine a tool can take many seconds, and the bound is reached only
# when it will never come up.
UP_CEILING=60

# wait_up TOOL PID LOG CHECK...: waits until the command CHECK succeeds. If
# it does not within UP_CEILING, or the process PID ends first, the test
# fails naming TOOL, with the end of its own LOG.
wait_up() {
    local tool=$1 pid=$2 log=$3 deadline=$((SECONDS + UP_CEILING)) why
    shift 3
    until "$@" >/dev/null 2>&1; do
        why=
        kill -0 "$pid" 2>/dev/null || why="ended before it was up"
        [ $SECONDS -lt $deadline ] || why="is not up after $UP_CEILING s"
        if [ -n "$why" ]; then
            # It may have come up as it was looked at.
            "$@" >/dev/null 2>&1 && return 0
            echo "FAIL: $tool $why; the end of its log, $log:"
            tail -n 20 "$log" 2>/dev/null | sed 's/^/    /'
            exit 1
        fi
        sleep 0.1
    done
}

# start_xvfb WORKDIR: a private X server on a display no other server has;
# sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    started+=($!)
    wait_up Xvfb $! "$1/xvfb.log" test -s "$1/display"
    export DISPLAY=":$(cat "$1/display")"
}

# start_openbox WORKDIR: frames windows and gives them focus, as a desktop does.
start_openbox() {
    openbox >"$1/openbox.log" 2>&1 &
    started+=($!)
    wait_up openbox $! "$1/openbox.log" openbox_manages
}
openbox_manages() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# start_accessibility_bus WORKDIR: inside a D-Bus session, the bus that
# screen readers and programs meet on, with its registry.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$1/bus.log" 2>&1 &
    started+=($!)
    wait_up "the accessibility bus (at-spi-bus-launcher)" $! "$1/bus.log" \
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}
