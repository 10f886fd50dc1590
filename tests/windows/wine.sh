# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by the tests that run the Windows program: a Wine of its own for
# each, in a prefix folder that is new or kept by the build.

# Debian's wine command tells of its missing 32-bit half at every start.
if [ -x /usr/lib/wine/wine64 ]; then
    wine_loader=/usr/lib/wine/wine64
else
    wine_loader=wine
fi
export WINELOADER=$wine_loader
# Debian's Wine has no preloader to hold the low addresses Windows programs
# expect. Its loader sits at 0x7d000000, and the kernel starts the loader's
# heap anywhere in the gigabyte above it: about one start in ten thousand,
# the heap lies on the page Wine must map at 0x7ffe0000, and the program
# never starts ("failed to map the shared user data"). Without address
# randomisation, which the programs Wine starts inherit, the heap follows
# the loader. Where the kernel refuses that (some containers), Wine starts
# as it is.
wine=("$wine_loader")
if setarch -R true 2>/dev/null; then
    wine=(setarch -R "$wine_loader")
fi

# use_wineprefix FOLDER: makes Wine's C: drive and registry there, unless
# another test already has, and points Wine at it.
use_wineprefix() {
    export WINEPREFIX=$1 WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko to install (Wine would offer to fetch them), and
    # Unicode file names on the Linux side.
    export WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
    # Qt Test writes its log, and Qt its messages, to the debugger of a
    # program that has no console; Wine hands WINEQT_ variables on as QT_.
    export WINEQT_FORCE_STDERR_LOGGING=1
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -e "$WINEPREFIX/system.reg" ]; then
            DISPLAY= "${wine[@]}" wineboot --init >"$WINEPREFIX.log" 2>&1 && wineserver --wait || {
                echo "FAIL: Wine could not make its prefix $WINEPREFIX; the end of its log:"
                tail -n 20 "$WINEPREFIX.log" | sed 's/^/    /'
                exit 1
            }
            # Windows has its fonts in its Fonts folder; Wine's stand-ins for
            # them (Tahoma among them) go there too.
            cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        fi
    ) 9>"$WINEPREFIX.lock" || exit 1
}

# new_windows_desktop: in the scratch folder of new_workdir (desktop.sh), a
# private X server and a brand-new Wine prefix, where Wine draws the frames
# itself, as Windows does, since no window manager runs; the screenshots show
# them.
new_windows_desktop() {
    cleanup() { wineserver --kill 2>/dev/null; }
    # Wine's desktop is made with the first Wine program, so the X server comes first.
    start_xvfb "$workdir"
    use_wineprefix "$workdir/prefix"
    "${wine[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
}

# wait_for_window: sets window to the program's X window once it shows;
# fails after the ceiling of desktop.sh.
wait_for_window() {
    local deadline=$((SECONDS + UP_CEILING))
    until window=$(xdotool search --onlyvisible --name '^Системы счисления$' 2>/dev/null | head -n 1) &&
            [ -n "$window" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# answer_in_window ANSWER SCREENSHOT: types ANSWER into the box that has the
# focus, the first answer box, and presses Return; the window must stay.
# Leaves a screenshot of the screen. Says what failed through fail.
answer_in_window() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool type --delay 50 "$1"
    xdotool key Return
    sleep 2
    xdotool search --onlyvisible --name '^Системы счисления$' >/dev/null || fail "the window went after Return"
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$2" || fail "no screenshot"
}
