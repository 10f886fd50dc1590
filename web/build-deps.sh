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
mkdir -p "$1"
debian_sources "$1"

# WebAssembly has no assembly of GMP's: its generic C, static, optimised for
# speed. Its limbs are 64 bits, which GMP's configure gives a host it knows
# nothing of when asked (limb_standard, as it sets for CPUs that need it):
# WebAssembly multiplies 64-bit numbers itself, and a decimal answer is
# converted three times as fast as on 32-bit limbs. The tables GMP generates
# as it builds come from the build system's own compiler.
GMP_OPTIONS=(--host=none --disable-assembly --disable-shared --enable-static "CFLAGS=-O3" limb_standard=longlong)
GMP_CONFIGURE=(emconfigure env CC_FOR_BUILD=gcc)
GMP_MAKE=(emmake)

compiler=$(dpkg-query -W -f='${Package} ${Version}\n' emscripten)
cached_build gmp-wasm gmp build_gmp "${GMP_OPTIONS[@]}" "$compiler"
