# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by the tests that run the Windows program: a Wine of its own for
# each, in a prefix folder that is new or kept by the build.

# Debian's wine command tells of its missing 32-bit half at every start.
if [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
else
    wine=wine
fi
export WINELOADER=$wine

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
            DISPLAY= "$wine" wineboot --init >/dev/null 2>&1 && wineserver --wait
            # Windows has its fonts in its Fonts folder; Wine's stand-ins for
            # them (Tahoma among them) go there too.
            cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        fi
    ) 9>"$WINEPREFIX.lock"
}
