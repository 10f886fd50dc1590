# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by the README's commands: the Debian packages each one needs, and the
# step that installs whichever of them are missing.

# The Debian package is built with what run.sh installs: dpkg-dev and file find its dependencies.
# The tests' brand-new roots are made by mmdebstrap and bound by mount, which
# Debian 14 no longer installs everywhere; the Orca tests mount their own
# /proc with it too. clang's sanitizers name functions and lines with
# llvm-symbolizer, which Debian's clang does not pull in.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgmp-dev dpkg-dev file qt6-wayland fonts-liberation
              fonts-dejavu-core)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libbenchmark-dev libboost-dev clang libclang-rt-dev llvm
               xvfb xdotool x11-utils x11-apps netpbm openbox weston
               dbus-daemon at-spi2-core python3-pyatspi orca
               reuse lintian desktop-file-utils appstream mmdebstrap mount)

# windows.sh builds Qt and GMP from Debian's source packages with the MinGW-w64
# compilers (dpkg-dev unpacks the sources; m4 and a native C compiler, which
# builds GMP's tables as it goes, build GMP) and tests the result
# under Wine, whose fonts the window uses there; Python reads the program's
# version resource.
WINDOWS_PACKAGES=(cmake ninja-build dpkg-dev m4 gcc libc6-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                  qt6-base-dev googletest libboost-dev librsvg2-bin icoutils nsis python3)
# What runs the Windows tests, which a release may lack (Debian 14 has no
# Wine for now): there windows.sh builds the installer and the zip only.
WINE_PACKAGES=(wine wine64 fonts-wine xvfb xdotool x11-utils x11-apps netpbm)

# web.sh builds GMP from Debian's source package and the drill with
# emscripten (Node runs the drill's tests), makes the icons, and tests the page
# in Chromium and WebKitGTK driven by Selenium and in Firefox over WebDriver
# BiDi (python3-websockets), and with Orca. WebKitGTK's driver took a new
# name in Debian 14: where a release has either name, A|B takes the first it has.
WEB_PACKAGES=(cmake ninja-build dpkg-dev m4 gcc libc6-dev emscripten nodejs googletest libboost-dev
              librsvg2-bin python3 chromium chromium-driver python3-selenium fonts-liberation
              firefox-esr 'webkitgtk-webdriver|webkit2gtk-driver' python3-websockets
              xvfb xdotool x11-utils openbox dbus-daemon at-spi2-core python3-pyatspi orca mount)

# The site's tests also serve it from Debian's nginx, as a school's server
# would; web.sh unpacks it into the cache rather than installing it, which
# would start a web server of the system's on port 80.
WEB_UNPACKED_PACKAGES=(nginx nginx-common)

# The tests import Python modules from the source tree, where Python would
# otherwise leave its caches.
export PYTHONDONTWRITEBYTECODE=1

# available PACKAGE: whether the package is installed or this release has it.
available() {
    dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed ||
        grep -q 'Candidate: [^(]' <<<"$(apt-cache policy "$1" 2>/dev/null)"
}

# ensure_packages PACKAGE...: installs those not installed. A package given
# as A|B is there when either is, and is installed as the first of them
# that the release has.
ensure_packages() {
    local installed package choice missing=()
    installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' ${*//|/ } 2>/dev/null || true)
    for package in "$@"; do
        for choice in ${package//|/ }; do
            grep -qxF "$choice installed" <<<"$installed" && continue 2
        done
        missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ "$(id -u)" -ne 0 ] || apt-get update
    for package in "${!missing[@]}"; do
        for choice in ${missing[$package]//|/ }; do
            # A name only referred to (the old name, in a newer release) has
            # no candidate. Read whole: grep -q would stop apt-cache mid-way,
            # which pipefail counts as a failure.
            grep -q 'Candidate: [^(]' <<<"$(apt-cache policy "$choice" 2>/dev/null)" &&
                { missing[$package]=$choice; break; }
        done
        missing[$package]=${missing[$package]%%|*}
    done
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages; install them with:" >&2
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# built_libraries SCRIPT WHAT: the folders SCRIPT prints once it has built
# libraries for another platform into the cache, or found them there. Taken
# whole, so that a failing build stops the command here with its message.
built_libraries() {
    local started=$SECONDS folders
    folders=$("$1" "${XDG_CACHE_HOME:-$HOME/.cache}/number-systems") || return
    echo "$2 ready in $((SECONDS - started)) s:" $folders >&2
    printf '%s\n' "$folders"
}

# forget_other_libraries BUILD PREFIXES: a build folder configured against
# libraries in other folders of the cache (built again under a new key)
# would go on finding those, as CMake keeps what it found: it is configured
# anew.
forget_other_libraries() {
    if [ "$(cat "$1/libraries.txt" 2>/dev/null)" != "$2" ]; then
        rm -f "$1/CMakeCache.txt"
        mkdir -p "$1"
        printf '%s\n' "$2" >"$1/libraries.txt"
    fi
}
