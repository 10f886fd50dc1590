# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The rows as a learner meets them, for every test written in Python,
written out here apart from the drill's own table so that the tests notice
when that table changes. Run with the drill's facts, it fails where the two
differ.

Usage: rows.py DRILL_FACTS.json
"""

import collections
import json
import sys

# The exercise's length is in units of the level's digit count.
# The fields and their order are the drill's own table's (drill/RowTable.h).
Row = collections.namedtuple("Row", "caption_label caption exercise base length_factor answer answer_base button")

# Top to bottom; rows 5 and 6 take their buttons crosswise, and the last row
# has nothing to answer.
ROWS = [
    Row("Label1", "16 - > 8", "Label5", 16, 1, "Edit1", 8, "Button1"),
    Row("Label4", "16 - > 10", "Label6", 16, 1, "Edit2", 10, "Button2"),
    Row("Label3", "8 - > 10", "Label7", 8, 1, "Edit3", 10, "Button3"),
    Row("Label2", "8 - > 16", "Label8", 8, 1, "Edit4", 16, "Button4"),
    Row("Label9", "10 - > 16", "Label11", 10, 1, "Edit7", 16, "Button6"),
    Row("Label10", "10 - > 8", "Label12", 10, 1, "Edit8", 8, "Button5"),
    Row("Label15", "2 - > 16", "Label13", 2, 3, "Edit5", 16, "Button7"),
    Row("Label16", "2 - > 10", "Label14", 2, 3, "Edit6", 10, "Button8"),
    Row("Label17", "2 - > 8", "Label18", 2, 3, None, None, None),
]
CHECKED_ROWS = [row for row in ROWS if row.button]
DIGITS = "0123456789abcdef"


def row_of(answer):
    """The row of an answer box, by the box's name."""
    return next(row for row in CHECKED_ROWS if row.answer == answer)


# What a screen reader is told, written out apart from the drill's own words.
def button_heard(caption, mark):
    """A row button's name, and what is announced after its check: "16 - > 8: OK"."""
    return "%s: %s" % (caption, mark)


def box_heard(caption, mark):
    """An answer box's name: "16 - > 8, OK"."""
    return "%s, %s" % (caption, mark)


def level_heard(level):
    """The level's name, and what is announced after an advance: "Уровень 2"."""
    return "Уровень %s" % level


def differences(facts):
    """Where the drill's rows differ from these, one line each."""
    found = []
    if len(facts["rows"]) != len(ROWS):
        found.append("the drill has %d rows, not %d" % (len(facts["rows"]), len(ROWS)))
    for number, (expected, row) in enumerate(zip(ROWS, facts["rows"]), 1):
        drill = Row(row["captionLabel"], row["caption"], row["exercise"], row["base"], row["lengthFactor"],
                    row["answer"], row["answerBase"], row["button"])
        for field in Row._fields:
            if getattr(drill, field) != getattr(expected, field):
                found.append("row %d: the drill's %s is %r, the tests expect %r"
                             % (number, field, getattr(drill, field), getattr(expected, field)))
    if facts["digits"] != DIGITS:
        found.append("the drill's digits are %r, the tests expect %r" % (facts["digits"], DIGITS))
    heard = {"buttonHeard": button_heard(ROWS[0].caption, "OK"), "boxHeard": box_heard(ROWS[0].caption, "OK"),
             "levelHeard": level_heard(2)}
    for key, expected in heard.items():
        if facts[key] != expected:
            found.append("a screen reader is told %r by the drill (%s), the tests expect %r"
                         % (facts[key], key, expected))
    return found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as file:
        found = differences(json.load(file))
    if found:
        found.append("What the tests in Python expect is written in tests/shared/rows.py (ROWS, DIGITS and the"
                     " *_heard functions); the C++ tests' own, in oracle/Rows.h and oracle/Heard.h.")
    print("\n".join(found) or "The drill's rows are the ones the tests expect.")
    sys.exit(1 if found else 0)
