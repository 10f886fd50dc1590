# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""A learner who cannot see, with Orca running, in the window or on the page
(orca_web.py), one play for both: checks rows by Return in the answer box,
by Space on the focused row button and by a mouse click, moves to an answer
box by Tab, tries "Далее" too early and then after a whole level, and notes
the time of each key press and click. Then, from what Orca gave its speech
service to speak (speech_service.py), judges what Orca said after each of
them.

Usage: orca_speaks.py act ACTIONS.json
       orca_speaks.py judge ACTIONS.json SPOKEN.jsonl
"""

import datetime
import json
import sys
import time

import pyatspi

from atspi_window import (ROWS, TAB_ORDER, application, click, controls_of, find_frame, pump, right_answer, state,
                          xdotool)
from rows import box_heard, button_heard, level_heard, row_of

# After each key press or click the learner waits this long before going on.
SETTLE = 2.0
# A result Orca has not spoken this long after the key press or click is
# taken as never spoken. Only a bound on waiting: how soon Orca speaks is a
# figure of bench/orca_delays.py, not a verdict here.
CEILING = 10.0
# How long Orca, the window or the page may take to come up on a busy
# machine; only a bound on waiting.
UP_CEILING = 60
# At most this often: once as the notification, once more where Orca also
# reads the new name of the focused control.
AT_MOST = 2
# What Orca says after a control's name as it reads the control on focus,
# and before a notification's text where it says both at once.
ROLE_WORDS = ("push button", "button", "entry", "text")
NOTIFICATION = "notification "


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Learner:
    """Keys and clicks as a learner makes them, each noted with its time and
    what Orca should say after it. The window and the page differ only in
    how the focus, the right answer and what a box holds are found."""

    def __init__(self, focused, right_answer, held, checked=lambda box, mark: None):
        self.focused, self.right_answer, self.held, self.checked = focused, right_answer, held, checked
        self.actions = []

    def focus_on(self, name):
        if not pump(CEILING, lambda: self.focused() == name):
            fail("focus reaches %s, not %s" % (name, self.focused()))

    def type_into(self, box, offset=0):
        """Types an answer over what the box holds, again where a busy
        machine lost keys, as a learner who hears so would."""
        answer = self.right_answer(box, offset)
        for _ in range(int(CEILING / SETTLE)):
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "10", answer)
            if pump(SETTLE, lambda: self.held(box) == answer):
                return
        fail("%s holds %r, not the answer typed, %r" % (box, self.held(box), answer))

    def then(self, what, key_or_click, expected, row, focus):
        """EXPECTED is the whole utterance Orca must say, or None for
        nothing about the level; ROW, the caption and mark of the row it
        is about, or None."""
        self.actions.append({"what": what, "time": now(), "expected": expected, "row": row})
        self.last = time.monotonic()
        key_or_click()
        pump(SETTLE)
        if not pump(CEILING, lambda: self.focused() == focus):
            fail("%s: the focus stays on %s, not %s" % (what, focus, self.focused()))

    def check_by_return(self, box, offset, what=None):
        caption = ROWS[box][0]
        mark = "None" if offset else "OK"
        self.type_into(box, offset)
        # Orca has echoed the typing before the check.
        pump(1.5)
        self.then(what or "check by Return in %s" % box, lambda: xdotool("key", "Return"),
                  button_heard(caption, mark), (caption, mark), box)
        self.checked(box, mark)

    def write(self, actions_file):
        # Orca is stopped once the learner is done, and on a busy machine it
        # may still be working through what the last key changed (a whole
        # new level): it is given the ceiling to speak.
        pump(max(0.0, self.last + CEILING - time.monotonic()))
        with open(actions_file, "w") as out:
            json.dump(self.actions, out, ensure_ascii=False, indent=1)


# How far ahead in the tab order the learner goes by Tab; farther, by a
# click (a box, or the box before a button).
TABS = 4
# Where the window and the page differ in what Orca reads, and only there:
# the role it names after an answer box that takes the focus.
BOX_ROLE = {"window": "text", "page": "entry"}


def go_to(front, learner, name):
    """The focus moved to NAME as the learner moves it: by Tab where it is
    a few stops ahead, else where they would click."""
    order = front.tab_order
    focus = front.focused()
    if focus == name:
        return
    if focus in order and 0 < order.index(name) - order.index(focus) <= TABS:
        for stop in order[order.index(focus) + 1:order.index(name) + 1]:
            xdotool("key", "Tab")
            learner.focus_on(stop)
    else:
        front.place(name)
        learner.focus_on(name)
    # Orca has read the control; on the page it has turned to focus mode
    # in a box, before which digits typed would jump between headings.
    pump(1.5)


def play(front, actions_file):
    """The learner's play, the same on the window and on the page. FRONT
    gives its name, its tab order, the focused control's name, place (the
    focus where a learner would click), click, the right answer, what a box
    holds, what a check left on the row's button, and the level."""
    learner = Learner(front.focused, front.right_answer, front.held, front.checked)
    then, check_by_return = learner.then, learner.check_by_return
    space = lambda: xdotool("key", "space")  # noqa: E731

    # Orca greets the window or the page first; the learner starts once it has.
    go_to(front, learner, "Edit1")
    pump(3)
    check_by_return("Edit1", 0, "right answer, Return in the box")
    go_to(front, learner, front.tab_order[front.tab_order.index("Edit2") - 1])
    then("Tab to the next answer box", lambda: xdotool("key", "Tab"),
         box_heard(row_of("Edit2").caption, "None") + " " + BOX_ROLE[front.name], (row_of("Edit2").caption, "None"),
         "Edit2")
    check_by_return("Edit2", 1, "wrong answer, Return in the box")

    go_to(front, learner, "Edit3")
    learner.type_into("Edit3")
    go_to(front, learner, "Button3")
    then("right answer, Space on the focused button", space,
         button_heard(row_of("Edit3").caption, "OK"), (row_of("Edit3").caption, "OK"), "Button3")

    go_to(front, learner, "Edit4")
    learner.type_into("Edit4", 1)
    # A click gives the button the focus, in every toolkit and browser.
    then("wrong answer, mouse click on the button", lambda: front.click("Button4"),
         button_heard(row_of("Edit4").caption, "None"), (row_of("Edit4").caption, "None"), "Button4")

    go_to(front, learner, "Button9")
    then("Далее with rows still None", space, None, None, "Button9")
    for box in [box for box in ROWS if box not in ("Edit1", "Edit3")]:
        go_to(front, learner, box)
        check_by_return(box, 0)
    go_to(front, learner, "Button9")
    then("Далее after a whole level", space, level_heard(2), None, "Button9")
    if front.level() != "2":
        fail("the level reads 2, not %r" % front.level())
    learner.write(actions_file)


