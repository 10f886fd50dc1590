#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Installs what is missing, checks that every file carries its copyright and
# licence, then builds and runs every test: the release build with warnings as
# errors (the benchmark and the Debian package included, so that they cannot
# rot), the drill again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${TEST_PACKAGES[@]}"

jobs=$(nproc)

scripts/reuse-lint.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBER_SYSTEMS_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBER_SYSTEMS_WERROR=ON \
    -DNUMBER_SYSTEMS_WINDOW=OFF -DNUMBER_SYSTEMS_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

fuzz_seconds=${FUZZ_SECONDS:-30}
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBER_SYSTEMS_WERROR=ON \
    -DNUMBER_SYSTEMS_WINDOW=OFF -DNUMBER_SYSTEMS_TESTS=OFF -DNUMBER_SYSTEMS_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
# New inputs go to scratch corpora; the seeds in the repository stay as they
# are. Kept boards in today's form are seeded by boards the build played.
for target in expansions check restore; do
    rm -rf "build/fuzz/corpus/$target" && mkdir -p "build/fuzz/corpus/$target"
    played=()
    [ "$target" != restore ] || played=(build/fuzz/fuzz/restore-seeds)
    "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/$target-" "build/fuzz/corpus/$target" "fuzz/corpus/$target" "${played[@]}" \
        2>&1 | tee "build/fuzz/$target.log"
    # A crash reported by address alone would have to be hunted again.
    if grep -q 'invalid path to external symbolizer' "build/fuzz/$target.log"; then
        echo "The fuzz run of $target could not start llvm-symbolizer: its reports name no function." >&2
        exit 1
    fi
done
