#!/usr/bin/env python3
# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Zips a folder under another name, as the same bytes wherever, whenever
and by whomever it is made: its files in the order of their names, each
with the one time given and the permissions of a plain file (or a program's,
where the builder could run it), and no owner.

Usage: zip-folder.py FOLDER NAME_IN_ZIP ZIP SOURCE_DATE_EPOCH
"""

import os
import sys
import time
import zipfile


def main(folder, name, out, epoch):
    # A zip's times are local times to the two seconds, from 1980.
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]
    entries = []
    for directory, folders, files in os.walk(folder):
        folders.sort()
        for file in files:
            path = os.path.join(directory, file)
            entries.append((os.path.join(name, os.path.relpath(path, folder)).replace(os.sep, "/"), path))
    with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for entry, path in sorted(entries):
            info = zipfile.ZipInfo(entry, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            # The file's own mode bits, not what the mount allows.
            executable = os.stat(path).st_mode & 0o111
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            with open(path, "rb") as file:
                archive.writestr(info, file.read())
    os.replace(out + ".part", out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
