#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Runs the chosen tests of a build N times on a quiet machine, then N times
# beside a load of every processor, and prints how often each one passed, so
# that a test which passes by luck or fails by chance is found before CI
# finds it. The output of every failing run is kept in BUILD_DIR/flake-hunt/.
# On two cores, as the smallest machine CI may have, run it under
# taskset -c A,B: its load is then one busy loop on each of them.
#
#   scripts/flake-hunt.sh BUILD_DIR TEST_REGEX [N]
#   scripts/flake-hunt.sh build/wasm 'web_page_in_|orca_speaks_in_' 10
#   QUIET_RUNS=0 scripts/flake-hunt.sh build/windows . 3   # beside load only
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: scripts/flake-hunt.sh BUILD_DIR TEST_REGEX [N]" >&2; exit 2; }
build=$1 regex=$2 runs=${3:-10}
declare -A planned=([quiet]=${QUIET_RUNS:-$runs} [loaded]=$runs)
# A hunt of its own beside others on the same build keeps its logs apart.
logs=$build/flake-hunt/$(date +%Y%m%d-%H%M%S)-$$
mkdir -p "$logs"

load=()
stop_load() {
    [ ${#load[@]} -eq 0 ] || kill "${load[@]}" 2>/dev/null || true
    load=()
}
trap stop_load EXIT

declare -A passed
tests=()
# hunt WHEN: N runs of the tests, their results counted under WHEN.
hunt() {
    local when=$1 run log name result
    for run in $(seq "${planned[$when]}"); do
        log=$logs/$when-$run.log
        ctest --test-dir "$build" -R "$regex" --output-on-failure >"$log" 2>&1 || true
        # Lines such as "1/3 Test #5: web_page_in_chromium ....   Passed   45.3 sec".
        while read -r name result; do
            [ -n "${passed[$name,quiet]+set}" ] || { tests+=("$name"); passed[$name,quiet]=0; passed[$name,loaded]=0; }
            [ "$result" = Passed ] && passed[$name,$when]=$((passed[$name,$when] + 1))
        done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) .*\.{3,} *\**([A-Za-z]+).*/\1 \2/p' "$log")
        grep -q '100% tests passed' "$log" && rm "$log"
        echo "$when run $run of ${planned[$when]} done" >&2
    done
}

hunt quiet
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    load+=($!)
done
hunt loaded
stop_load

[ ${#tests[@]} -gt 0 ] || { echo "flake-hunt: no test matches $regex in $build" >&2; exit 1; }
printf '%-36s %8s %14s\n' test quiet "beside load"
status=0
for name in "${tests[@]}"; do
    printf '%-36s %5d/%-2d %11d/%-2d\n' "$name" "${passed[$name,quiet]}" "${planned[quiet]}" \
        "${passed[$name,loaded]}" "${planned[loaded]}"
    [ "${passed[$name,quiet]}" -eq "${planned[quiet]}" ] && [ "${passed[$name,loaded]}" -eq "$runs" ] || status=1
done
exit $status
