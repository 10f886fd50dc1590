#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release
# build with warnings as errors, and the drill again under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${TEST_PACKAGES[@]}"

jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBER_SYSTEMS_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBER_SYSTEMS_WERROR=ON \
    -DNUMBER_SYSTEMS_WINDOW=OFF -DNUMBER_SYSTEMS_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
