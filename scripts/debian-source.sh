# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by the scripts that build a library for another platform from
# Debian's own source package, once: each build lands in a folder of the
# cache named after the source version and a key of everything else that
# decides its content, and a later run finds it there. Builds of different
# releases, options or compilers sit side by side in one cache.
#
# Before use: set -euo pipefail, and call debian_sources CACHE_DIR.

# A build runs inside $(...), where bash otherwise drops set -e: a failed
# step would be built on, and the half-made folder marked complete.
shopt -s inherit_errexit
. "$(dirname "${BASH_SOURCE[0]}")/apt-sources.sh"
jobs=$(nproc)

# debian_sources CACHE_DIR: a private apt state that reads this machine's
# sources as source packages, leaving the system's own apt set-up as it is.
# Each release keeps its own, so that one cache serves several.
debian_sources() {
    private_apt "$1" deb-src apt
}

# debian_binaries CACHE_DIR: the same for this release's binary packages.
debian_binaries() {
    private_apt "$1" deb apt-binaries
}

private_apt() {
    cache=$1
    local type=$2 release
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-$ID}")
    apt_dir=$cache/$3-$release
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/archives/partial"
    local sources file
    sources=$(apt_sources) || exit 1
    while IFS= read -r file; do
        case $file in
            *.sources) sed "s/^Types:.*/Types: $type/" "$file" >"$apt_dir/sources.list.d/$(basename "$file")" ;;
            *) sed -n "s/^deb /$type /p" "$file" >"$apt_dir/sources.list.d/sources.list" ;;
        esac
    done <<<"$sources"
    apt_options=(-o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
                 -o Dir::Etc::SourceList=/dev/null -o "Dir::Cache=$apt_dir"
                 -o "Dir::Cache::archives=$apt_dir/archives" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
    apt_locked apt-get "${apt_options[@]}" -qq update
}

# apt_locked COMMAND...: runs an apt command on the private state, which the
# Windows and web commands may use at the same time.
apt_locked() {
    flock "$apt_dir.lock" "$@"
}

# source_version PACKAGE: the newest version of the source package.
source_version() {
    # None, where the release has no such source: the caller says so.
    { apt_locked apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null || true; } |
        sed -n 's/^Version: //p' | sort -V | tail -1
}

# logged LOG COMMAND...: runs one step of a build with its output in LOG; a
# failing step stops the whole command with the end of that log, which holds
# the step's own message.
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        local status=$?
        tail -n 40 "$log" >&2
        echo "$(basename "$0"): '$*' failed with status $status; the whole log is $log" >&2
        exit "$status"
    }
}

# cached_build NAME PACKAGE BUILD KEY...: prints the folder that holds the
# newest source version of PACKAGE built by the function BUILD, building it
# first unless a complete one is there. BUILD is called as
# BUILD PREFIX VERSION SOURCE WORK, in a scratch folder WORK that holds the
# unpacked SOURCE. KEY... is everything besides the version that decides
# what the build makes: options, compiler versions, toolchain files.
cached_build() {
    local name=$1 package=$2 build=$3 version key prefix
    shift 3
    version=$(source_version "$package")
    [ -n "$version" ] || { echo "$(basename "$0"): no source package $package" >&2; exit 1; }
    key=$(printf '%s\n' "$@" | sha256sum | cut -c1-12)
    # A colon in a folder name upsets search paths; the epoch is left out.
    prefix=$cache/$name-${version#*:}-$key
    # Two commands that need the same build wait for the one that makes it.
    local lock
    exec {lock}>"$prefix.lock"
    flock "$lock"
    # A folder is complete once its stamp is written; anything else is a
    # build that was cut short, and starts again.
    if [ ! -e "$prefix/.complete" ]; then
        local work=$prefix.work source started=$SECONDS
        rm -rf "$prefix" "$work" && mkdir -p "$work"
        (cd "$work" && apt_locked apt-get "${apt_options[@]}" -qq source "$package=$version" >/dev/null)
        source=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
        echo "Building $name $version into $prefix" >&2
        "$build" "$prefix" "$version" "$source" "$work"
        mkdir -p "$prefix/share/notices"
        echo "$package $version" >"$prefix/share/notices/source"
        echo "$name built in $((SECONDS - started)) s" >&2
        rm -rf "$work"
        touch "$prefix/.complete"
    fi
    exec {lock}>&-
    echo "$prefix"
}

# unpacked_packages NAME PACKAGE...: prints a folder that holds the newest
# binary PACKAGEs of this release unpacked, not installed: programs a test
# runs by itself that, installed, would start a service of the system's.
unpacked_packages() {
    local name=$1 package versions prefix lock deb
    shift
    versions=$(for package in "$@"; do
        echo "$package $(apt_locked apt-cache "${apt_options[@]}" show --no-all-versions "$package" |
            sed -n 's/^Version: //p')"
    done)
    prefix=$cache/$name-$(sha256sum <<<"$versions" | cut -c1-12)
    exec {lock}>"$prefix.lock"
    flock "$lock"
    if [ ! -e "$prefix/.complete" ]; then
        local work=$prefix.work
        rm -rf "$prefix" "$work" && mkdir -p "$work"
        (cd "$work" && apt_locked apt-get "${apt_options[@]}" -qq download "$@")
        for deb in "$work"/*.deb; do
            dpkg-deb -x "$deb" "$prefix"
        done
        printf '%s\n' "$versions" >"$prefix/packages.txt"
        rm -rf "$work"
        touch "$prefix/.complete"
    fi
    exec {lock}>&-
    echo "$prefix"
}

# keep_notices PREFIX SOURCE FILE...: the licence texts FILE... of a source
# and its Debian copyright file, kept in PREFIX/share/notices, from where
# they are shipped with whatever links the library in.
keep_notices() {
    local notices=$1/share/notices source=$2 file
    shift 2
    mkdir -p "$notices"
    for file in "$@"; do
        cp "$source/$file" "$notices/"
    done
    cp "$source/debian/copyright" "$notices/debian-copyright"
}

# build_gmp PREFIX VERSION SOURCE WORK: GMP configured with GMP_OPTIONS, its
# configure run under GMP_CONFIGURE... and its make under GMP_MAKE... (a
# cross compiler's wrappers, or nothing), for cached_build. Where GMP_MPARAM
# names a file, it takes the place of GMP's generic thresholds, which a host
# GMP knows nothing of is built with.
build_gmp() {
    local prefix=$1 source=$3 work=$4
    if [ -n "${GMP_MPARAM:-}" ]; then
        cp "$GMP_MPARAM" "$source/mpn/generic/gmp-mparam.h"
    fi
    # Debian's source leaves out the manual; so does the build.
    sed -i 's/^\(SUBDIRS = .*\) doc\b/\1/' "$source/Makefile.in"
    sed -i 's| doc/Makefile||' "$source/configure"
    (
        cd "$source"
        logged "$work/configure.log" "${GMP_CONFIGURE[@]}" ./configure --prefix="$prefix" "${GMP_OPTIONS[@]}"
        logged "$work/build.log" "${GMP_MAKE[@]}" make -j "$jobs"
        logged "$work/install.log" "${GMP_MAKE[@]}" make install
    )
    keep_notices "$prefix" "$source" COPYING.LESSERv3 COPYINGv3
}
