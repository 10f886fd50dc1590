#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Installs the Debian package with apt into a brand-new minimal Debian root of
# the given release, so that apt resolves its dependencies on a system that has
# nothing else; starts the installed program there on a private X server and
# waits for its window; then purges the package and checks that none of its
# files remain.
#
#   package_on_fresh_debian.sh PACKAGE.deb SUITE      (SUITE: bookworm, trixie, ...)
set -u
deb=$1
suite=$2
title='Системы счисления'

. "$(dirname "$0")/../shared/desktop.sh"
[ "$(id -u)" -eq 0 ] || skip "installing into a fresh Debian root needs root"
for tool in mmdebstrap Xvfb xdotool dpkg-deb; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }

. "$(dirname "$0")/../../scripts/debian-root.sh"

new_workdir
root=$workdir/root
cleanup() {
    remove_debian_root "$root"
}
fail() {
    echo "FAIL ($suite): $*"
    exit 1
}

make_debian_root "$suite" "$root" || skip "mmdebstrap could not make a Debian $suite root"
cp "$deb" "$root/tmp/package.deb"
chmod 644 "$root/tmp/package.deb"
inside() {
    chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"
}

inside apt-get install -y /tmp/package.deb >"$workdir/install.log" 2>&1 \
    || { tail -n 30 "$workdir/install.log"; fail "apt-get could not install the package"; }

# The X server runs here; its socket is shared with the root.
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
start_xvfb "$workdir"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
# chroot and env exec the program, so that it keeps their process id.
chroot "$root" env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb number-systems >"$workdir/app.log" 2>&1 &
app=$!
started+=($app)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || { cat "$workdir/app.log"; fail "the installed program opened no window titled $title"; }
kill "$app"
wait "$app" 2>/dev/null
umount "$root/tmp/.X11-unix"

inside apt-get purge -y number-systems >"$workdir/purge.log" 2>&1 \
    || { tail -n 20 "$workdir/purge.log"; fail "apt-get could not purge the package"; }
left=()
while read -r path; do
    path=${path#.}
    [ -z "$path" ] && continue
    # Shared folders (/usr/share/man, ...) stay; the package's own files and folders go.
    if [ -d "$root$path" ]; then
        case "$path" in *number-systems*|*number_systems*) left+=("$path") ;; esac
    elif [ -e "$root$path" ]; then
        left+=("$path")
    fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
[ ${#left[@]} -eq 0 ] || fail "files left after apt-get purge: ${left[*]}"
inside dpkg-query -W -f='${db:Status-Status}' number-systems 2>/dev/null | grep -q '^installed' \
    && fail "dpkg still lists the package as installed"
echo "PASS: installed on a fresh Debian $suite, opened its window and purged without a trace"
