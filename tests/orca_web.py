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

import json
import os
import shutil
import sys
import tempfile

import browsers
from atspi_window import ROWS, application, pump, to_base, xdotool
from orca_speaks import WITHIN, fail, now

actions_file, site, source, engine = sys.argv[1:5]
sys.path.insert(0, os.path.join(source, "web"))
import serve  # noqa: E402

BUTTONS = {"Edit1": "Button1", "Edit2": "Button2", "Edit3": "Button3", "Edit4": "Button4", "Edit5": "Button7",
           "Edit6": "Button8", "Edit7": "Button6", "Edit8": "Button5"}
EXERCISES = {"Edit1": "Label5", "Edit2": "Label6", "Edit3": "Label7", "Edit4": "Label8", "Edit5": "Label13",
             "Edit6": "Label14", "Edit7": "Label11", "Edit8": "Label12"}


def main():
    if not pump(30, lambda: application("orca") is not None):
        fail("Orca reaches the accessibility bus")
    server, address = serve.start(site, 0, "/drill/")
    profile = tempfile.mkdtemp()
    browser = browsers.start(engine, profile, on_screen=True, page=address)
    try:
        act(browser)
    finally:
        browser.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def act(browser):
    if not pump(10, lambda: browser.displayed("TForm1")):
        fail("the board is dealt")
    # Orca 48 turns to focus mode in a box only once it has taken in the
    # page it was handed on load; before that, digits typed jump to headings.
    pump(1)
    text = browser.text
    focused = lambda: browser.script("return document.activeElement && document.activeElement.id")
    actions = []

    def right_answer(box, offset=0):
        caption, base, answer_base = ROWS[box]
        return to_base(int(text(EXERCISES[box]), base) + offset, answer_base)

    def focus_on(name):
        if not pump(5, lambda: focused() == name):
            fail("focus reaches %s, not %s" % (name, focused()))

    def type_into(box, offset=0):
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "10", right_answer(box, offset))

    def then(what, key_or_click, expected, caption, focus):
        actions.append({"what": what, "time": now(), "expected": expected, "caption": caption})
        key_or_click()
        pump(WITHIN + 1)
        if focused() != focus:
            fail("%s: the focus stays on %s, not %s" % (what, focus, focused()))

    def check_by_return(box, offset, what=None):
        caption = ROWS[box][0]
        type_into(box, offset)
        # Orca has echoed the typing before the check.
        pump(1.5)
        mark = "None" if offset else "OK"
        then(what or "check by Return in %s" % box, lambda: xdotool("key", "Return"),
             "%s: %s" % (caption, mark), caption, box)
        if text(BUTTONS[box]) != mark:
            fail("%s: the row reads %s after %r was typed; the box holds %r" % (
                box, text(BUTTONS[box]), right_answer(box, offset),
                browser.script("return document.getElementById(arguments[0]).value", box)))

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
    then("Tab to the next answer box", lambda: xdotool("key", "Tab"), "16 - > 10, None", "16 - > 10", "Edit2")
    check_by_return("Edit2", 1, "wrong answer, Return in the box")

    place_focus("Edit3")
    type_into("Edit3")
    xdotool("key", "Tab")
    focus_on("Button3")
    pump(1.5)
    then("right answer, Space on the focused button", lambda: xdotool("key", "space"), "8 - > 10: OK", "8 - > 10",
         "Button3")

    place_focus("Edit4")
    type_into("Edit4", 1)
    pump(1.5)
    # A click gives the button the focus, as it does in every browser.
    then("wrong answer, mouse click on the button", lambda: browser.click("Button4"),
         "8 - > 16: None", "8 - > 16", "Button4")

    place_focus("Button9")
    pump(1.5)
    then("Далее with rows still None", lambda: xdotool("key", "space"), None, None, "Button9")

    for box in ["Edit2", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"]:
        place_focus(box)
        check_by_return(box, 0)
    place_focus("Button9")
    pump(1.5)
    then("Далее after a whole level", lambda: xdotool("key", "space"), "Уровень 2", None, "Button9")
    if text("Label21") != "2":
        marks = {button: text(button) for button in BUTTONS.values()}
        fail("the level reads 2, not %r; the marks: %s" % (text("Label21"), marks))

    with open(actions_file, "w") as out:
        json.dump(actions, out, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
