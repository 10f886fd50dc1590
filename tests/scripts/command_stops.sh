#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# A README command stops at its first failing step, with that step's own
# message, and reports nothing as built or ready after it. The step is made
# to fail by a stand-in for one of the tools it runs, first on the PATH; the
# cache is a scratch folder, so nothing of the real one is touched.
#
#   command_stops.sh SOURCE_DIR COMMAND TOOL
set -u
source_dir=$1 command=$2 tool=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
cat >"$scratch/bin/$tool" <<STANDIN
#!/bin/sh
echo "$tool: made to fail by the test" >&2
exit 42
STANDIN
chmod +x "$scratch/bin/$tool"

PATH="$scratch/bin:$PATH" XDG_CACHE_HOME="$scratch/cache" "$source_dir/$command" \
    </dev/null >"$scratch/out" 2>&1
status=$?
fail() {
    echo "FAIL: $command: $*"
    echo "--- its output"; cat "$scratch/out"
    exit 1
}
[ "$status" -ne 0 ] || fail "exits with 0 after $tool failed"
grep -q "$tool: made to fail by the test" "$scratch/out" || fail "does not show the failing step's message"
grep -Eiq "ready|built in|passed" "$scratch/out" && fail "reports success after $tool failed"
echo "$command stops with status $status at the failing $tool, showing its message"
