# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""A learner who cannot see, with Orca running, on the web page in a
browser engine (Chromium or Firefox ESR): checks rows by Return in the
answer box, by Space on the focused row button and by a mouse click, moves
to an answer box with Tab, tries "Далее" too early and then after a whole
level, and notes the time of each key press and click for orca_speaks.py to
judge. Keys go through the X
server, as a learner's do; the browser's driver only reads the page, starts
it and clicks.

Usage: orca_web.py ACTIONS.json SITE_DIR SOURCE_DIR ENGINE
"""

import os
import shutil
import sys
import tempfile

import browsers
import pyatspi

actions_file, site, source, engine = sys.argv[1:5]
sys.path.insert(0, os.path.join(source, "web"))
sys.path.insert(0, os.path.join(source, "tests", "shared"))
import serve  # noqa: E402
from atspi_window import ROWS, application, descendants, pump, to_base, xdotool  # noqa: E402
from orca_speaks import UP_CEILING, fail, play  # noqa: E402
from rows import CHECKED_ROWS  # noqa: E402

BUTTONS = {row.answer: row.button for row in CHECKED_ROWS}
EXERCISES = {row.answer: row.exercise for row in CHECKED_ROWS}


def main():
    if not pump(UP_CEILING, lambda: application("orca") is not None):
        fail("Orca is not up: it never reached the accessibility bus")
    server, address = serve.start(site, 0, "/drill/")
    profile = tempfile.mkdtemp()
    browser = browsers.start(engine, profile, on_screen=True, page=address)
    try:
        play(Page(browser), actions_file)
    finally:
        browser.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def live_region_roles():
    """The roles the engine gives screen readers for the page's live region:
    Orca 48 drops a change of a live region that comes close after another
    change, unless the region is a plain section."""
    roles = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name == "orca":
            continue
        for accessible in descendants(app):
            if "live:assertive" in accessible.getAttributes():
                roles.append(accessible.getRoleName())
    return roles


class Page:
    """The page in a browser engine, as its learner reaches it: keys through
    the X server; the driver only reads the page, places the focus where a
    learner would click, and clicks."""

    name = "page"

    def __init__(self, browser):
        self.browser = browser
        board = browser.script("return document.querySelector('script[data-board]').dataset.board")
        if not pump(UP_CEILING, lambda: browser.displayed(board)):
            fail("the board is dealt")
        roles = live_region_roles()
        if roles != ["section"]:
            fail("the page has one live region, a section, not %s" % roles)
        self.tab_order = browser.script(
            "return Array.from(document.getElementById(arguments[0]).querySelectorAll('input, textarea, button'),"
            " element => element.id)", board)
        # Orca 48 turns to focus mode in a box only once it has taken in the
        # page it was handed on load.
        pump(1)
        xdotool("search", "--sync", "--onlyvisible", "--class", browser.window_class, "windowactivate", "--sync")

    def focused(self):
        return self.browser.script("return document.activeElement && document.activeElement.id")

    def place(self, name):
        self.browser.script("document.getElementById(arguments[0]).focus()", name)

    def click(self, name):
        self.browser.click(name)

    def right_answer(self, box, offset=0):
        caption, base, answer_base = ROWS[box]
        return to_base(int(self.browser.text(EXERCISES[box]), base) + offset, answer_base)

    def held(self, box):
        return self.browser.script("return document.getElementById(arguments[0]).value", box)

    def checked(self, box, mark):
        if self.browser.text(BUTTONS[box]) != mark:
            fail("%s: the row reads %s; the box holds %r" % (box, self.browser.text(BUTTONS[box]), self.held(box)))

    def level(self):
        return self.browser.text("Label21")


if __name__ == "__main__":
    main()
