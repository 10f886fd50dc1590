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
# Test programs start one after another, two at a time; a Wine server that
# stays a while between them is never caught as it shuts down.
wineserver --persistent=30 >/dev/null 2>&1 || true  # one is running already
exec "$wine" "$@"
