# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Makes the web site of the drill: the page and its stylesheet from the
window's own layout (Unit1.ui) and from the facts the drill writes of itself
(its rows, named controls, fonts and sizes), so that the page and the window
cannot drift apart; the compiled drill beside it; the manifest, the service
worker and the icons; the licences; and the whole drill again in one file
that runs from disk.

Usage: make_site.py SOURCE_DIR FACTS.json GLUE.js DRILL.wasm GMP_PREFIX SOURCES.txt SOURCE_ARCHIVE OUT_DIR
"""

import base64
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# The room the window takes, in CSS pixels, with a margin; where there is
# less, or a finger points, the board reflows in row order.
DESKTOP_SIZE = (720, 540)
# Phones zoom into any box whose text is smaller, in CSS pixels at the
# browser's own text size, which the reflowed layout follows.
NARROW_FONT = 16
DEFAULT_TEXT_SIZE = 16
# The window's layout, in the source, of which the page is made.
LAYOUT = os.path.join("qt", "Unit1.ui")
# A text that a host sends as text/plain with no character set is read as
# UTF-8 by every browser when it opens with this mark.
BOM = "\ufeff"
LICENSES_LINK = "Лицензии и исходный код · Licences and source"
# What the page shows in the board's place while its WebAssembly loads.
LOADING = "Программа загружается…"
# The page and its WebAssembly in one file, which is what runs from a disk.
SINGLE_FILE = "number-systems.html"
# Where the site's page leaves its WebAssembly, compiled from its first
# script, for app.js.
EARLY_MODULE = "numberSystemsModule"
# Each licence text, in the order the licence page lists them: its name in
# the site, what it is, and where it comes from, given the source folder,
# SOURCES.txt and GMP's notices (None: emscripten's run-time's, made here).
LICENSES = [
    ("number-systems.txt", "Лицензия программы (MIT)", "The program's licence (MIT)",
     lambda source, sources, notices: os.path.join(source, "LICENSES", "MIT.txt")),
    ("SOURCES.txt", "Где исходный код программы и библиотек и как собрать её заново",
     "Where the source of the program and its libraries is, and how to build it again",
     lambda source, sources, notices: sources),
    ("gmp/COPYING.LESSERv3.txt", "GNU LGPL версии 3, лицензия GMP", "GNU LGPL version 3, GMP's licence",
     lambda source, sources, notices: os.path.join(notices, "COPYING.LESSERv3")),
    ("gmp/COPYINGv3.txt", "GNU GPL версии 3, на которой основана LGPL", "GNU GPL version 3, which the LGPL builds on",
     lambda source, sources, notices: os.path.join(notices, "COPYINGv3")),
    ("gmp/debian-copyright.txt", "Авторы и лицензии GMP", "GMP's authors and licences",
     lambda source, sources, notices: os.path.join(notices, "debian-copyright")),
    ("emscripten/copyright.txt", "Авторы и лицензии среды выполнения emscripten (musl, libc++, compiler-rt)",
     "The authors and licences of emscripten's run-time (musl, libc++, compiler-rt)",
     lambda source, sources, notices: None),
]
# The run-time of emscripten's that ends up in the page, as its Debian
# copyright file names the folders: the JavaScript glue, musl, libc++ and
# libc++abi, compiler-rt and dlmalloc.
RUNTIME_FILES = ("src/", "system/lib/libc/", "system/lib/libcxx", "system/lib/compiler-rt",
                 "system/lib/dlmalloc")

# The copyright and licence lines of every file made here. reuse would read
# them as this script's own, and newer versions find them invalid there.
# REUSE-IgnoreStart
NOTICE = ("SPDX-FileCopyrightText: The number-systems authors", "SPDX-License-Identifier: MIT")
# REUSE-IgnoreEnd


def read_layout(ui_file):
    """The window's title, size and controls, in the order of the file."""
    form = ElementTree.parse(ui_file).getroot().find("widget")

    def properties(widget):
        found = {}
        for prop in widget.findall("property"):
            name = prop.get("name")
            value = prop[0]
            if value.tag == "rect":
                found[name] = {part: int(value.find(part).text) for part in ("x", "y", "width", "height")}
            elif value.tag in ("string", "enum"):
                found[name] = value.text or ""
            elif value.tag == "number":
                found[name] = int(value.text)
            elif value.tag == "bool":
                found[name] = value.text == "true"
        return found

    form_properties = properties(form)
    # A control of the window's own class is, on the page, what its class extends.
    extends = {custom.findtext("class"): custom.findtext("extends")
               for custom in ElementTree.parse(ui_file).getroot().iter("customwidget")}
    controls = {}
    for widget in form.findall("widget"):
        cls = extends.get(widget.get("class"), widget.get("class"))
        controls[widget.get("name")] = dict(properties(widget), name=widget.get("name"), cls=cls)
    return form.get("name"), form_properties["windowTitle"], form_properties["geometry"], controls


