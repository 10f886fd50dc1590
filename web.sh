#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Installs what is missing, builds GMP for WebAssembly once (it is kept in
# the cache folder), then builds the web site in build/web and the whole drill
# in one file, build/web/number-systems.html, and runs the web tests: the
# drill's own under Node, the page in Chromium, Firefox and WebKitGTK, served
# by the project's server and by Debian's nginx (unpacked into the cache,
# not installed), and Orca reading it.
#
#   ./web.sh            build and test
#   ./web.sh --serve    then serve the site on 127.0.0.1 until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")"
serve=
case "${1:-}" in
    "") ;;
    --serve) serve=1 ;;
    *) echo "usage: ./web.sh [--serve]" >&2; exit 2 ;;
esac
. scripts/packages.sh
ensure_packages "${WEB_PACKAGES[@]}"
# Debian's emscripten runs its JavaScript passes with Debian's own Node modules.
export NODE_PATH=/usr/share/nodejs

gmp=$(built_libraries web/build-deps.sh "GMP for WebAssembly")
nginx=$(built_libraries web/test-deps.sh "nginx for the tests")

build=build/wasm
forget_other_libraries "$build" "$gmp"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBER_SYSTEMS_WERROR=ON -DNUMBER_SYSTEMS_WINDOW=OFF \
    -DCMAKE_TOOLCHAIN_FILE=web/emscripten.cmake "-DCMAKE_PREFIX_PATH=$gmp" "-DWEB_SITE_DIR=$PWD/build/web" \
    "-DTEST_NGINX_DIR=$nginx" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
ls -l build/web/index.html build/web/number-systems.html build/web/source/*

if [ -n "$serve" ]; then
    exec python3 web/serve.py build/web
fi
