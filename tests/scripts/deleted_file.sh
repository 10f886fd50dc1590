#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# A file deleted in a clone but not yet committed is left out of the source
# archive and of the licence check, whichever file it is: here the last one
# git lists, where a loop's last test once ended both scripts in silence.
#
#   deleted_file.sh SOURCE_DIR
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
# A copy of the sources as they stand, a clone of its own.
mkdir "$scratch/clone"
(cd "$1" && git ls-files -z --cached | while IFS= read -r -d '' file; do
    if [ -f "$file" ]; then printf '%s\0' "$file"; fi
done | tar --null --files-from=- -cf -) | tar -xf - -C "$scratch/clone" || fail "the sources are copied"
cd "$scratch/clone"
git init -q && git add -A && git -c user.name=test -c user.email=test@invalid commit -qm sources ||
    fail "the copy is a clone"
last=$(git ls-files | tail -n 1)
rm -- "$last"
scripts/source-archive.sh "$scratch/source.tar.gz" number-systems >"$scratch/archive.out" 2>&1 ||
    fail "the archive is made without $last (status $?): $(cat "$scratch/archive.out")"
listed=$(tar -tzf "$scratch/source.tar.gz") || fail "the archive is a tar.gz"
grep -qx "number-systems/README.md" <<<"$listed" || fail "the archive holds the sources"
! grep -qx "number-systems/$last" <<<"$listed" || fail "the archive leaves out the deleted $last"
if command -v reuse >/dev/null; then
    scripts/reuse-lint.sh >"$scratch/lint.out" 2>&1 ||
        fail "the licence check passes without $last (status $?): $(tail -n 5 "$scratch/lint.out")"
fi
echo "archive and licence check made without $last"
