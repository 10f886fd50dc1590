#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Unpacks this release's nginx into the cache, once, for the tests that host
# the site as a school's server does. Prints the folder.
#
# Usage: web/test-deps.sh CACHE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/packages.sh"
. "$here/../scripts/debian-source.sh"
mkdir -p "$1"
debian_binaries "$1"
unpacked_packages nginx "${WEB_UNPACKED_PACKAGES[@]}"