class Window:
    """The window, as its learner reaches it over AT-SPI and the X server."""

    name = "window"
    tab_order = TAB_ORDER

    def __init__(self):
        if not pump(UP_CEILING, lambda: application("orca") is not None):
            fail("Orca is not up: it never reached the accessibility bus")
        if not pump(UP_CEILING, lambda: find_frame() is not None):
            fail("the window never reached the accessibility bus")
        self.controls = controls_of(find_frame())
        if len(self.controls) < 20:
            fail("the controls are found by their names: %s" % sorted(self.controls))

    def focused(self):
        return next((name for name in self.controls if state(self.controls[name], pyatspi.STATE_FOCUSED)), None)

    def place(self, name):
        # A click would press a button: the learner clicks the box before it
        # and goes on by Tab.
        order = self.tab_order
        box = name
        while box not in ROWS and not box.startswith("Memo"):
            box = order[order.index(box) - 1]
        click(self.controls[box])
        for stop in order[order.index(box) + 1:order.index(name) + 1]:
            pump(CEILING, lambda: self.focused() == box)
            xdotool("key", "Tab")
            box = stop

    def click(self, name):
        click(self.controls[name])

    def right_answer(self, box, offset):
        return right_answer(self.controls[box], box, offset)

    def held(self, box):
        return self.controls[box].queryText().getText(0, -1)

    def checked(self, box, mark):
        pass

    def level(self):
        return self.controls["Label21"].name.rsplit(" ", 1)[-1]


