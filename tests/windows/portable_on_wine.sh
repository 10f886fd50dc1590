#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The portable program runs from wherever its zip was unpacked, a read-only
# network share included: unpacked into a folder mounted read-only, on a
# brand-new Wine prefix, it opens its window and takes an answer.
#
#   portable_on_wine.sh PROGRAM.zip SCREENSHOT.png
set -u
zip=$1
screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../shared/desktop.sh"
. "$here/wine.sh"
require Xvfb xdotool xwd xwdtopnm pnmtopng wine wineserver
new_workdir
new_windows_desktop
status=0
fail() { echo "FAIL: $*"; status=1; }

share=$workdir/share
mkdir "$share"
(cd "$share" && cmake -E tar xf "$zip") || fail "zip not unpacked"
program=$(find "$share" -name number-systems.exe)
[ -n "$program" ] || { echo "FAIL: no number-systems.exe in $zip"; exit 1; }
chmod -R a-w "$share"
# Root writes through any mode: a read-only mount of its own holds it too.
readonly_run=()
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    readonly_run=(unshare -m sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$share")
fi

"${readonly_run[@]}" "${wine[@]}" "$program" >"$workdir/program.log" 2>&1 &
started+=($!)
if wait_for_window; then
    answer_in_window 7 "$screenshot"
else
    fail "no window from the read-only folder: $(cat "$workdir/program.log")"
fi
chmod -R u+w "$share"
exit $status
