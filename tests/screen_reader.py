# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Reads the running window over the AT-SPI accessibility bus, as a screen
reader does, and plays two levels with the keyboard alone through real X key
events.

Usage: screen_reader.py SCREENSHOT.png
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Системы счисления"
SCREENSHOT = sys.argv[1]

# Rows with a button, in the window's tab order of their answer boxes:
# caption, exercise base, answer base.
ROWS = {
    "Edit1": ("16 - > 8", 16, 8),
    "Edit2": ("16 - > 10", 16, 10),
    "Edit3": ("8 - > 10", 8, 10),
    "Edit4": ("8 - > 16", 8, 16),
    "Edit5": ("2 - > 16", 2, 16),
    "Edit6": ("2 - > 10", 2, 10),
    "Edit7": ("10 - > 16", 10, 16),
    "Edit8": ("10 - > 8", 10, 8),
}
TAB_ORDER = ["Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Button2", "Button3", "Button4", "Button5",
             "Button6", "Edit5", "Button7", "Button8", "Edit6", "Edit7", "Edit8", "Memo1", "Memo2", "Memo3",
             "Memo4", "Button9"]
BUTTON_CAPTIONS = {"Button1": "16 - > 8", "Button2": "16 - > 10", "Button3": "8 - > 10", "Button4": "8 - > 16",
                   "Button5": "10 - > 8", "Button6": "10 - > 16", "Button7": "2 - > 16", "Button8": "2 - > 10"}
DIGITS = "0123456789abcdef"
# Qt has reported a line edit as either over the years.
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}

failures = []
name_events = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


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


def focused(frame):
    for accessible in descendants(frame):
        if state(accessible, pyatspi.STATE_FOCUSED):
            return accessible
    return None


def to_base(value, base):
    if value == 0:
        return "0"
    digits = ""
    while value:
        digits = DIGITS[value % base] + digits
        value //= base
    return digits


def on_name_changed(event):
    name_events.append((event.source, event.source.name))


def controls_of(frame):
    """The window's controls by what a screen reader tells apart: role and name."""
    found = {}
    boxes = [a for a in descendants(frame) if a.getRole() in TEXT_ROLES]
    for accessible in descendants(frame):
        name = accessible.name
        role = accessible.getRole()
        if role in TEXT_ROLES:
            for box, (caption, _, _) in ROWS.items():
                if name.startswith(caption + ", "):
                    found[box] = accessible
            if name.startswith("Черновик "):
                found["Memo" + name[len("Черновик "):]] = accessible
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            for button, caption in BUTTON_CAPTIONS.items():
                if name.startswith(caption + ": "):
                    found[button] = accessible
            if name == "Далее":
                found["Button9"] = accessible
        elif role == pyatspi.ROLE_LABEL:
            if name.startswith("Уровень "):
                found["Label21"] = accessible
            elif name == "Двоичная запись задания":
                found["Label19"] = accessible
            elif name == "Двоичная запись ответа":
                found["Label20"] = accessible
    check(len(boxes) == 12, "12 text boxes (8 answers, 4 scratch boxes), found %d" % len(boxes))
    return found


def wait_for_focus(frame, accessible, what):
    return check(pump(5, lambda: state(accessible, pyatspi.STATE_FOCUSED)), "focus reaches " + what)


def exercise_of(box):
    return box.description


def answer_row(frame, controls, box_name, right):
    caption, source, target = ROWS[box_name]
    box = controls[box_name]
    exercise = exercise_of(box)
    value = int(exercise, source) + (0 if right else 1)
    name_events.clear()
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "10", to_base(value, target))
    xdotool("key", "Return")
    mark = "OK" if right else "None"
    expected = caption + ", " + mark
    heard = pump(5, lambda: any(name == expected and source_ == box for source_, name in name_events))
    check(heard, "after Return in %s the screen reader hears %r (events: %r)"
          % (box_name, expected, [name for _, name in name_events]))
    check(box.description == exercise, box_name + " is still described by its exercise")
    button = [b for b, c in BUTTON_CAPTIONS.items() if c == caption][0]
    check(controls[button].name == caption + ": " + mark, "%s reads %r" % (button, controls[button].name))


def play_level(frame, controls, level, wrong_row):
    check(wait_for_focus(frame, controls["Edit1"], "Edit1"), "level %d starts in Edit1" % level)
    for step, control in enumerate(TAB_ORDER):
        if step > 0:
            xdotool("key", "Tab")
            wait_for_focus(frame, controls[control], control)
        if control == wrong_row:
            answer_row(frame, controls, control, right=False)
        if control in ROWS:
            answer_row(frame, controls, control, right=True)
    xdotool("key", "space")
    check(pump(5, lambda: controls["Label21"].name == "Уровень %d" % (level + 1)),
          "after Далее the level reads %d (it reads %r)" % (level + 1, controls["Label21"].name))
    for button, caption in BUTTON_CAPTIONS.items():
        check(pump(2, lambda: controls[button].name == caption + ": None"), button + " reads None again")
    xdotool("key", "Tab")


def main():
    frame = None
    pump(20, lambda: find_frame() is not None)
    frame = find_frame()
    if not check(frame is not None, "a window named %r reaches the accessibility bus" % TITLE):
        return
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the window is a frame, not a %s" % frame.getRoleName())

    controls = controls_of(frame)
    expected = set(TAB_ORDER) | {"Label19", "Label20", "Label21"}
    check(set(controls) == expected, "every control is found by its name; missing: %s"
          % sorted(expected - set(controls)))
    if failures:
        return
    for box, (caption, source, _) in ROWS.items():
        check(controls[box].name == caption + ", None", "%s is named %r" % (box, controls[box].name))
        exercise = exercise_of(controls[box])
        length = 15 if source == 2 else 5
        check(len(exercise) == length and all(c in DIGITS[:source] for c in exercise),
              "%s is described by a %d-digit exercise in base %d: %r" % (box, length, source, exercise))
    check(controls["Label21"].name == "Уровень 1", "the level reads " + controls["Label21"].name)
    check(controls["Label19"].description == "Label19", "Label19 shows its text as its tooltip")
    for accessible in descendants(frame):
        if state(accessible, pyatspi.STATE_FOCUSABLE) or accessible.getRole() == pyatspi.ROLE_LABEL:
            check(accessible.name != "", "every control has a name; a %s has none" % accessible.getRoleName())

    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    play_level(frame, controls, 1, wrong_row="Edit3")
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE],
                            capture_output=True, text=True).stdout.split()[0]
    pump(0.5)
    with open(SCREENSHOT, "wb") as png:
        xwd = subprocess.Popen(["xwd", "-silent", "-id", window], stdout=subprocess.PIPE)
        pnm = subprocess.Popen(["xwdtopnm"], stdin=xwd.stdout, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        subprocess.run(["pnmtopng"], stdin=pnm.stdout, stdout=png, stderr=subprocess.DEVNULL, check=True)
        check(xwd.wait() == 0 and pnm.wait() == 0, "a screenshot of level 2 is taken")
    check(len(controls["Edit1"].description) == 10, "level 2 deals 10 digits")
    play_level(frame, controls, 2, wrong_row="Edit6")
    check(controls["Label20"].description != "Label20", "Label20 shows the answer's bit string as its tooltip")


main()
if not failures:
    print("PASS: read over AT-SPI and played two levels with the keyboard")
sys.exit(1 if failures else 0)
