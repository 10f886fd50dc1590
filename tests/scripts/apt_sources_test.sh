#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The machine's apt sources as the scripts read them, on apt folders of the
# test's own: every file that names an archive, each once, and where none
# does, a message and a failure rather than a silent stop.
#
#   apt_sources_test.sh SOURCE_DIR
set -u
. "$1/scripts/apt-sources.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# case NAME EXPECTED_STATUS EXPECTED_FILES SETUP...: SETUP's lines are
# "FILE CONTENT" under the case's own etc folder.
case_of() {
    local name=$1 status=$2 expected=$3 etc=$scratch/$1 line
    shift 3
    mkdir -p "$etc/sources.list.d"
    for line in "$@"; do
        local content=${line#* }
        printf '%b' "${content:+$content\n}" >"$etc/${line%% *}"
    done
    local out err got
    out=$(apt_sources "$etc" 2>"$scratch/err")
    got=$?
    err=$(cat "$scratch/err")
    out=${out//$etc\//}
    if [ "$got" != "$status" ] || [ "$out" != "$expected" ] ||
        { [ "$status" != 0 ] && [[ $err != *"has no apt sources"* ]]; }; then
        echo "FAIL: $name: status $got, files '${out//$'\n'/ }', message '$err'" \
            "(wanted status $status, files '${expected//$'\n'/ }')"
        failed=1
    else
        echo "ok: $name"
    fi
}

case_of "no sources at all" 1 ""
case_of "a sources.list of comments only" 1 "" "sources.list # deb http://deb.debian.org/debian bookworm main"
case_of "deb822 files only, each" 0 $'sources.list.d/debian.sources\nsources.list.d/security.sources' \
    "sources.list.d/debian.sources Types: deb\nURIs: http://deb.debian.org/debian" \
    "sources.list.d/security.sources Types: deb\nURIs: http://security.debian.org/debian-security"
case_of "deb822 files and a one-line list" 0 $'sources.list.d/debian.sources\nsources.list' \
    "sources.list.d/debian.sources Types: deb\nURIs: http://deb.debian.org/debian" \
    "sources.list deb http://mirror.example/debian bookworm main"
case_of "an empty deb822 file beside a list" 0 "sources.list" \
    "sources.list.d/empty.sources " "sources.list deb http://mirror.example/debian bookworm main"
exit $failed
