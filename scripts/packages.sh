# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by run.sh and test.sh: the Debian packages each one needs, and the
# step that installs whichever of them are missing.

# The Debian package is built with what run.sh installs: dpkg-dev and file find its dependencies.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgmp-dev dpkg-dev file qt6-wayland fonts-liberation
              fonts-dejavu-core)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libbenchmark-dev libboost-dev clang libclang-rt-dev
               xvfb xdotool x11-utils x11-apps netpbm openbox weston
               dbus-daemon at-spi2-core python3-pyatspi
               reuse lintian desktop-file-utils appstream mmdebstrap)

ensure_packages() {
    local installed missing=()
    installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null || true)
    for package in "$@"; do
        grep -qx "$package installed" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages; install them with:" >&2
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
