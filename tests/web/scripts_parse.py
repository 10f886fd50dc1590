# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Every script of the page's, as Node reads it: app.js, the service
worker (its digests left as the site's generator leaves them), and each
function the page's C++ gives the loader in JavaScript (EM_JS), which no
compiler of C++ reads as JavaScript; a script that does not parse is named
with Node's words and its line in its own file.

Usage: scripts_parse.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

source = os.path.abspath(sys.argv[1])
# EM_JS(RETURN, NAME, (PARAMETERS), { BODY }); the body ends at the brace
# that closes it, before ");".
EM_JS = re.compile(r"EM_JS\([^,]+,\s*(\w+),\s*\(([^)]*)\),\s*\{")


def em_js_functions(path):
    """Each EM_JS function of a C++ file as JavaScript, with its line there."""
    text = open(path, encoding="utf-8").read()
    for match in EM_JS.finditer(text):
        depth, end = 1, match.end()
        while depth:
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            end += 1
        parameters = [part.split()[-1].lstrip("*&") for part in match.group(2).split(",") if part.strip()]
        line = text.count("\n", 0, match.start()) + 1
        yield "%s:%d (%s)" % (os.path.relpath(path, source), line, match.group(1)), line, \
            "'use strict';\nfunction %s(%s) {%s\n" % (match.group(1), ", ".join(parameters), text[match.end():end])


def scripts():
    app = os.path.join(source, "web", "app.js")
    yield "web/app.js", 1, open(app, encoding="utf-8").read()
    worker = open(os.path.join(source, "web", "sw.js.in"), encoding="utf-8").read()
    yield "web/sw.js.in", 1, worker.replace("@FILES@", "{}").replace("@NAMED@", "[]").replace("@VERSION@", "0")
    for name in ("Page.cpp", "PageBoard.cpp"):
        yield from em_js_functions(os.path.join(source, "web", name))


failed = []
with tempfile.TemporaryDirectory() as work:
    for number, (name, line, text) in enumerate(scripts()):
        path = os.path.join(work, "%d.js" % number)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        # Debian's Node, which emscripten runs under.
        checked = subprocess.run(["/usr/bin/node", "--check", path], capture_output=True, text=True)
        if checked.returncode:
            failed.append("%s, from its line %d:\n%s" % (name, line, checked.stderr.strip()))
        else:
            print("parses: %s" % name)
if failed:
    sys.exit("FAIL: " + "\nFAIL: ".join(failed))