def page_ids(form, facts):
    """The page's own elements, by what each is to the page's script and to
    the tests: the board, named as the window is, and its live region, named
    as the drill names it; what stands in the board's place while it loads,
    the message that stands in for the board where
    the drill cannot run, the single file's WebAssembly and the loader."""
    return {"board": form, "announcement": facts["announcement"], "indicator": "Loading", "message": "Message",
            "embedded": "Wasm", "loader": "Loader"}


def rem(pixels):
    """A size given at the browser's default text size, which follows its text-size setting."""
    return "%grem" % (pixels / DEFAULT_TEXT_SIZE)


def data_attributes(ids):
    """The page's ids on its script, which takes them from there, and the
    name of the one file that runs from a disk, which it names where the
    site's page is opened from one."""
    return " ".join('data-%s="%s"' % (role, html.escape(name, quote=True))
                    for role, name in [*ids.items(), ("single", SINGLE_FILE)])


def bits_labels(facts):
    return [facts["exerciseBitsLabel"], facts["answerBitsLabel"]]


def page_order(facts, controls):
    """The drill's own order of its controls: row by row, caption, exercise,
    box and button; then the results, the level, "Далее" and the memos,
    which is what Tab, a phone and a screen reader follow."""
    order = facts["controls"]
    missing = [name for name in order if name not in controls]
    if missing:
        sys.exit("make_site.py: Unit1.ui has no control named %s" % ", ".join(missing))
    unknown = set(controls) - set(order)
    if unknown or len(order) != len(set(order)):
        sys.exit("make_site.py: the page would leave out or repeat controls: %s" % sorted(unknown))
    return order


def element(control, row_of, label_classes):
    """The page element of one control."""
    name, cls = control["name"], control["cls"]
    escape = lambda text: html.escape(text, quote=True)
    place = control["geometry"]
    common = 'id="%s" data-control data-place="%d %d %d %d"' % (name, place["x"], place["y"], place["width"],
                                                                 place["height"])
    if cls == "QLabel":
        attributes = common + ' class="label %s"' % label_classes[name]
        # A label with a name of its own is a note; the level's name follows its text.
        if "accessibleName" in control:
            attributes += ' role="note" aria-label="%s"' % escape(control["accessibleName"])
        elif label_classes[name] == "level":
            attributes += ' role="note"'
        return "<div %s>%s</div>" % (attributes, escape(control.get("text", "")))
    if cls == "QLineEdit":
        row = row_of[name]
        attributes = [common, 'type="text"', 'maxlength="%d"' % control.get("maxLength", 32767),
                      'data-button="%s"' % row["button"], 'aria-describedby="%s"' % row["exercise"],
                      'aria-label="%s"' % escape(row["caption"]), 'autocomplete="off"']
        # Octal and decimal answers are digits alone; hexadecimal ones need
        # letters, and a keyboard that leaves them as typed.
        if row["answerBase"] in (8, 10):
            attributes.append('inputmode="numeric"')
        else:
            attributes += ['inputmode="text"', 'autocapitalize="off"', 'autocorrect="off"', 'spellcheck="false"']
        return "<input %s>" % " ".join(attributes)
    if cls == "QPlainTextEdit":
        # Firefox would otherwise fill a scratch box from its own memory on a reload.
        return '<textarea %s aria-label="%s" autocomplete="off"></textarea>' % (
            common, escape(control.get("accessibleName", name)))
    if cls == "QPushButton":
        return '<button %s type="button">%s</button>' % (common, escape(control.get("text", "")))
    sys.exit("make_site.py: no page element for %s %s" % (cls, name))


# The page's colours: the window's own, and a dark scheme.
LIGHT = {"page": "#f0f0f0", "text": "#000", "box": "#fff", "button": "#e1e1e1", "border": "#7a7a7a",
         "focus": "#0063b1", "quiet": "#555", "link": "#0645ad", "mark": "#0063b1", "marked": "#fff"}
DARK = {"page": "#1e1e1e", "text": "#e8e8e8", "box": "#2b2b2b", "button": "#3a3a3a", "border": "#8f8f8f",
        "focus": "#5cb3ff", "quiet": "#b4b4b4", "link": "#8ab4f8", "mark": "#ffd43b", "marked": "#000"}
