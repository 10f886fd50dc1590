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
"$wine" "$@" || status=$?
# A program that ends without a word is told apart from a failing test.
[ $status -eq 0 ] || echo "wine_run.sh: $(basename "$1") ended with status $status under Wine" >&2
exit $status
