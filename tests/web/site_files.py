# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The files a made site's page loads, which are named by their content."""

import os
import re

TAG = re.compile(r"<(script|link)\b([^>]*)>")
# The script that starts the drill names the WebAssembly it asks for.
ADDRESS = re.compile(r'\b(?:src|href|data-wasm)="([^"]+)"')
DATA = re.compile(r'\bdata-([a-z]+)="([^"]*)"')


def loaded(site):
    """The names of what the page loads, as index.html gives them."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
        tags = TAG.findall(page.read())
    return [address for tag, attributes in tags if tag == "script" or 'rel="stylesheet"' in attributes
            for address in ADDRESS.findall(attributes)]


def named(site, kind):
    """The one file the page loads of a kind: "number-systems.wasm", the
    loader "number-systems.js", "app.js" or "style.css"."""
    stem, extension = os.path.splitext(kind)
    found = [name for name in loaded(site) if re.fullmatch(r"%s(\.[0-9a-f]+)?%s" % (re.escape(stem), extension), name)]
    assert len(found) == 1, "%s loads %s once: %s" % (site, kind, found)
    return found[0]


def page_ids(site):
    """The page's own elements by what each is ("board", "announcement",
    "message", "loader", "embedded"), as index.html names them on its
    script, and where its first script leaves the WebAssembly ("module")."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
        tags = TAG.findall(page.read())
    found = [dict(DATA.findall(attributes)) for tag, attributes in tags
             if tag == "script" and "data-board=" in attributes]
    assert len(found) == 1, "%s names its elements on one script: %s" % (site, found)
    return {role: name for role, name in found[0].items() if role not in ("wasm", "single")}
