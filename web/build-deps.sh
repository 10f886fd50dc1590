#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Builds GMP for WebAssembly from Debian's own source package, once, into the
# cache, with Debian's emscripten. Prints the folder.
#
# Usage: web/build-deps.sh CACHE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/debian-source.sh"
jobs=$(nproc)
mkdir -p "$1"
debian_sources "$1"

# WebAssembly has no assembly of GMP's: its generic C, static, optimised for speed.
GMP_OPTIONS=(--host=none --disable-assembly --disable-shared --enable-static "CFLAGS=-O3")

build_gmp() {
    local prefix=$1 source=$3 work=$4
    # Debian's source leaves out the manual; so does the build.
    sed -i 's/^\(SUBDIRS = .*\) doc\b/\1/' "$source/Makefile.in"
    sed -i 's| doc/Makefile||' "$source/configure"
    (
        cd "$source"
        # The tables GMP generates as it builds come from the build system's own compiler.
        logged "$work/configure.log" emconfigure ./configure --prefix="$prefix" CC_FOR_BUILD=gcc "${GMP_OPTIONS[@]}"
        logged "$work/build.log" emmake make -j "$jobs"
        logged "$work/install.log" emmake make install
    )
    mkdir -p "$prefix/share/notices"
    cp "$source/COPYING.LESSERv3" "$source/COPYINGv3" "$prefix/share/notices/"
    cp "$source/debian/copyright" "$prefix/share/notices/debian-copyright"
}

compiler=$(dpkg-query -W -f='${Package} ${Version}\n' emscripten)
cached_build gmp-wasm gmp build_gmp "${GMP_OPTIONS[@]}" "$compiler"
