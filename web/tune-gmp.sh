#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Measures GMP's thresholds for WebAssembly with GMP's own tuneup, built as
# web.sh builds GMP and run under Node, and writes them as web/gmp-mparam.h.
# Run it on a quiet machine: tuneup's thresholds move by up to a quarter from
# one run to the next, which is why its output is committed rather than made
# at every build. A changed file builds GMP anew (build-deps.sh keys the
# cache by it).
#
# Usage: web/tune-gmp.sh CACHE_DIR [OUTPUT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/debian-source.sh"
. "$here/gmp-options.sh"
output=$(realpath -m "${2:-$GMP_MPARAM}")
export NODE_PATH=/usr/share/nodejs
mkdir -p "$1"
debian_sources "$1"

version=$(source_version gmp)
[ -n "$version" ] || { echo "$(basename "$0"): no source package gmp" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt_locked apt-get "${apt_options[@]}" -qq source "gmp=$version" >/dev/null)
source=$(find "$work" -mindepth 1 -maxdepth 1 -type d)

# tuneup times on the process's CPU clock, which emscripten lacks (its
# clock_gettime refuses it): a monotonic clock is what it has.
clock='^# define CGT_ID        CLOCK_PROCESS_CPUTIME_ID$'
grep -q "$clock" "$source/tune/time.c" ||
    { echo "$(basename "$0"): GMP $version's tune/time.c no longer names its clock as this script expects" >&2; exit 1; }
sed -i "s/$clock/# define CGT_ID        CLOCK_MONOTONIC/" "$source/tune/time.c"
sed -i 's/^\(SUBDIRS = .*\) doc\b/\1/' "$source/Makefile.in"
sed -i 's| doc/Makefile||' "$source/configure"

echo "Building GMP $version's tuneup for WebAssembly in $work" >&2
(
    cd "$source"
    logged "$work/configure.log" "${GMP_CONFIGURE[@]}" ./configure "${GMP_OPTIONS[@]}"
    logged "$work/build.log" "${GMP_MAKE[@]}" make -j "$jobs"
    # tuneup's largest sizes need more than emscripten's first 16 MB.
    logged "$work/tune-build.log" "${GMP_MAKE[@]}" make -C tune tuneup \
        "LDFLAGS=-sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node"
)
# Node 18 to 21 have a fetch of their own, which Debian 12's emscripten takes
# for a browser's (as in emscripten.cmake).
node=(node)
if node --no-experimental-fetch -e 0 2>/dev/null; then
    node=(node --no-experimental-fetch)
fi
echo "Running tuneup under $(node --version) (a minute or so)" >&2
# Its standard output is the file's text; its notes go to standard error.
if ! (cd "$source/tune" && "${node[@]}" tuneup >"$work/tuneup.h" 2>"$work/tuneup.log") ||
        ! grep -q '^/\* Tuneup completed successfully' "$work/tuneup.h"; then
    tail -n 20 "$work/tuneup.log" >&2
    echo "$(basename "$0"): tuneup did not complete; its notes are above" >&2
    exit 1
fi

{
    cat <<HEADER
/* SPDX-FileCopyrightText: The number-systems authors
   SPDX-License-Identifier: LGPL-3.0-or-later OR GPL-2.0-or-later

   GMP's thresholds for WebAssembly (generic C, 64-bit limbs), measured by
   GMP $version's tuneup under Node $(node --version), emscripten
   $(dpkg-query -W -f='${Version}' emscripten), on $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //').
   Made by web/tune-gmp.sh, which is how to make it again; GMP's build for
   WebAssembly takes it in place of mpn/generic/gmp-mparam.h. */

#define GMP_LIMB_BITS 64
#define GMP_LIMB_BYTES 8

HEADER
    cat "$work/tuneup.h"
} >"$output.new"
mv "$output.new" "$output"
echo "Wrote $output" >&2
