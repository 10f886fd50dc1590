#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Installs what is missing, builds Qt and GMP for 64-bit Windows once (they
# are kept in the cache folder), then builds the Windows program, its
# installer and its portable zip, and runs the Windows tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"
wine=ON
if available wine; then
    ensure_packages "${WINE_PACKAGES[@]}"
else
    wine=OFF
fi

deps=$(built_libraries windows/build-deps.sh "Qt and GMP for Windows")
# Qt's folder, GMP's, then the options for the build machine's Qt tools.
mapfile -t deps <<<"$deps"

build=build/windows
forget_other_libraries "$build" "${deps[0]};${deps[1]}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBER_SYSTEMS_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64-x86_64.cmake "-DCMAKE_PREFIX_PATH=${deps[0]};${deps[1]}" "${deps[@]:2}" \
    -DNUMBER_SYSTEMS_WINE=$wine
cmake --build "$build" -j "$(nproc)" --target all windows-packages
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ "$wine" = OFF ]; then
    ls -l "$build"/number-systems-*-win64.* "$build"/number-systems-*-source.tar.gz
    echo "This Debian release has no Wine (the package wine has no installation candidate): the installer" \
        "and the zip above are built, and the same built again, but the Windows tests, which run under" \
        "Wine, did not run." >&2
    exit 3
fi
ls -l "$build"/number-systems-*-win64.* "$build"/number-systems-*-source.tar.gz
