#!/usr/bin/env bash
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# The installer as a school's administrator uses it, on a brand-new Wine
# prefix: a silent install over an older version, the program, its shortcut
# and its entry in the list of installed programs; the installed program's
# window, where the layout puts it, taking a typed answer; a silent
# uninstall that leaves nothing behind.
#
#   installer_on_wine.sh INSTALLER.exe VERSION WINDOW_FRAME.exe SCREENSHOT.png
set -u
installer=$1
version=$2
window_frame=$3
screenshot=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../shared/desktop.sh"
. "$here/wine.sh"
require Xvfb xdotool xwd xwdtopnm pnmtopng wine wineserver makensis
new_workdir
new_windows_desktop
status=0
fail() { echo "FAIL: $*"; status=1; }

programs="$WINEPREFIX/drive_c/Program Files/Number Systems"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Системы счисления.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\number-systems'
# The entry as Windows' registry editor exports it (reg query writes in the
# console's code page); values as they stand in the export, between quotes.
entry() {
    local file=$workdir/entry.reg
    rm -f "$file"
    "${wine[@]}" reg export "$key" "Z:${file//\//\\}" /reg:64 /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}
value() { entry | sed -n "s/^\"$1\"=//p" | sed 's/^"\(.*\)"$/\1/'; }

# The older version: this installer's own files under an earlier number.
old=$workdir/old.exe
stage=$(dirname "$installer")/windows/stage
makensis -INPUTCHARSET UTF8 -V1 -DSTAGE="$stage" -DICON="$(dirname "$installer")/windows/number-systems.ico" \
    -DVERSION=0.9.0 -DOUTFILE="$old" "$here/../../windows/installer.nsi" >/dev/null || fail "older installer not built"
"${wine[@]}" "$old" /S && wineserver --wait
[ "$(value DisplayVersion)" = 0.9.0 ] || fail "older version not installed: $(entry)"

"${wine[@]}" "$installer" /S && wineserver --wait
[ -f "$programs/number-systems.exe" ] || fail "no program in $programs"
[ -f "$programs/licenses/SOURCES.txt" ] || fail "no licences beside the program"
[ -f "$programs/source/number-systems-$version-source.tar.gz" ] || fail "no source beside the program"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
[ "$(value DisplayName)" = "Системы счисления" ] || fail "entry's name: $(value DisplayName)"
[ "$(value DisplayVersion)" = "$version" ] || fail "entry's version after the upgrade: $(value DisplayVersion)"
[ "$(value Publisher)" = "The number-systems authors" ] || fail "entry's publisher: $(value Publisher)"
[ "$(value UninstallString)" = '\"C:\\Program Files\\Number Systems\\uninstall.exe\"' ] ||
    fail "entry's uninstaller: $(value UninstallString)"
size=$(( 16#$(value EstimatedSize | sed 's/^dword://;s/^$/0/') ))
installed_kb=$(( ($(find "$programs" -type f -printf '%s+')0) / 1024 ))
[ "$size" -gt 0 ] && [ $((size - installed_kb)) -le 64 ] && [ $((installed_kb - size)) -le 64 ] ||
    fail "entry's size $size KiB, installed $installed_kb KiB"
installer_kb=$(( $(stat -c %s "$installer") / 1024 ))
echo "installer: $installer_kb KiB; installed: $installed_kb KiB"
# What a school downloads and keeps on every computer stays small.
[ "$installer_kb" -le 10240 ] || fail "the installer is $installer_kb KiB, more than 10 MiB"
[ "$installed_kb" -le 25600 ] || fail "the installed program is $installed_kb KiB, more than 25 MiB"

"${wine[@]}" "C:\\Program Files\\Number Systems\\number-systems.exe" >"$workdir/program.log" 2>&1 &
program=$!
started+=("$program")
if ! wait_for_window; then
    fail "no window titled Системы счисления: $(tail -n 5 "$workdir/program.log")"
else
    # Its outer frame is the layout's size, where a Delphi form's is.
    expected="190,105 $(/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as tree
rect = tree.parse(sys.argv[1]).getroot().find("widget/property/rect")
print("%sx%s" % (rect.findtext("width"), rect.findtext("height")))' "$here/../../qt/Unit1.ui")"
    # Wine frames the window a moment after it shows; on a busy machine, many moments.
    deadline=$((SECONDS + UP_CEILING))
    until frame=$("${wine[@]}" "$window_frame" | tr -d '\r') && [ "$frame" = "$expected" ] ||
            [ $SECONDS -ge $deadline ]; do
        sleep 0.5
    done
    [ "$frame" = "$expected" ] || fail "window's frame, as Windows has it, at $frame, not $expected"
    answer_in_window 1234 "$screenshot"
    kill -0 "$program" 2>/dev/null || fail "the program ended after an answer and Return"
fi
wineserver --kill && wineserver --wait

"${wine[@]}" "C:\\Program Files\\Number Systems\\uninstall.exe" /S && wineserver --wait
# The uninstaller runs on from a copy of itself; it is done once its folder is gone.
deadline=$((SECONDS + UP_CEILING))
while [ -e "$programs" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ ! -e "$programs" ] || fail "left behind: $(find "$programs")"
[ ! -e "$shortcut" ] || fail "shortcut left behind"
[ -z "$(entry)" ] || fail "uninstall entry left behind"
exit $status
