# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The source archive shipped with a binary: one folder named after the
version, every source the build reads and no build output, and the same
bytes wherever it is shipped (in the site, in the zip: FILE.zip!MEMBER).

Usage: source_archive_test.py ARCHIVE VERSION SOURCE_DIR [COPY...]
"""

import io
import os
import subprocess
import sys
import tarfile
import unittest
import zipfile

ARCHIVE, VERSION, SOURCE = sys.argv[1:4]
COPIES = sys.argv[4:]
FOLDER = "number-systems-%s/" % VERSION
BUILD_OUTPUT = (".o", ".obj", ".a", ".lib", ".wasm", ".exe", ".dll", ".deb", ".zip", ".tar.gz")


def shipped_bytes(copy):
    if "!" in copy:
        zip_file, member = copy.split("!", 1)
        with zipfile.ZipFile(zip_file) as archive:
            return archive.read(member)
    with open(copy, "rb") as file:
        return file.read()


class SourceArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(ARCHIVE, "rb") as file:
            cls.bytes = file.read()
        with tarfile.open(fileobj=io.BytesIO(cls.bytes)) as archive:
            cls.members = {member.name: member for member in archive.getmembers()}

    def test_everything_is_in_one_folder_named_after_the_version(self):
        outside = [name for name in self.members if not name.startswith(FOLDER)]
        self.assertEqual(outside, [])

    def test_it_holds_the_sources_that_build_and_no_build_output(self):
        names = {name[len(FOLDER):] for name in self.members}
        for source in ["CMakeLists.txt", "drill/Bits.cpp", "drill/Drill.h", "qt/Unit1.ui", "qt/Unit1.cpp",
                       "qt/main.cpp", "web/make_site.py", "web/app.js", "web/sw.js.in", "windows/installer.nsi",
                       "scripts/packages.sh", "run.sh", "test.sh", "windows.sh", "web.sh", "README.md",
                       "LICENSES/MIT.txt"]:
            with self.subTest(source=source):
                self.assertIn(source, names)
        made = [name for name in names if name.startswith(("build/", ".git/")) or name.endswith(BUILD_OUTPUT)]
        self.assertEqual(made, [], "no build output")
        tracked = subprocess.run(["git", "-C", SOURCE, "ls-files"], capture_output=True, text=True)
        if tracked.returncode == 0:
            present = {name for name in tracked.stdout.splitlines() if os.path.isfile(os.path.join(SOURCE, name))}
            self.assertEqual(names, present, "every file of the repository, and nothing else")
        self.assertTrue(self.members[FOLDER + "web.sh"].mode & 0o100, "commands stay executable")

    def test_every_copy_shipped_is_the_same_archive(self):
        for copy in COPIES:
            with self.subTest(copy=copy):
                self.assertEqual(shipped_bytes(copy), self.bytes)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
