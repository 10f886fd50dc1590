# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The page is made from Unit1.ui and the drill's facts; a layout with its
first answer box renamed, as a designer might leave it, stops the making and
names the box the drill misses, before any page is written.

Usage: make_site_test.py SOURCE_DIR -- FACTS.json GLUE.js DRILL.wasm GMP_PREFIX SOURCES.txt SOURCE_ARCHIVE
(the make_site.py arguments after SOURCE_DIR, of the site's own build)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

source, built = os.path.abspath(sys.argv[1]), sys.argv[3:]
sys.path.insert(0, os.path.join(source, "web"))
import make_site  # noqa: E402
with tempfile.TemporaryDirectory() as work:
    renamed = os.path.join(work, "source")
    shutil.copytree(source, renamed, ignore=shutil.ignore_patterns("build", ".git"))
    layout = os.path.join(renamed, make_site.LAYOUT)
    with open(layout, encoding="utf-8") as file:
        text = file.read()
    box = re.search(r'<widget class="QLineEdit" name="(\w+)"', text).group(1)
    with open(layout, "w", encoding="utf-8") as file:
        file.write(text.replace('name="%s"' % box, 'name="%sRenamed"' % box))
    site = os.path.join(work, "site")
    made = subprocess.run([sys.executable, os.path.join(renamed, "web", "make_site.py"), renamed, *built, site],
                          capture_output=True, text=True)
    said = made.stderr.strip()
    if made.returncode == 0 or not said.endswith("no control named " + box) or os.path.exists(site):
        sys.exit("FAIL: a layout without %s gave status %d, %r, and %s" % (
            box, made.returncode, said, "a site" if os.path.exists(site) else "no site"))
print("A layout without %s stops the page's making: %s" % (box, said))
