#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Builds GMP for WebAssembly from Debian's own source package, once, into the
# cache, with Debian's emscripten and the thresholds measured for it. Prints
# the folder.
#
# Usage: web/build-deps.sh CACHE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/debian-source.sh"
. "$here/gmp-options.sh"
mkdir -p "$1"
debian_sources "$1"

compiler=$(dpkg-query -W -f='${Package} ${Version}\n' emscripten)
cached_build gmp-wasm gmp build_gmp "${GMP_OPTIONS[@]}" "$compiler" "$(sha256sum <"$GMP_MPARAM")"
