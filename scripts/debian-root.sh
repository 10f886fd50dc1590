# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by .ci/run and the package test: makes a brand-new minimal Debian
# root of a given release from this machine's own apt sources, ready to chroot
# into, and takes it down again. Needs root and mmdebstrap.

. "$(dirname "${BASH_SOURCE[0]}")/apt-sources.sh"

# make_debian_root SUITE ROOT [PACKAGE...]: the root holds apt and the packages named.
make_debian_root() {
    local suite=$1 root=$2 sources file codename include
    shift 2
    sources=$(apt_sources) || return 1
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$root"
    # Every source of this machine's, for the suite asked for: the deb822
    # ones as stanzas of one file, the one-line ones as lines of another.
    : >"$root.sources"
    : >"$root.list"
    while IFS= read -r file; do
        case $file in
            *.sources) { sed -E "/^Suites:/ s/\b$codename\b/$suite/g" "$file"; echo; } >>"$root.sources" ;;
            *) sed -En "/^deb / s/\b$codename\b/$suite/gp" "$file" >>"$root.list" ;;
        esac
    done <<<"$sources"
    local mirrors=()
    [ -s "$root.sources" ] && mirrors+=("$root.sources")
    [ -s "$root.list" ] && mirrors+=("$root.list")
    include=$(IFS=,; echo "$*")
    # The package lists stay, so that apt in the root can install at once.
    local options=(--variant=apt --mode=root --skip=cleanup/apt/lists ${include:+--include="$include"})
    if ! mmdebstrap "${options[@]}" "$suite" "$root" "${mirrors[@]}" >"$root.log" 2>&1; then
        # A testing release's lists are good for a week; a mirror that is not
        # kept up serves them past that. They are still signed: taken so.
        grep -q 'is expired' "$root.log" &&
            echo "make_debian_root: $suite's lists are past their dates; taken as they are" >&2 &&
            rm -rf --one-file-system "$root" && mkdir -p "$root" &&
            mmdebstrap "${options[@]}" --aptopt='Acquire::Check-Valid-Until "false"' "$suite" "$root" \
                "${mirrors[@]}" >"$root.log" 2>&1 || { tail -n 20 "$root.log" >&2; return 1; }
    fi
    rm -f "$root.sources" "$root.list" "$root.log"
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
    rm -rf "$root" "$root.sources" "$root.list" "$root.log"
}