# Where the two bit strings first differ (the drill's own name for the mark).
MARK = "first-difference"


def palette(colours):
    return " ".join("--%s: %s;" % item for item in colours.items())


def scheme_head():
    """What tells the browser that the page has both schemes, so that its
    own parts (scroll bars, the caret, autofill) and its bar follow."""
    return ['<meta name="color-scheme" content="light dark">',
            '<meta name="theme-color" content="%s" media="(prefers-color-scheme: light)">' % LIGHT["page"],
            '<meta name="theme-color" content="%s" media="(prefers-color-scheme: dark)">' % DARK["page"]]


def stylesheet(size, controls, order, facts, board_id):
    """The page's style: its colours and fonts, the window's layout where
    it fits, and the reflowed one everywhere else. In the rules, "&" stands
    for the board, as in CSS nesting, which Firefox ESR 115 does not have."""
    rules = (common_rules(facts) + desktop_rules(size, controls, order) + narrow_rules(facts) + wide_touch_rules(facts)
             + print_rules(facts))
    return "\n".join(rule.replace("&", "#" + board_id) for rule in rules) + "\n"


def common_rules(facts):
    return [
        *("/* %s */" % line for line in NOTICE),
        "/* Made from Unit1.ui by make_site.py. */",
        "html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }",
        # The window's colours, and where the system asks for it, a dark
        # scheme. Text stands at least 4.5 : 1 against its background, and
        # borders and the focus ring 3 : 1 against what is around them.
        ":root { color-scheme: light dark; %s }" % palette(LIGHT),
        "@media (prefers-color-scheme: dark) { :root { %s } }" % palette(DARK),
        # Where the layout's "MS Sans Serif" is missing, as it is nearly everywhere.
        "body { margin: 0; background: var(--page); color: var(--text); font: %dpx/1.2 %s; }"
        % (facts["layoutPixelSize"], ", ".join(['"%s"' % family for family in facts["standInFonts"]] + ["sans-serif"])),
        "a, a:visited { color: var(--link); }",
        "[hidden] { display: none !important; }",
        # Text that is not the window's follows the browser's text size.
        ".message { margin: 16px; font-size: 1rem; }",
        # Until the drill deals, the board keeps its room, unseen and unheard,
        # and where the loading takes long enough to notice, says so there.
        "&[data-loading] { visibility: hidden; }",
        ".loading { display: none; position: absolute; top: 0; left: 0; margin: 12px; font-size: 1rem; "
        "color: var(--quiet); }",
        "&[data-loading]:not([hidden]) ~ .loading { display: block; animation: 0s linear 0.3s both loading; }",
        "@keyframes loading { from { visibility: hidden; } to { visibility: visible; } }",
        "@media (scripting: none) { &, .loading { display: none !important; } }",
        ".unseen { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); "
        "white-space: nowrap; }",
        "& input, & textarea, & button { font: inherit; color: inherit; margin: 0; "
        "box-sizing: border-box; }",
        "& input, & textarea { background: var(--box); border: 1px solid var(--border); padding: 0 2px; }",
        "& textarea { resize: none; }",
        "& button { background: var(--button); border: 1px solid var(--border); padding: 0 4px; }",
        "& button:focus-visible, & input:focus-visible, & textarea:focus-visible "
        "{ outline: 2px solid var(--focus); outline-offset: 0; }",
        # Windows' contrast themes: the system's own colours, which the
        # browser puts in; the borders and the ring stay where they are.
        "@media (forced-colors: active) {",
        "  & input, & textarea { border-color: CanvasText; }",
        "  & button { border-color: ButtonText; }",
        "  & button:focus-visible, & input:focus-visible, & textarea:focus-visible "
        "{ outline-color: Highlight; }",
        "}",
        # The first difference of the bit strings, its bit 4.5 : 1 against
        # the mark and the mark 3 : 1 against the page, in either scheme; in
        # a contrast theme, the theme's own text and ground swapped, which
        # keep the theme's contrast (its pair for selected text need not:
        # Chromium's stands at 2.9 : 1).
        "::highlight(%s) { background-color: var(--mark); color: var(--marked); text-decoration: underline; }" % MARK,
        "@media (forced-colors: active) { ::highlight(%s) { background-color: CanvasText; color: Canvas; } }"
        % MARK,
        # One digit a column, as two bit strings must be set to break
        # alike: fonts with the metrics of Arial kern between ones.
        ".digits { font-kerning: none; font-variant-numeric: tabular-nums; }",
        ".level { font-size: %dpx; }" % facts["levelPixelSize"],
        ".bits-caption { display: none; }",
        ".licenses { margin: 8px; font-size: 0.75rem; color: var(--quiet); }",
        ".licenses-page { margin: 16px; font-size: 1rem; line-height: 1.4; max-width: 50rem; }",
        ".licenses a, .licenses summary { color: var(--quiet); }",
        ".licenses pre { white-space: pre-wrap; }",
    ]


