#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Checks the Debian package as Debian's own tools do, with no error and no
# warning: lintian on the package, desktop-file-validate on the desktop entry
# it installs and appstreamcli on its AppStream metadata.
#
#   package_checks.sh PACKAGE.deb
set -u
deb=$1
status=0

for tool in lintian desktop-file-validate appstreamcli dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"

run() {
    local output
    if output=$("$@" 2>&1); then
        echo "PASS: $*"
    else
        echo "FAIL: $*"
        status=1
    fi
    [ -n "$output" ] && printf '%s\n' "$output"
}
# Lintian warns when run as root, as CI runs it; that warning is not the package's.
run lintian --fail-on error,warning --info "$deb"
# desktop-file-validate passes what it only hints at; a hint fails here.
for entry in "$contents"/usr/share/applications/*.desktop; do
    if hints=$(desktop-file-validate "$entry" 2>&1) && [ -z "$hints" ]; then
        echo "PASS: desktop-file-validate $entry"
    else
        echo "FAIL: desktop-file-validate $entry"
        printf '%s\n' "$hints"
        status=1
    fi
done
for metainfo in "$contents"/usr/share/metainfo/*.metainfo.xml; do
    run appstreamcli validate --no-net --pedantic "$metainfo"
done
exit $status
