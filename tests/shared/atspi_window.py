# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""What the tests that play the real window over AT-SPI share: its rows, the
bus's main loop, X key events and the controls found by role and name."""

import os
import subprocess
import time
import xml.etree.ElementTree as ElementTree

import pyatspi
from gi.repository import GLib
from rows import CHECKED_ROWS, DIGITS, box_heard, button_heard, level_heard

TITLE = "Системы счисления"

# The window's tab order, as its layout gives it.
TAB_ORDER = [stop.text for stop in ElementTree.parse(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "qt", "Unit1.ui")).getroot().iter("tabstop")]
# Rows with a button, by their answer boxes in the window's tab order:
# caption, exercise base, answer base.
ROWS = {row.answer: (row.caption, row.base, row.answer_base)
        for row in sorted(CHECKED_ROWS, key=lambda row: TAB_ORDER.index(row.answer))}
BUTTON_CAPTIONS = {row.button: row.caption for row in sorted(CHECKED_ROWS, key=lambda row: row.button)}
# Qt has reported a line edit as either over the years.
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}


def pump(seconds, until=lambda: False):
    """Runs the main loop that delivers the bus's events for at most seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def find_frame():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for child in app:
            if child is not None and child.name == TITLE:
                return child
    return None


def state(accessible, wanted):
    return accessible.getState().contains(wanted)


def to_base(value, base):
    if value == 0:
        return "0"
    digits = ""
    while value:
        digits = DIGITS[value % base] + digits
        value //= base
    return digits


def controls_of(frame):
    """The window's controls by what a screen reader tells apart: role and name."""
    found = {}
    for accessible in descendants(frame):
        name = accessible.name
        role = accessible.getRole()
        if role in TEXT_ROLES:
            for box, (caption, _, _) in ROWS.items():
                if name.startswith(box_heard(caption, "")):
                    found[box] = accessible
            if name.startswith("Черновик "):
                found["Memo" + name[len("Черновик "):]] = accessible
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            for button, caption in BUTTON_CAPTIONS.items():
                if name.startswith(button_heard(caption, "")):
                    found[button] = accessible
            if name == "Далее":
                found["Button9"] = accessible
        elif role == pyatspi.ROLE_LABEL:
            if name.startswith(level_heard("")):
                found["Label21"] = accessible
            elif name == "Двоичная запись задания":
                found["Label19"] = accessible
            elif name == "Двоичная запись ответа":
                found["Label20"] = accessible
    return found


def right_answer(box, row, offset=0):
    """The answer to a row's exercise, which describes its answer box."""
    _, source, target = ROWS[row]
    return to_base(int(box.description, source) + offset, target)


def click(accessible):
    """A real mouse click in the middle of a control."""
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))
    xdotool("click", "1")