def desktop_query():
    """Where the page has the window's layout: where a mouse or a touchpad
    points and it fits; a browser with no pointer at all counts as one."""
    desktop = " and ".join(["(min-width: %dpx)" % DESKTOP_SIZE[0], "(min-height: %dpx)" % DESKTOP_SIZE[1]])
    return "%s and (pointer: fine), %s and (pointer: none)" % (desktop, desktop)


def desktop_rules(size, controls, order):
    lines = [
        "@media %s {" % desktop_query(),
        # The window's places, which the drill moves where a text outgrows
        # its own (the board's script sets them); labels take the width of
        # their text, or where the drill says, wrap at any digit. The board
        # takes the window's width and more, and its height from the drill:
        # a scroll bar coming or going leaves the room it has as it was.
        "  html { scrollbar-gutter: stable; }",
        "  & { position: relative; min-width: %dpx; height: %dpx; }" % (size["width"], size["height"]),
        "  & > * { position: absolute; }",
        "  .label { white-space: pre; }",
        "  .label.wrapped { white-space: pre-wrap; word-break: break-all; overflow-wrap: anywhere; }",
        "  .loading { margin: 8px; }",
    ]
    for name in order:
        geometry = controls[name]["geometry"]
        place = "left: %dpx; top: %dpx; height: %dpx;" % (geometry["x"], geometry["y"], geometry["height"])
        if controls[name]["cls"] == "QLabel":
            place += " line-height: %dpx;" % geometry["height"]
        else:
            place += " width: %dpx;" % geometry["width"]
        lines.append("  #%s { %s }" % (name, place))
    return lines + ["}"]


def narrow_rules(facts):
    return [
        # Everywhere else (touch screens, narrow or short windows, large
        # zoom): the rows one under another in row order under the level,
        # each row's button beside its box, every digit string wrapped in
        # full, the bit strings captioned, targets a finger can hit.
        "@media (max-width: %.2fpx), (max-height: %.2fpx), (pointer: coarse) {"
        % (DESKTOP_SIZE[0] - 0.02, DESKTOP_SIZE[1] - 0.02),
        "  & { display: grid; grid-template-columns: minmax(0, 1fr) auto; gap: 6px 8px; "
        "padding: 12px; font-size: %s; }" % rem(NARROW_FONT),
        "  & > * { grid-column: 1 / -1; min-width: 0; }",
        "  & > input { grid-column: 1; min-height: 44px; }",
        "  & > input + button { grid-column: 2; min-height: 44px; min-width: 64px; }",
        "  & > .caption, & > .bits-caption { margin-top: 10px; font-weight: bold; }",
        "  & > .bits-caption { display: block; }",
        "  & > .digits { overflow-wrap: anywhere; word-break: break-all; }",
        "  & > textarea { min-height: 88px; }",
        "  #%s { justify-self: end; min-height: 44px; min-width: 96px; margin-top: 10px; }" % facts["nextButton"],
        "  & > .level { font-size: %s; grid-row: 1; }" % rem(facts["levelPixelSize"]),
        # The way to the licences is a target like every other.
        "  .licenses { font-size: 1rem; }",
        "  .licenses a, .licenses summary { display: inline-flex; align-items: center; min-height: 44px; "
        "min-width: 44px; }",
        "}",
    ]


