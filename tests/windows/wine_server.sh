#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The one Wine server of the build's prefix that the Windows tests run on:
# started before the first and kept until the last is done, rather than
# left to end by itself between two tests, as it would under one that had
# just started.
#
#   wine_server.sh start|stop PREFIX
set -euo pipefail
. "$(dirname "$0")/wine.sh"
use_wineprefix "$2"
case $1 in
    start)
        # One that a program left (the listing of the tests, say) ends at
        # any moment: it goes first.
        wineserver --kill 2>/dev/null || true
        wineserver --wait
        # Neither it nor the services Wine starts with it may hold the test's
        # output open: ctest waits for that to close.
        wineserver --persistent </dev/null >/dev/null 2>&1
        # Up once a client can reach it; Wine would otherwise start another.
        "${wine[@]}" cmd /c exit 0 </dev/null >/dev/null 2>&1 || { echo "FAIL: the Wine server of $2 is not up"; exit 1; } ;;
    stop)
        wineserver --kill
        wineserver --wait ;;
esac
