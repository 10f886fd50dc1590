#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Builds what is shipped a second time, from a copy of the sources in a
# folder of another name and length, under the strictest umask, later, and
# compares it byte for byte with the first build's. Only the target that
# makes the artefacts is built; the caches are the first build's. Where an
# artefact differs, says what differs: by diffoscope where it is installed,
# else by a listing of the two.
#
#   builds_the_same_twice.sh [--from ARCHIVE] SOURCE_DIR FIRST_BUILD_DIR TARGET ARTEFACT... -- CMAKE_OPTION...
#
# With --from, the second build's sources are the source archive the first
# build made, unpacked, as a school checking a download builds them: no git,
# another file system's order.
# An artefact is a file or a folder of the first build, given as FIRST or as
# FIRST=SECOND, where SECOND is its place in the second build; @BUILD@ in
# SECOND or in an option stands for the second build's folder, and an option
# =NAME is the first build's cache variable NAME, as it has it.
set -euo pipefail
archive=
if [ "${1:-}" = --from ]; then
    archive=$(realpath "$2")
    shift 2
fi
source=$(realpath "$1")
first=$(realpath "$2")
target=$3
shift 3
artefacts=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    artefacts+=("$1")
    shift
done
[ $# -gt 0 ] && shift
options=()
for option in "$@"; do
    if [[ $option == =* ]]; then
        value=$(sed -n "s/^${option#=}:[A-Z]*=//p" "$first/CMakeCache.txt")
        options+=("-D${option#=}=$value")
    else
        options+=("$option")
    fi
done

work=$(mktemp -d /tmp/number-systems-built-again-elsewhere.XXXXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
copy=$work/sources-of-the-second-build
second=$work/second-build-in-a-longer-folder
mkdir -p "$copy"
umask 077
if [ -n "$archive" ]; then
    # The archive's one folder, whatever it is named; its files in the order
    # the unpacking gave them, which the build must not depend on.
    tar -C "$copy" --no-same-permissions --strip-components=1 -xzf "$archive"
else
    # The files of the first build's sources, committed or not, and their
    # history, whose last commit dates what is built; extracted under the
    # second umask.
    (cd "$source" && { git ls-files -z --cached | while IFS= read -r -d '' file; do
        if [ -f "$file" ]; then printf '%s\0' "$file"; fi
    done; find .git -print0; } | tar --null --no-recursion --files-from=- -cf -) |
        tar -C "$copy" --no-same-permissions -xf -
fi
echo "second build: $second, from ${archive:+the source archive unpacked in }$copy, umask $(umask), $(date -u +%T)"
options=("${options[@]//@BUILD@/$second}")
cmake -S "$copy" -B "$second" "${options[@]}" >"$work/configure.log" ||
    { cat "$work/configure.log"; echo "FAIL: the second build cannot be configured"; exit 1; }
cmake --build "$second" --target "$target" -j "$(nproc)" >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; echo "FAIL: the second build of $target failed"; exit 1; }

listing() {
    case $1 in
        *.deb) dpkg-deb -I "$1"; dpkg-deb -c "$1" ;;
        *.zip) /usr/bin/python3 -c 'import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.date_time, oct(i.external_attr >> 16), i.CRC, i.compress_size, i.extra.hex())' "$1" ;;
    esac
}

# How two files differ: their listings for a package or an archive, their
# lines for a text, else the first bytes that differ (offset, octal values).
differences() {
    case $1 in
        *.deb | *.zip) diff <(listing "$1") <(listing "$2") ;;
        *) if grep -Iq . "$1"; then diff "$1" "$2"; else cmp -l "$1" "$2" | head -n 10; fi ;;
    esac
}

# Each file and folder under a folder, with its mode and time.
entries() {
    (cd "$1" && find . -printf '%m %T@ %P\n' | sort -k3)
}

status=0
for artefact in "${artefacts[@]}"; do
    one=${artefact%%=*}
    if [ "$one" != "$artefact" ]; then
        two=${artefact#*=}
        two=${two//@BUILD@/$second}
    else
        two=$second/${one#"$first"/}
    fi
    if [ ! -e "$two" ]; then
        echo "FAIL: the second build made no $two"
        status=1
    elif [ -d "$one" ] && ! diff <(entries "$one") <(entries "$two") >"$work/entries"; then
        # A site is copied to its server with its modes and times (cp -a,
        # rsync -a): they are part of what is shipped.
        echo "FAIL: ${one#"$first"/}/ differs between the two builds in its modes or times (mode, seconds, name):"
        head -n 20 "$work/entries"
        status=1
    elif diff -r -q "$one" "$two" >"$work/differ"; then
        if [ -d "$one" ]; then
            echo "same: ${one#"$first"/}/, $(find "$one" -type f | wc -l) files:"
            (cd "$one" && find . -type f -printf '%P\0' | sort -z | xargs -0 sha256sum | sed 's/^/  /')
        else
            echo "same: ${one#"$first"/}: $(sha256sum "$one" | cut -c1-64)"
        fi
    else
        echo "FAIL: ${one#"$first"/} differs between the two builds:"
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$one" "$two" | head -n 80 || true
        else
            while read -r _ a _ b _; do
                echo "--- $a"
                differences "$a" "$b" | head -n 40 || true
            done < <(sed -n 's/^Files \(.*\) and \(.*\) differ$/x \1 x \2 x/p' "$work/differ")
            grep -v '^Files ' "$work/differ" || true
        fi
        status=1
    fi
done
exit $status
