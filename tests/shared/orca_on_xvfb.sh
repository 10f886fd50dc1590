#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Starts the real program and the Orca screen reader on a private X server,
# framed by openbox, with their own D-Bus session, accessibility bus and
# speech service; acts as a learner with real key presses and a mouse click
# (orca_speaks.py), then judges what Orca said by what it gave the speech
# service to speak, which that service records with the time as it comes
# (speech_service.py). Given a web site instead, its player
# (tests/web/orca_web.py) plays the page in a browser engine, Chromium or
# Firefox ESR, the same way, and it is judged alike.
#
#   orca_on_xvfb.sh PROGRAM
#   orca_on_xvfb.sh PLAYER SITE_DIR SOURCE_DIR chromium|firefox
set -u
here=$(cd "$(dirname "$0")" && pwd)

# Second stage, inside the D-Bus session.
if [ "$1" = --in-session ]; then
    shift
    . "$here/desktop.sh"
    start_accessibility_bus "$workdir"
    app=
    if [ $# -eq 1 ]; then
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$workdir/app.log" 2>&1 &
        app=$!
    fi
    # Orca's preferences stay in a folder of this test's own: up to Orca 48
    # the one -u names, from Orca 51 on GSettings, kept in a key file there.
    # A page is not read aloud as it loads, and digits are not Orca's keys
    # for moving between headings: until Orca has turned to focus mode in a
    # box, on a busy machine seconds after the box took the focus, they would
    # be taken as such instead of reaching the box. What Orca says is the same.
    mkdir -p "$workdir/orca" "$workdir/config/glib-2.0/settings"
    cat >"$workdir/config/glib-2.0/settings/keyfile" <<'SETTINGS'
[org/gnome/orca/default/document]
say-all-on-load=false
[org/gnome/orca/default/structural-navigation]
enabled=false
SETTINGS
    preferences=()
    orca --help 2>&1 | grep -q -- --user-prefs && preferences=(-u "$workdir/orca")
    cat >"$workdir/orca/user-settings.conf" <<'SETTINGS'
{"general": {"sayAllOnLoad": false, "structuralNavigationEnabled": false},
 "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "sayAllOnLoad": false,
                          "structuralNavigationEnabled": false}}}
SETTINGS
    /usr/bin/python3 "$here/speech_service.py" "$workdir/speech" "$workdir/spoken.jsonl" \
        >"$workdir/speech.log" 2>&1 &
    speech=$!
    wait_up "the speech service (speech_service.py)" $! "$workdir/speech.log" test -S "$workdir/speech"
    # Orca's own log is kept for a failing run only: it is written through
    # a buffer, and a busy machine may end the run before the buffer is.
    SPEECHD_ADDRESS="unix_socket:$workdir/speech" SPEECHD_CMD=/bin/false \
        XDG_CONFIG_HOME="$workdir/config" GSETTINGS_BACKEND=keyfile \
        orca "${preferences[@]}" --debug-file "$workdir/orca.log" >"$workdir/orca.out" 2>&1 &
    orca=$!
    if [ -n "$app" ]; then
        /usr/bin/python3 "$here/orca_speaks.py" act "$workdir/actions.json"
    else
        /usr/bin/python3 "$1" "$workdir/actions.json" "${@:2}" >"$workdir/app.log" 2>&1
    fi
    acted=$?
    # Orca writes the end of its log as it exits, if it does.
    kill -TERM "$orca" 2>/dev/null
    for _ in $(seq 100); do
        kill -0 "$orca" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$orca" 2>/dev/null && orca_exit="Orca did not exit within 10 s of TERM: its log may lack its end"
    kill -KILL "$orca" 2>/dev/null
    wait "$orca" 2>/dev/null
    [ -z "$app" ] || kill "$app" 2>/dev/null
    kill "$speech" 2>/dev/null
    status=$acted
    if [ $acted -eq 0 ]; then
        /usr/bin/python3 "$here/orca_speaks.py" judge "$workdir/actions.json" "$workdir/spoken.jsonl"
        status=$?
    fi
    if [ $status -ne 0 ]; then
        echo "--- program output"; cat "$workdir/app.log"
        echo "--- Orca's output"; tail -n 20 "$workdir/orca.out"
        [ -z "${orca_exit:-}" ] || echo "NOTE: $orca_exit"
        echo "--- why Orca let events go, by its own log"
        grep -oE "DELUGE|Ignoring [^(]*|due to [a-z ]*" "$workdir/orca.log" | sort | uniq -c | sort -rn | head -n 12
        # A failure beside a load may not come back; its whole log outlives the test.
        kept=$(mktemp -d "${TMPDIR:-/tmp}/orca-failed.XXXXXX") &&
            cp "$workdir/orca.log" "$workdir/spoken.jsonl" "$workdir/actions.json" "$kept" 2>/dev/null
        echo "--- Orca's whole log, what it gave to be spoken and the learner's actions are kept in $kept"
        # Another screen reader takes keys and events from this one's bus.
        others=$(pgrep -u "$(id -u)" -x orca | tr '\n' ' ')
        [ -z "$others" ] || echo "NOTE: another Orca of this user ran beside this test (pid $others); repeat it alone"
    fi
    exit $status
fi

. "$here/desktop.sh"
require Xvfb openbox xprop xdotool orca pgrep
require_accessibility
if [ $# -gt 1 ]; then
    case $4 in
        chromium)
            require chromium chromedriver
            /usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "python3-selenium is not installed" ;;
        firefox)
            require firefox-esr
            /usr/bin/python3 -c 'import websockets' 2>/dev/null || skip "python3-websockets is not installed" ;;
    esac
fi
# Orca starts only where it sees no other Orca of the same user. In a
# process namespace of its own (root can make one) it sees none: neither the
# screen reader of a developer who uses one, nor the Orca of another test run
# on the machine, and every process in it ends with the test. Its /proc is
# mounted anew over a copy that passes nothing back, which works in a chroot
# too, where / is no mount point and unshare --mount-proc fails. Elsewhere
# Orca must run alone.
own_processes=(unshare --pid --fork --mount --propagation unchanged --kill-child
               sh -c 'mount --make-rslave /proc && mount -t proc proc /proc && exec "$@"' own-processes)
if ! "${own_processes[@]}" true 2>/dev/null; then
    own_processes=()
    pgrep -u "$(id -u)" -x orca >/dev/null && skip "another Orca runs for this user"
fi

new_workdir
export workdir
start_xvfb "$workdir"
start_openbox "$workdir"
"${own_processes[@]}" dbus-run-session -- "$0" --in-session "$@"
