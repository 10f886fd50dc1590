#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# How the cross build runs a Windows test program: under Wine, in a prefix
# folder of the build's own.
#
#   wine_run.sh PREFIX PROGRAM [ARGUMENT...]
set -euo pipefail
. "$(dirname "$0")/wine.sh"
use_wineprefix "$1"
shift
# The tests share one Wine server, started before the first and stopped
# after the last (wine_server.sh); a program run alone starts its own.
status=0
# Wine says why it could not start a program only as an error of its own,
# which WINEDEBUG=-all keeps quiet: here it is kept, and shown only where
# the program failed, beside what the program itself wrote there.
said=$(mktemp)
trap 'rm -f "$said"' EXIT
WINEDEBUG=-all,err+all "${wine[@]}" "$@" 2>"$said" || status=$?
if [ $status -eq 0 ]; then
    grep -v '^[0-9a-f]*:err:' "$said" >&2 || true
else
    cat "$said" >&2
    # A program that ends without a word is told apart from a failing test.
    echo "wine_run.sh: $(basename "$1") ended with status $status under Wine" >&2
fi
exit $status
