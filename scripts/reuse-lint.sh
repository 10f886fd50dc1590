#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Checks that every file carries its copyright and licence (REUSE). Debian 12's
# reuse (1.1) predates REUSE.toml, which covers the files that cannot carry a
# comment; it lints a copy of the tree in which the same annotations stand in
# the .reuse/dep5 file that it reads.
set -euo pipefail
cd "$(dirname "$0")/.."
major=$(reuse --version | grep -oE '[0-9]+' | head -n 1)
[ "$major" -ge 4 ] && exec reuse lint

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files --cached --others --exclude-standard -z | while IFS= read -r -d '' file; do
    # A file deleted but not yet committed is left out.
    if [ -e "$file" ]; then cp --parents -- "$file" "$copy/"; fi
done
rm "$copy/REUSE.toml"
git -C "$copy" init -q
mkdir "$copy/.reuse"
/usr/bin/python3 - "$copy/.reuse/dep5" <<'PYTHON'
import sys, tomllib
with open("REUSE.toml", "rb") as source:
    config = tomllib.load(source)
with open(sys.argv[1], "w") as dep5:
    dep5.write("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    dep5.write("Upstream-Name: %s\n" % config["SPDX-PackageName"])
    for annotation in config["annotations"]:
        paths = annotation["path"] if isinstance(annotation["path"], list) else [annotation["path"]]
        dep5.write("\nFiles: %s\n" % " ".join(path.replace("**", "*") for path in paths))
        dep5.write("Copyright: %s\n" % annotation["SPDX-FileCopyrightText"])
        dep5.write("License: %s\n" % annotation["SPDX-License-Identifier"])
PYTHON
reuse --root "$copy" lint