def act(actions_file):
    play(Window(), actions_file)


def seconds(clock):
    hours, minutes, rest = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


def heard_as(utterance):
    """An utterance as the learner hears it: without the blanks and the
    no-break space that tell two alike results apart, the full stop, or the
    word Orca says before a notification where it says both at once."""
    text = utterance.strip(" \u00a0").rstrip(".").strip()
    if text.startswith(NOTIFICATION):
        text = text[len(NOTIFICATION):]
    return text


def heard_from(spoken, index):
    """What the learner hears as message INDEX is spoken: the message, and
    where Orca 51 speaks a control's role as a message of its own right
    after its name, the two as one."""
    said, text = spoken[index]
    heard = [heard_as(text)]
    if index + 1 < len(spoken):
        then, role = spoken[index + 1]
        if then - said < 0.1 and heard_as(role) in ROLE_WORDS:
            heard.append(heard_as(text) + " " + heard_as(role))
    return heard


def name_in(utterance):
    """A control's name in what Orca reads of it on focus: the utterance
    without the role it names after it."""
    text = heard_as(utterance)
    for role in ROLE_WORDS:
        if text.endswith(" " + role):
            return text[:-len(role) - 1]
    return text


def spoken_in(record_file):
    """Every message Orca gave the speech service, with the time it came."""
    spoken = []
    with open(record_file, encoding="utf-8") as record:
        for line in record:
            said = json.loads(line)
            if said["kind"] == "speak":
                spoken.append((seconds(said["time"]), said["text"]))
    return spoken


def judge(actions_file, record_file):
    with open(actions_file) as source:
        actions = json.load(source)
    spoken = spoken_in(record_file)
    if not spoken:
        fail("Orca gave the speech service nothing to speak")
    failures = 0
    starts = [seconds(action["time"]) for action in actions]
    for index, action in enumerate(actions):
        start = starts[index]
        following = starts[index + 1] if index + 1 < len(actions) else start + CEILING
        expected = action["expected"]
        # A late result may come after the learner's next key, but not after
        # a later action that expects the same words.
        end = min([start + CEILING] + [starts[later] for later in range(index + 1, len(actions))
                                       if actions[later]["expected"] == expected])
        before_next = [(t - start, text) for t, text in spoken if start <= t < following]
        print("%s: Orca said %s" % (action["what"], ["%.2f s: %s" % item for item in before_next] or "nothing"))
        if expected is None:
            if any(heard_as(text).startswith(level_heard("")) for _, text in before_next):
                print("FAIL: %s: a level was said" % action["what"])
                failures += 1
            continue
        heard = [spoken[index][0] - start for index in range(len(spoken))
                 if start <= spoken[index][0] < end and expected in heard_from(spoken, index)]
        if not heard or len(heard) > AT_MOST:
            print("FAIL: %s: %r must be said within %.0f s, at most %d times; it was said %d times" % (
                action["what"], expected, CEILING, AT_MOST, len(heard)))
            failures += 1
            continue
        print("delay: %s: %.2f s" % (action["what"], heard[0]))
        if not action["row"]:
            continue
        # What is said of the row last carries its new mark, by the name of
        # its button or of its box; its role may come with it, or (Orca 51)
        # as a message of its own.
        caption, mark = action["row"]
        about_row = [text for _, text in before_next if heard_as(text).startswith(caption)]
        if about_row and name_in(about_row[-1]) not in (button_heard(caption, mark), box_heard(caption, mark)):
            print("FAIL: %s: the last word on the row is %r" % (action["what"], about_row[-1]))
            failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    if sys.argv[1] == "act":
        act(sys.argv[2])
    else:
        judge(sys.argv[2], sys.argv[3])
