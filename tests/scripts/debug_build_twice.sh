#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The program as a distribution builds it, with debug information, built in
# a folder of its own and then again elsewhere (builds_the_same_twice.sh):
# the two binaries, their debug information and build ID included, must be
# the same.
#
#   debug_build_twice.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d /tmp/number-systems-with-debug-information.XXXXXXXX)
trap 'rm -rf "$work"' EXIT
first=$work/first
options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMBER_SYSTEMS_TESTS=OFF)
cmake -S "$source" -B "$first" "${options[@]}" >"$work/configure.log" ||
    { cat "$work/configure.log"; echo "FAIL: the first build cannot be configured"; exit 1; }
cmake --build "$first" --target number-systems -j "$(nproc)" >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; echo "FAIL: the first build of number-systems failed"; exit 1; }
status=0
"$(dirname "$0")/builds_the_same_twice.sh" "$source" "$first" number-systems "$first/qt/number-systems" -- \
    "${options[@]}" || status=$?
exit $status
