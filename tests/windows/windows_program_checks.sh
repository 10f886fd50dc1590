#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The Windows program as Windows loads it: a window program with no console,
# importing only DLLs that Windows itself has (those a brand-new Wine prefix
# holds in System32, where Wine keeps its stand-ins for Windows' own), with
# its icon and its version information.
#
#   windows_program_checks.sh PROGRAM.exe VERSION WINEPREFIX
set -euo pipefail
program=$1
version=$2
. "$(dirname "$0")/wine.sh"
use_wineprefix "$3"
system32=$WINEPREFIX/drive_c/windows/system32
status=0
fail() { echo "FAIL: $*"; status=1; }

headers=$(x86_64-w64-mingw32-objdump -p "$program")
grep -qP '^Subsystem\s+00000002\s+\(Windows GUI\)' <<<"$headers" || fail "not a window program (subsystem)"
mapfile -t imports < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
[ ${#imports[@]} -gt 0 ] || fail "no imports read"
for dll in "${imports[@]}"; do
    lower=${dll,,}
    case $lower in
        lib*.dll | qt6*.dll | *gmp*.dll) fail "imports $dll, which Windows does not have" ;;
    esac
    # An API set is no file: Windows' loader maps its name to a DLL of its own.
    [[ $lower == api-ms-win-* ]] && continue
    [ -e "$system32/$lower" ] || fail "imports $dll, which is not in a new Windows' System32"
done
echo "imports: ${imports[*]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -l "$program" >"$work/resources"
grep -q -- "--type=14 --name='IDI_ICON1'" "$work/resources" || fail "no icon IDI_ICON1: $(cat "$work/resources")"
wrestool -x --raw --type=16 "$program" >"$work/version"
/usr/bin/python3 - "$work/version" "$version" <<'PYTHON' || status=1
import sys
text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
want = {"ProductName": "Системы счисления", "ProductVersion": sys.argv[2], "FileVersion": sys.argv[2],
        "LegalCopyright": "Copyright (c) The number-systems authors. MIT License.",
        "OriginalFilename": "number-systems.exe"}
failed = False
for key, value in want.items():
    if key + "\0" + value + "\0" not in text.replace("\0\0", "\0"):
        print("FAIL: version information lacks %s = %s" % (key, value))
        failed = True
sys.exit(1 if failed else 0)
PYTHON
exit $status