def wide_touch_rules(facts):
    lines = [
        # A wide touch screen: the rows two by two, as they are read.
        "@media (min-width: %dpx) and (pointer: coarse), (min-width: %dpx) and (max-height: %.2fpx) {"
        % (DESKTOP_SIZE[0], DESKTOP_SIZE[0], DESKTOP_SIZE[1] - 0.02),
        "  & { grid-template-columns: minmax(0, 1fr) auto minmax(0, 1fr) auto; column-gap: 8px; }",
    ]
    for index, row in enumerate(facts["rows"]):
        column, first = 1 + 2 * (index % 2), 2 + 3 * (index // 2)
        indent = " margin-left: 16px;" if index % 2 else ""
        lines += ["  & > #%s { grid-area: %d / %d / auto / span 2;%s }" % (row[part], first + offset, column, indent)
                  for offset, part in enumerate(("captionLabel", "exercise"))]
        if row["answer"]:
            lines += ["  & > #%s { grid-area: %d / %d;%s }" % (row["answer"], first + 2, column, indent),
                      "  & > #%s { grid-area: %d / %d; }" % (row["button"], first + 2, column + 1)]
    return lines + ["}"]


def print_rules(facts):
    return [
        # On paper, a worksheet: the level, then each row's caption and its
        # exercise in full, with room to write the answer under it.
        "@media print {",
        "  :root { %s }" % palette(LIGHT),
        "  html { scrollbar-gutter: auto; }",
        "  body { font-size: 12pt; background: #fff; color: #000; }",
        "  .licenses, .message { display: none; }",
        "  & { display: flex !important; flex-direction: column; position: static !important; width: auto !important; "
        "height: auto !important; min-width: 0 !important; padding: 0 !important; font-size: 12pt !important; }",
        "  & > * { display: none !important; }",
        "  & > .caption, & > .exercise, & > .level { display: block !important; position: static !important; "
        "width: auto !important; height: auto !important; line-height: 1.4 !important; white-space: pre-wrap !important; "
        "word-break: break-all; overflow-wrap: anywhere; margin: 0; }",
        "  & > .level { order: -1; font-size: 16pt !important; font-weight: bold; }",
        '  & > .level::before { content: "%s "; }' % facts["levelCaption"].replace('"', '\\"'),
        "  & > .caption { font-weight: bold; margin-top: 14pt; break-after: avoid; }",
        "  & > .exercise::after { content: \"\"; display: block; height: 3em; border-bottom: 1px solid; "
        "break-before: avoid; }",
        "}",
    ]


def policy(scripts=None, styles=None, inline=()):
    """The page's Content-Security-Policy: its own files and the inline
    scripts given, or, for the single file, its inline script and style by
    their hashes; WebAssembly, and nothing from anywhere else."""
    digest = lambda text: "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
    if scripts is None:
        sources = {"script-src": " ".join(["'self'", *(digest(script) for script in inline), "'wasm-unsafe-eval'"]),
                   "style-src": "'self'", "img-src": "'self' data:",
                   "connect-src": "'self'", "manifest-src": "'self'", "worker-src": "'self'"}
    else:
        sources = {"script-src": " ".join([digest(script) for script in scripts] + ["'wasm-unsafe-eval'"]),
                   "style-src": " ".join(digest(style) for style in styles)}
    directives = ["default-src 'none'"] + ["%s %s" % item for item in sources.items()]
    return "; ".join(directives + ["base-uri 'none'", "form-action 'none'"])


def page(title, body, head_extra, csp, lang="ru"):
    return "\n".join([
        "<!DOCTYPE html>",
        *("<!-- %s -->" % line for line in NOTICE),
        '<html lang="%s">' % lang,
        "<head>",
        '<meta charset="utf-8">',
        '<meta http-equiv="Content-Security-Policy" content="%s">' % csp.replace("\"", "&quot;"),
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        "<title>%s</title>" % html.escape(title),
    ] + scheme_head() + head_extra + [
        "</head>",
        "<body>",
        body,
        "</body>",
        "</html>",
        "",
    ])


def board(title, size, controls, order, row_of, label_classes, facts, ids):
    # The heading leads to the board; the board's own layout has no room for it.
    lines = ['<h1 class="unseen">%s</h1>' % html.escape(title),
             '<main id="%s" translate="no" aria-label="%s" data-desktop="%s" data-height="%d" data-loading>'
             % (ids["board"], html.escape(title, quote=True), html.escape(desktop_query(), quote=True),
                size["height"])]
    for name in order:
        # Where the page reflows, the bit strings stand under captions that
        # say what screen readers hear of them already.
        if name in bits_labels(facts):
            lines.append('<div class="bits-caption" aria-hidden="true">%s</div>'
                         % html.escape(controls[name]["accessibleName"]))
        lines.append(element(controls[name], row_of, label_classes))
    # The live region has no role: as a status bar Orca 48 drops a change
    # that comes within 0.1 s of the bit strings' own, which Firefox sends
    # beside it; a live region that is a plain section is always spoken.
    lines += ["</main>",
              '<p id="%s" class="loading" aria-hidden="true">%s</p>' % (ids["indicator"], html.escape(LOADING)),
              '<div id="%s" class="unseen" aria-live="assertive" aria-atomic="true"></div>' % ids["announcement"],
              '<p id="%s" class="message" role="alert" hidden></p>' % ids["message"],
              '<noscript><p class="message">Для работы программы нужен JavaScript.</p></noscript>']
    return "\n".join(lines)


def license_intro(archive, where):
    """What the licences say of the program and its source, in Russian and English."""
    name = html.escape(os.path.basename(archive))
    return "\n".join([
        '<p>Программа — свободная, по лицензии MIT. В ней статически собрана библиотека GMP, которая '
        "распространяется по лицензии GNU LGPL версии 3. Полный исходный код этой версии — в архиве "
        "<code>%s</code>; в SOURCES.txt сказано, как собрать программу заново, в том числе с другой GMP.</p>"
        % name,
        '<p lang="en">The program is free software under the MIT licence. It is linked statically with GMP, '
        "which is under the GNU LGPL version 3. The whole source of this version is in <code>%s</code>, "
        "in %s<code>%s</code>; SOURCES.txt tells how to build the program again, against another GMP "
        "too.</p>" % (name, where, html.escape(archive)),
    ])


def license_page(title, archive):
    """The site's page of licences: every text, and the source archive."""
    items = ['<li><a href="%s">%s</a> — %s<br><span lang="en">%s</span></li>'
             % (html.escape(name), html.escape(name), html.escape(ru), html.escape(en))
             for name, ru, en, _ in LICENSES]
    items.append('<li><a href="../%s" type="application/gzip">%s</a> — исходный код этой версии<br>'
                 '<span lang="en">the source of this version</span></li>'
                 % (html.escape(archive), html.escape(os.path.basename(archive))))
    return "\n".join([
        '<main class="licenses-page">',
        "<h1>%s: лицензии и исходный код <span lang=\"en\">(licences and source)</span></h1>" % html.escape(title),
        license_intro(archive, "the site's "),
        "<ul>", *items, "</ul>",
        "</main>",
        '<nav class="licenses-page"><a href="../">Вернуться к программе</a> · '
        '<a href="../" lang="en">Back to the drill</a></nav>',
    ])


def runtime_notices(copyright_file):
    """The paragraphs of emscripten's Debian copyright file that cover what a
    compiled page carries, with the licences they name."""
    paragraphs = open(copyright_file, encoding="utf-8").read().split("\n\n")
    fields = lambda paragraph: paragraph.split("\n", 1)[0].split(":", 1)[0]
    chosen, licences = [paragraphs[0]], set()
    for paragraph in paragraphs[1:]:
        if fields(paragraph) != "Files":
            continue
        files = re.search(r"^Files:(.*?)(?=^\S)", paragraph + "\nEnd:", re.S | re.M).group(1).split()
        if any(pattern == "*" or pattern.startswith(RUNTIME_FILES) for pattern in files):
            chosen.append(paragraph)
            named = re.search(r"^License: (.*)$", paragraph, re.M)
            if named:
                licences.update(re.split(r"\s+(?:or|and)\s+", re.sub(r"\s+with\s+.*$", "", named.group(1))))
    for paragraph in paragraphs[1:]:
        if fields(paragraph) == "License" and paragraph.split("\n", 1)[0][len("License: "):].strip() in licences:
            chosen.append(paragraph)
    return "\n\n".join(chosen) + "\n"


def write_named(out, name, content):
    """Writes content under name with its digest before the extension;
    gives the name written."""
    stem, extension = os.path.splitext(name)
    named = "%s.%s%s" % (stem, hashlib.sha256(content).hexdigest()[:16], extension)
    with open(os.path.join(out, named), "wb") as file:
        file.write(content)
    return named


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(content)


def label_classes_of(facts):
    """The class of each label the page styles: caption, digits or level."""
    classes = {name: "digits" for name in bits_labels(facts)}
    classes[facts["levelLabel"]] = "level"
    for row in facts["rows"]:
        classes[row["captionLabel"]] = "caption"
        classes[row["exercise"]] = "digits exercise"
    return classes


def write_icons(source_dir, out):
    """The icon as drawn, which browsers scale; as pictures too, for those
    that take a favicon or an app's icon only so. Gives the manifest's list."""
    svg = os.path.join(source_dir, "data", "example.number_systems.drill.svg")
    shutil.copyfile(svg, os.path.join(out, "icon.svg"))
    icons = [{"src": "icon.svg", "sizes": "any", "type": "image/svg+xml"}]
    for pixels in (32, 192, 512):
        name = "icon-%d.png" % pixels
        subprocess.run(["rsvg-convert", "-w", str(pixels), "-h", str(pixels), "-o", os.path.join(out, name), svg],
                       check=True)
        icons.append({"src": name, "sizes": "%dx%d" % (pixels, pixels), "type": "image/png"})
    return icons


def favicon_links(out):
    """The favicons, in the page itself: a browser fetches a favicon only
    after the page has loaded, and with pages left as soon as they were dealt,
    Firefox now and then reported its service worker's answer to that request
    as an error, for an icon the worker had cached."""
    links = []
    for name, kind, sizes in [("icon-32.png", "image/png", ' sizes="32x32"'), ("icon.svg", "image/svg+xml", "")]:
        with open(os.path.join(out, name), "rb") as icon:
            links.append('<link rel="icon" href="data:%s;base64,%s"%s type="%s">'
                         % (kind, base64.b64encode(icon.read()).decode(), sizes, kind))
    return links


def head_start(wasm):
    """The page's first script, before its style and its scripts: it asks
    for the WebAssembly and compiles it while they come, for app.js to take
    under the name it is given on its script. Where it cannot, app.js asks
    itself; a page from a disk asks for nothing. A failure is app.js's to
    report, which comes later, so this script takes it as handled."""
    return ("self.%s = location.protocol !== 'file:' && typeof fetch === 'function' && "
            "typeof WebAssembly === 'object' && WebAssembly.compileStreaming ? "
            "WebAssembly.compileStreaming(fetch(%s, {credentials: 'same-origin'})) : null; "
            "if (self.%s) self.%s.catch(() => {});"
            % (EARLY_MODULE, json.dumps(wasm), EARLY_MODULE, EARLY_MODULE))


def write_page(out, title, body, named, ids):
    """index.html, loading the files named by their content."""
    early = head_start(named["number-systems.wasm"])
    # A script after a style sheet waits for it; this one goes first. A
    # preload of the WebAssembly would do as much for the fetch, but WebKit
    # fetches a preloaded file again for the page's own request.
    head = ["<script>%s</script>" % early,
            '<link rel="stylesheet" href="%s">' % named["style.css"],
            '<link rel="manifest" href="manifest.webmanifest">',
            *favicon_links(out),
            '<script id="%s" src="%s" defer></script>' % (ids["loader"], named["number-systems.js"]),
            '<script src="%s" data-wasm="%s" data-module="%s" %s async></script>'
            % (named["app.js"], named["number-systems.wasm"], EARLY_MODULE, data_attributes(ids))]
    # Below the board, so that at desktop widths the window's layout stays as it is.
    footer = '<footer class="licenses"><a href="licenses/index.html">%s</a></footer>' % LICENSES_LINK
    write(os.path.join(out, "index.html"), page(title, body + "\n" + footer, head, policy(inline=[early])))


def write_licenses(out, title, source_dir, sources_file, gmp_prefix, archive_file, style_name):
    """The licences, each readable as UTF-8 whatever type a host gives it,
    their page, and the program's source, which the licences of what is
    linked in ask for. Gives the texts and the archive's place."""
    licenses = os.path.join(out, "licenses")
    notices = os.path.join(gmp_prefix, "share", "notices")
    texts = {}
    for name, _, _, where in LICENSES:
        origin = where(source_dir, sources_file, notices)
        text = (open(origin, encoding="utf-8-sig").read() if origin
                else runtime_notices("/usr/share/doc/emscripten/copyright"))
        texts[name] = text
        write(os.path.join(licenses, name), BOM + text)
    archive = "source/" + os.path.basename(archive_file)
    os.makedirs(os.path.join(out, "source"))
    shutil.copyfile(archive_file, os.path.join(out, archive))
    write(os.path.join(licenses, "index.html"),
          page(title + ": лицензии", license_page(title, archive),
               ['<link rel="stylesheet" href="../%s">' % style_name, *favicon_links(out)], policy(), lang="ru"))
    return texts, archive


def write_worker(out, source_dir, kept, named):
    """The service worker, which keeps what the page loads under a name
    that changes with any of it, each file with its digest."""
    integrity = {}
    version = hashlib.sha256()
    for name in kept:
        with open(os.path.join(out, "index.html" if name == "./" else name), "rb") as file:
            content = file.read()
        integrity[name] = "sha384-" + base64.b64encode(hashlib.sha384(content).digest()).decode()
        version.update(content)
    worker = open(os.path.join(source_dir, "web", "sw.js.in"), encoding="utf-8").read()
    worker = (worker.replace("@FILES@", json.dumps(integrity, indent=4)).replace("@NAMED@", json.dumps(named))
              .replace("@VERSION@", version.hexdigest()[:16]))
    write(os.path.join(out, "sw.js"), worker)


def write_single_file(out, title, body, css, glue, app, wasm, license_texts, archive, ids):
    """The same page with its style, scripts and WebAssembly inside, and its
    licences after it."""
    # An inline script ends at the first "</script"; the glue has none.
    for script in (glue, app):
        if "</script" in script.lower():
            sys.exit("make_site.py: a script holds </script")
    inline_css = "\n" + css
    single_head = ["<style>%s</style>" % inline_css]
    carried = "".join('<h2 lang="en">%s</h2>\n<pre>%s</pre>\n' % (html.escape(name), html.escape(text))
                      for name, text in license_texts.items())
    single_body = "\n".join([
        body,
        # Gzipped, which the browser itself inflates: a third of its size.
        '<script id="%s" type="application/gzip;base64">%s</script>'
        % (ids["embedded"], base64.b64encode(gzip.compress(wasm, 9, mtime=0)).decode()),
        "<script>%s</script>" % glue,
        "<script %s>%s</script>" % (data_attributes(ids), app),
        '<footer class="licenses"><details id="Licenses"><summary>%s</summary>\n%s\n%s</details></footer>'
        % (LICENSES_LINK, license_intro(archive, "the folder the file came from, or the site's "), carried),
    ])
    single = page(title, single_body, single_head, policy([glue, app], [inline_css]))
    write(os.path.join(out, SINGLE_FILE), single)


def main(source_dir, facts_file, glue_file, wasm_file, gmp_prefix, sources_file, archive_file, out):
    form, title, size, controls = read_layout(os.path.join(source_dir, LAYOUT))
    with open(facts_file, encoding="utf-8") as file:
        facts = json.load(file)
    ids = page_ids(form, facts)
    order = page_order(facts, controls)
    row_of = {row["answer"]: row for row in facts["rows"] if row["answer"]}
    css = stylesheet(size, controls, order, facts, ids["board"])
    body = board(title, size, controls, order, row_of, label_classes_of(facts), facts, ids)
    app = open(os.path.join(source_dir, "web", "app.js"), encoding="utf-8").read()
    glue = open(glue_file, encoding="utf-8").read()
    wasm = open(wasm_file, "rb").read()

    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    # What the page loads is named by its content, so that no cache, the
    # browser's or the host's, can pair one version's loader with another's
    # WebAssembly, or keep a file of an old version under the name a new
    # one uses.
    named = {name: write_named(out, name, content) for name, content in [
        ("style.css", css.encode()), ("app.js", app.encode()), ("number-systems.js", glue.encode()),
        ("number-systems.wasm", wasm)]}
    icons = write_icons(source_dir, out)
    manifest = {"name": title, "short_name": "Счисление", "lang": "ru", "dir": "ltr", "start_url": ".",
                "scope": ".", "display": "standalone", "background_color": LIGHT["page"], "theme_color": LIGHT["page"],
                "icons": [icons[0]] + icons[2:]}
    write(os.path.join(out, "manifest.webmanifest"), json.dumps(manifest, ensure_ascii=False, indent=1) + "\n")
    write_page(out, title, body, named, ids)
    license_texts, archive = write_licenses(out, title, source_dir, sources_file, gmp_prefix, archive_file,
                                            named["style.css"])
    # The licences are kept with the rest: their page is one link away.
    licences = ["licenses/index.html", *("licenses/" + name for name, _, _, _ in LICENSES)]
    write_worker(out, source_dir, ["./", "index.html", *named.values(), "manifest.webmanifest", "icon.svg",
                                   *licences], sorted(named.values()))
    write_single_file(out, title, body, css, glue, app, wasm, license_texts, archive, ids)
    settle(out, os.environ.get("SOURCE_DATE_EPOCH"))


def settle(out, epoch):
    """Every file 0644 and every folder 0755, whatever the builder's umask,
    so that any web server can read a copy that keeps the modes (cp -a,
    rsync -a); and, where the build gives it, the sources' time on each, so
    that a server gives two builds of the same sources the same ETags."""
    for directory, folders, files in os.walk(out, topdown=False):
        for file in files:
            path = os.path.join(directory, file)
            os.chmod(path, 0o644)
            if epoch:
                os.utime(path, (int(epoch), int(epoch)))
        os.chmod(directory, 0o755)
        if epoch:
            os.utime(directory, (int(epoch), int(epoch)))


if __name__ == "__main__":
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    main(*sys.argv[1:])
