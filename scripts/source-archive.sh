#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Makes the source archive that comes with every binary shipped: the
# project's files as this build sees them (in a clone, the files it tracks,
# with any change not yet committed; in an unpacked archive, every file but
# the build folder), under one folder named after the version. The same
# sources give the same bytes, and an archive that would not change is left
# as it is, so that nothing made of it is made again.
#
# Usage: scripts/source-archive.sh OUT.tar.gz FOLDER_NAME
set -euo pipefail
out=$(realpath -m "$1")
folder=$2
cd "$(dirname "$0")/.."
# Every file carries the time of the build's sources (SOURCE_DATE_EPOCH, as
# the build sets it), else of the last commit, else of CMakeLists.txt, as
# the build takes it.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)}
    files() { git ls-files -z --cached; }
else
    epoch=${SOURCE_DATE_EPOCH:-$(stat -c %Y CMakeLists.txt)}
    files() { find . \( -path ./build -o -name .git -o -name __pycache__ \) -prune -o -type f -printf '%P\0'; }
fi
work=$(mktemp "$out.XXXXXX")
trap 'rm -f "$work"' EXIT
# A file deleted but not yet committed is no longer a source. tar sorts
# only the names it finds itself, not those it is given: they are sorted
# here, bytewise, so that a clone and an unpacked archive, on any file
# system, give the same order.
files | while IFS= read -r -d '' file; do
    if [ -f "$file" ]; then printf '%s\0' "$file"; fi
done | LC_ALL=C sort -z | tar --null --files-from=- --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
    --mode='u=rwX,go=rX' --transform="s|^|$folder/|" --create --file=- | gzip -9n >"$work"
if cmp -s "$work" "$out"; then
    exit 0
fi
chmod 644 "$work"
mv "$work" "$out"
