# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Reads the running window over the AT-SPI accessibility bus, as a screen
reader does, and plays two levels with the keyboard alone through real X key
events.

Usage: screen_reader.py SCREENSHOT.png
"""

import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "shared"))
from atspi_window import (BUTTON_CAPTIONS, DIGITS, ROWS, TAB_ORDER, TEXT_ROLES, TITLE, controls_of,  # noqa: E402
                          descendants, find_frame, pump, right_answer, state, xdotool)
from rows import box_heard, button_heard, level_heard  # noqa: E402

SCREENSHOT = sys.argv[1]
# Only bounds on waiting, reached when what is waited for never comes: a
# notification or a focus change, and the window on the bus at start.
CEILING = 30
UP_CEILING = 60

failures = []
notifications = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def focused(frame):
    for accessible in descendants(frame):
        if state(accessible, pyatspi.STATE_FOCUSED):
            return accessible
    return None


def on_showing(event):
    if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
        notifications.append(event.source.name)


def counted_controls(frame):
    boxes = [a for a in descendants(frame) if a.getRole() in TEXT_ROLES]
    check(len(boxes) == 12, "12 text boxes (8 answers, 4 scratch boxes), found %d" % len(boxes))
    return controls_of(frame)


def wait_for_focus(frame, accessible, what):
    return check(pump(CEILING, lambda: state(accessible, pyatspi.STATE_FOCUSED)), "focus reaches " + what)


def exercise_of(box):
    return box.description


def answer_row(frame, controls, box_name, right):
    caption = ROWS[box_name][0]
    box = controls[box_name]
    exercise = exercise_of(box)
    notifications.clear()
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "10", right_answer(box, box_name, 0 if right else 1))
    xdotool("key", "Return")
    mark = "OK" if right else "None"
    expected = button_heard(caption, mark)
    heard = pump(CEILING, lambda: expected in notifications)
    check(heard, "after Return in %s the screen reader is notified %r (notifications: %r)"
          % (box_name, expected, notifications))
    check(box.name == box_heard(caption, mark), "%s is named %r" % (box_name, box.name))
    check(box.description == exercise, box_name + " is still described by its exercise")
    button = [b for b, c in BUTTON_CAPTIONS.items() if c == caption][0]
    check(controls[button].name == button_heard(caption, mark), "%s reads %r" % (button, controls[button].name))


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
    notifications.clear()
    xdotool("key", "space")
    check(pump(CEILING, lambda: controls["Label21"].name == level_heard(level + 1)),
          "after Далее the level reads %d (it reads %r)" % (level + 1, controls["Label21"].name))
    check(pump(CEILING, lambda: level_heard(level + 1) in notifications),
          "after Далее the screen reader is notified of level %d (notifications: %r)" % (level + 1, notifications))
    for button, caption in BUTTON_CAPTIONS.items():
        check(pump(CEILING, lambda: controls[button].name == button_heard(caption, "None")), button + " reads None again")
    xdotool("key", "Tab")


def main():
    frame = None
    pump(UP_CEILING, lambda: find_frame() is not None)
    frame = find_frame()
    if not check(frame is not None, "a window named %r reaches the accessibility bus" % TITLE):
        return
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the window is a frame, not a %s" % frame.getRoleName())

    controls = counted_controls(frame)
    expected = set(TAB_ORDER) | {"Label19", "Label20", "Label21"}
    check(set(controls) == expected, "every control is found by its name; missing: %s"
          % sorted(expected - set(controls)))
    if failures:
        return
    for box, (caption, source, _) in ROWS.items():
        check(controls[box].name == box_heard(caption, "None"), "%s is named %r" % (box, controls[box].name))
        exercise = exercise_of(controls[box])
        length = 15 if source == 2 else 5
        check(len(exercise) == length and all(c in DIGITS[:source] for c in exercise),
              "%s is described by a %d-digit exercise in base %d: %r" % (box, length, source, exercise))
    check(controls["Label21"].name == level_heard(1), "the level reads " + controls["Label21"].name)
    check(controls["Label19"].description == "Label19", "Label19 shows its text as its tooltip")
    for accessible in descendants(frame):
        if state(accessible, pyatspi.STATE_FOCUSABLE) or accessible.getRole() == pyatspi.ROLE_LABEL:
            check(accessible.name != "", "every control has a name; a %s has none" % accessible.getRoleName())

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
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
