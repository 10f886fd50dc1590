# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by .ci/run and the package test: makes a brand-new minimal Debian
# root of a given release from this machine's own apt sources, ready to chroot
# into, and takes it down again. Needs root and mmdebstrap.

# make_debian_root SUITE ROOT [PACKAGE...]: the root holds apt and the packages named.
make_debian_root() {
    local suite=$1 root=$2 sources codename include
    shift 2
    sources=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
    [ -n "$sources" ] || sources=/etc/apt/sources.list
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$root"
    sed -E "/^(Suites:|deb )/ s/\b$codename\b/$suite/g" "$sources" >"$root.sources"
    include=$(IFS=,; echo "$*")
    # As this machine's apt takes lists past their dates (a testing
    # release's, from a mirror that is not kept up), so does the root's.
    local valid_until aptopt=()
    eval "$(apt-config shell valid_until Acquire::Check-Valid-Until)"
    [ "${valid_until:-true}" != false ] || aptopt=(--aptopt='Acquire::Check-Valid-Until "false"')
    # The package lists stay, so that apt in the root can install at once.
    mmdebstrap --variant=apt --mode=root --skip=cleanup/apt/lists "${aptopt[@]}" ${include:+--include="$include"} \
        "$suite" "$root" "$root.sources" >"$root.log" 2>&1 || { tail -n 20 "$root.log" >&2; return 1; }
    rm -f "$root.sources" "$root.log"
    local mount
    for mount in proc sys dev dev/pts; do
        mount --bind "/$mount" "$root/$mount"
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# remove_debian_root ROOT: undoes every mount in the root, then deletes it;
# a root that still has something mounted in it (a folder of this machine's
# own, say) is left as it is rather than deleted through.
remove_debian_root() {
    local root=$1 mount
    [ -d "$root" ] || return 0
    for mount in $(awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/mounts | sort -r); do
        umount -l "$mount" || true
    done
    if awk -v root="$root/" 'index($2, root) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
        echo "remove_debian_root: $root still has mounts; it is left in place" >&2
        return 1
    fi
    rm -rf "$root" "$root.sources" "$root.log"
}
