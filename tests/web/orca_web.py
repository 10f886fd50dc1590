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
from orca_speaks import UP_CEILING, Learner, fail  # noqa: E402
from rows import CHECKED_ROWS, box_heard, button_heard, level_heard, row_of  # noqa: E402

BUTTONS = {row.answer: row.button for row in CHECKED_ROWS}
EXERCISES = {row.answer: row.exercise for row in CHECKED_ROWS}


def main():
    if not pump(UP_CEILING, lambda: application("orca") is not None):
        fail("Orca is not up: it never reached the accessibility bus")
    server, address = serve.start(site, 0, "/drill/")
    profile = tempfile.mkdtemp()
    browser = browsers.start(engine, profile, on_screen=True, page=address)
    try:
        act(browser)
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


def act(browser):
    if not pump(UP_CEILING, lambda: browser.displayed("TForm1")):
        fail("the board is dealt")
    roles = live_region_roles()
    if roles != ["section"]:
        fail("the page has one live region, a section, not %s" % roles)
    # Orca 48 turns to focus mode in a box only once it has taken in the
    # page it was handed on load; before that, digits typed jump to headings.
    pump(1)
    text = browser.text
    focused = lambda: browser.script("return document.activeElement && document.activeElement.id")

    def right_answer(box, offset=0):
        caption, base, answer_base = ROWS[box]
        return to_base(int(text(EXERCISES[box]), base) + offset, answer_base)

    def checked(box, mark):
        if text(BUTTONS[box]) != mark:
            fail("%s: the row reads %s; the box holds %r" % (
                box, text(BUTTONS[box]), browser.script("return document.getElementById(arguments[0]).value", box)))

    learner = Learner(focused, right_answer,
                      lambda box: browser.script("return document.getElementById(arguments[0]).value", box), checked)
    focus_on, type_into, then, check_by_return = (learner.focus_on, learner.type_into, learner.then,
                                                  learner.check_by_return)

    def place_focus(name):
        # Where a learner would click; the page itself never moves the focus.
        browser.script("document.getElementById(arguments[0]).focus()", name)
        focus_on(name)
        # Orca reads a page in browse mode, where digits jump between
        # headings; in a box it turns to focus mode, and keys reach the box
        # only once it has.
        pump(1.5)

    # Orca greets the page first; the learner starts once it has.
    xdotool("search", "--sync", "--onlyvisible", "--class", browser.window_class, "windowactivate", "--sync")
    place_focus("Edit1")
    pump(3)
    check_by_return("Edit1", 0, "right answer, Return in the box")
    xdotool("key", "Tab")
    focus_on("Button1")
    pump(1.5)
    then("Tab to the next answer box", lambda: xdotool("key", "Tab"), box_heard(row_of("Edit2").caption, "None") + " entry",
         row_of("Edit2").caption, "Edit2")
    check_by_return("Edit2", 1, "wrong answer, Return in the box")

    place_focus("Edit3")
    type_into("Edit3")
    xdotool("key", "Tab")
    focus_on("Button3")
    pump(1.5)
    then("right answer, Space on the focused button", lambda: xdotool("key", "space"),
         button_heard(row_of("Edit3").caption, "OK"), row_of("Edit3").caption, "Button3")

    place_focus("Edit4")
    type_into("Edit4", 1)
    pump(1.5)
    # A click gives the button the focus, as it does in every browser.
    then("wrong answer, mouse click on the button", lambda: browser.click("Button4"),
         button_heard(row_of("Edit4").caption, "None"), row_of("Edit4").caption, "Button4")

    place_focus("Button9")
    pump(1.5)
    then("Далее with rows still None", lambda: xdotool("key", "space"), None, None, "Button9")

    for box in [box for box in ROWS if box not in ("Edit1", "Edit3")]:
        place_focus(box)
        check_by_return(box, 0)
    place_focus("Button9")
    pump(1.5)
    then("Далее after a whole level", lambda: xdotool("key", "space"), level_heard(2), None, "Button9")
    if text("Label21") != "2":
        marks = {button: text(button) for button in BUTTONS.values()}
        fail("the level reads 2, not %r; the marks: %s" % (text("Label21"), marks))
    learner.write(actions_file)


if __name__ == "__main__":
    main()
