# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The web page as a learner gets it, in each browser engine (Chromium,
Firefox ESR, WebKitGTK): the engine loads the site from a server on
127.0.0.1 under a sub-path (and the single file from disk) and plays the
drill. Answers, bit strings and places are worked out here, from Python's
own integers and from Unit1.ui read anew. What an engine's driver cannot do
is reported as a skipped case with its reason.

Usage: web_page_test.py ENGINE SITE_DIR SOURCE_DIR SCREENSHOT_DIR
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

ENGINE = sys.argv[1]
SITE, SOURCE, SCREENSHOTS = (os.path.abspath(path) for path in sys.argv[2:5])
sys.path.insert(0, os.path.join(SOURCE, "web"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "shared"))
import browsers  # noqa: E402
import make_site  # noqa: E402
import serve  # noqa: E402
import site_files  # noqa: E402
from rows import CHECKED_ROWS, DIGITS, ROWS, box_heard, button_heard, level_heard, row_of  # noqa: E402
from browsers import ENTER, Unsupported  # noqa: E402

SUB_PATH = "/schools/class-5b/drill/"
# The page's own elements besides the controls, by what each is.
IDS = site_files.page_ids(SITE)
# The answers checked here run to a million digits.
sys.set_int_max_str_digits(0)

MESSAGES = {
    "no script": "Для работы программы нужен JavaScript.",
    "no WebAssembly": "Этот браузер не может запустить программу: нужен более новый браузер.",
    "missing file": "Не удалось загрузить программу. Обновите страницу.",
    "refused by policy": "Этот браузер не может запустить программу: нужен более новый браузер.",
    "broken loader": "Не удалось загрузить программу. Обновите страницу.",
    "loader of another build": "Не удалось загрузить программу. Обновите страницу.",
    "abort": "Программа остановилась из-за ошибки. Обновите страницу.",
    "opened from disk": "Эта страница открывается только с сайта. С диска откройте файл %s из этой же папки."
                        % make_site.SINGLE_FILE,
}
# Makes the drill abort at its next call out of the WebAssembly once the
# test says so, through the drill's own abort, as a failed allocation or
# a broken invariant would: every function the WebAssembly imports calls the
# imported abort first.
ABORT_ON_REQUEST = """
(() => {
    // Imports go by short names; the functions keep their own.
    const isAbort = f => typeof f === 'function' && /^_*abort(_js)?$/.test(f.name);
    const wrap = imports => {
        const modules = [...new Set(Object.values(imports))];
        const abort = modules.flatMap(functions => Object.values(functions)).find(isAbort);
        for (const functions of modules)
            for (const [name, original] of Object.entries(functions))
                if (typeof original === 'function' && original !== abort)
                    functions[name] = function (...args) {
                        if (window.abortDrill)
                            abort();
                        return original.apply(this, args);
                    };
        return imports;
    };
    const instantiate = WebAssembly.instantiate.bind(WebAssembly);
    const streaming = WebAssembly.instantiateStreaming.bind(WebAssembly);
    WebAssembly.instantiate = (source, imports) => instantiate(source, wrap(imports));
    WebAssembly.instantiateStreaming = (source, imports) => streaming(source, wrap(imports));
})();
"""


def written(value, base):
    """A number as a learner writes it in a base."""
    return {8: "%o", 10: "%d", 16: "%x"}[base] % value


# Collects what the page's policy refused, before any of the page's own script runs.
WATCH_POLICY = ("window.refusedByPolicy = [];"
                "document.addEventListener('securitypolicyviolation',"
                " e => window.refusedByPolicy.push(e.violatedDirective + ' ' + e.blockedURI));")


def layout():
    """The controls' places in Unit1.ui, as the page's generator reads them, and its size."""
    _, _, size, controls = make_site.read_layout(os.path.join(SOURCE, make_site.LAYOUT))
    return size, {name: (control["cls"], control["geometry"]) for name, control in controls.items()}


def overlap(a, b):
    return (min(a["x"] + a["width"], b["x"] + b["width"]) - max(a["x"], b["x"]) > 0.5 and
            min(a["y"] + a["height"], b["y"] + b["height"]) - max(a["y"], b["y"]) > 0.5)


class BrowserTest(unittest.TestCase):
    """One browser and one server for a test class; each test opens the page anew."""
    touch = False

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp()
        cls.server, cls.address = serve.start(SITE, 0, SUB_PATH)
        try:
            cls.browser = browsers.start(ENGINE, cls.profile, touch=cls.touch)
        except Unsupported as error:
            cls.tearDownServer()
            raise unittest.SkipTest("%s: %s" % (ENGINE, error))
        try:
            cls.browser.preload(WATCH_POLICY)
            cls.watching = True
        except Unsupported:
            cls.watching = False

    @classmethod
    def tearDownServer(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.tearDownServer()

    def unsupported(self, what, error):
        """A check the engine's driver cannot make, named in the report."""
        with self.subTest(check=what):
            self.skipTest("%s: %s" % (ENGINE, error))

    def open(self, address=None, fresh=True):
        """The page, loaded anew; unless fresh is false, as if in a new tab,
        without the board the tab kept of the page before."""
        if fresh:
            # The page keeps the board after a click's frame, and as it goes.
            self.settle()
            self.browser.script("try { sessionStorage.clear(); } catch (error) {}")
        self.browser.get(address or self.address)
        self.wait_until_dealt()

    def wait_until(self, condition, seconds=30):
        return browsers.wait_until(condition, seconds)

    def settle(self):
        """Past the frame and the task after it, where an announcement would be made."""
        self.browser.async_script(
            "const done = arguments[arguments.length - 1]; requestAnimationFrame(() => setTimeout(done));")

    def assert_announced(self, expected):
        """Screen readers are told in a task after the next frame."""
        self.wait_until(lambda: self.text(IDS["announcement"]).strip() == expected)
        self.assertEqual(self.text(IDS["announcement"]).strip(), expected)

    def wait_until_dealt(self):
        if not self.wait_until(lambda: self.browser.displayed(IDS["board"])):
            self.fail("the board is shown once dealt; the page says %r" % self.text(IDS["message"]))

    def text(self, name):
        return self.browser.text(name)

    def texts(self, *names):
        return self.browser.texts(list(names))

    def paste(self, box, value):
        self.browser.set_value(box, value)

    def enter(self, box, answer):
        """An answer typed into an emptied box, then Enter."""
        self.browser.set_value(box, "", "deleteContentBackward")
        self.browser.type(box, answer + ENTER)

    def answer_every_row(self):
        exercises = self.browser.texts([row.exercise for row in CHECKED_ROWS])
        for row, exercise in zip(CHECKED_ROWS, exercises):
            self.browser.answer(row.answer, written(int(exercise, row.base), row.answer_base), row.button)

    def assert_name(self, name, expected):
        self.assertTrue(self.browser.has_accessible_name(name, expected),
                        "%s is named %r for screen readers" % (name, expected))

    def assert_clean_console(self):
        if self.watching:
            self.assertEqual(self.browser.script("return window.refusedByPolicy"), [],
                             "the page's policy refused nothing")
        try:
            self.assertEqual(self.browser.console_errors(), [], "the console holds no error")
        except Unsupported as error:
            self.unsupported("console", error)


class DrillTest(BrowserTest):
    def test_rows_are_dealt_in_their_bases_and_lengths(self):
        self.open()
        for row in ROWS:
            with self.subTest(row=row.caption):
                text = self.text(row.exercise)
                self.assertEqual(len(text), 5 * row.length_factor)
                self.assertTrue(set(text) <= set(DIGITS[:row.base]), text)
        self.assertEqual(self.texts("Label19", "Label20", "Label21"), ["Label19", "Label20", "1"])
        self.assertEqual(self.browser.title(), "Системы счисления")
        self.assertEqual(self.browser.script("return document.querySelectorAll('[style]').length"), 0,
                         "the geometry lives in the stylesheet, as the policy wants")
        self.assert_clean_console()

    def test_every_row_checks_right_and_wrong_answers_by_enter_and_by_click(self):
        self.open()
        for _, caption, exercise, base, _, box, answer_base, button in CHECKED_ROWS:
            value = int(self.text(exercise), base)
            for how, answer, mark in [("Enter", value + 1, "None"), ("click", value + 1, "None"),
                                      ("Enter", value, "OK"), ("click", value, "OK")]:
                with self.subTest(row=caption, by=how, answer=mark):
                    if how == "Enter":
                        self.enter(box, written(answer, answer_base))
                    else:
                        self.paste(box, written(answer, answer_base))
                        self.browser.click(button)
                    self.assertEqual(self.text("Label19"), bin(value)[2:])
                    self.assertEqual(self.text("Label20"), bin(answer)[2:])
                    self.assertEqual(self.text(button), mark)
                    self.assert_announced(button_heard(caption, mark))
                    self.assert_name(button, button_heard(caption, mark))
                    self.assert_name(box, box_heard(caption, mark))
            with self.subTest(row=caption, then="a wrong answer keeps OK"):
                self.enter(box, written(value + 1, answer_base))
                self.assertEqual(self.text(button), "OK")
        self.assert_clean_console()

    def test_advance_is_refused_until_every_row_is_ok_then_deals_longer_numbers(self):
        self.open()
        self.settle()
        announced = self.text(IDS["announcement"])
        self.browser.click("Button9")
        self.assertEqual(self.text("Label21"), "1", "refused with every row None")
        self.settle()
        self.assertEqual(self.text(IDS["announcement"]), announced, "a refused advance says nothing")
        def answer(row):
            self.enter(row.answer, written(int(self.text(row.exercise), row.base), row.answer_base))
            self.assertEqual(self.text(row.button), "OK", row.caption)
        *first, last = CHECKED_ROWS
        for row in first:
            answer(row)
        self.browser.click("Button9")
        self.assertEqual(self.text("Label21"), "1", "refused with one row None")
        answer(last)
        self.browser.click("Button9")
        self.assertEqual(self.text("Label21"), "2")
        self.assert_announced(level_heard(2))
        self.assert_name("Label21", level_heard(2))
        for row in ROWS:
            with self.subTest(row=row.caption):
                self.assertEqual(len(self.text(row.exercise)), 10 * row.length_factor)
                if row.button:
                    self.assertEqual(self.text(row.button), "None")
        self.assert_clean_console()

    def test_bad_answers_never_give_ok_and_a_million_digits_are_checked(self):
        self.open()
        value = int(self.text("Label6"), 16)
        for name, answer in [("letters", "abc"), ("Cyrillic", "сто"), ("emoji", "1😀2"), ("blanks", "   "),
                             ("minus", "-%d" % value), ("plus", "+%d" % value), ("empty", "")]:
            with self.subTest(answer=name):
                self.paste("Edit2", answer)
                self.browser.click("Button2")
                self.assertEqual(self.text("Button2"), "None")
        self.assertEqual(self.browser.attribute("Edit2", "maxlength"), "2147483647")

        def check(answer):
            # How soon is a figure of bench/web_bench.py's.
            self.paste("Edit2", answer)
            self.browser.click("Button2")
            return self.text("Button2")

        # WebKit keeps no more of a text box's value than 524,288 characters
        # (2^19), whatever its maxlength says: there the longest answer is that.
        self.paste("Edit2", "7" * 10 ** 6)
        longest = self.browser.script("return document.getElementById('Edit2').value.length")
        if longest < 10 ** 6:
            self.unsupported("a million-digit answer", "a text box holds %d characters at most" % longest)
        million = "7" * longest
        self.assertEqual(check(million), "None")
        self.assertEqual(len(self.text("Label20").encode()), 8192, "a label shows its first 8 KiB")
        self.assertEqual(self.browser.attribute("Label20", "title"), self.text("Label20"))
        self.assertEqual(check("0" * (longest - 10) + str(value)), "OK", "right after the longest wrong one")
        # Python's own conversion, the slow part of this test, comes last.
        self.paste("Edit2", million)
        self.browser.click("Button2")
        self.assertEqual(self.text("Label20"), bin(int(million))[2:8194])
        self.assert_clean_console()

    def test_two_loads_deal_different_exercises(self):
        self.open()
        first = self.texts(*(row.exercise for row in ROWS))
        self.open()
        self.assertNotEqual(self.texts(*(row.exercise for row in ROWS)), first)


class LayoutTest(BrowserTest):
    def test_desktop_places_every_control_where_the_window_has_it(self):
        self.open()
        size, controls = layout()
        self.assertEqual(self.browser.script("return document.querySelectorAll('[data-control]').length"),
                         len(controls), "the page has every control of the layout, and no other")
        board = self.browser.rect(IDS["board"])
        self.assertGreaterEqual(board["width"], size["width"])
        self.assertEqual(board["height"], size["height"])
        for name, (cls, place) in controls.items():
            with self.subTest(control=name):
                rect = self.browser.rect(name)
                self.assertAlmostEqual(rect["x"] - board["x"], place["x"], delta=1)
                self.assertAlmostEqual(rect["y"] - board["y"], place["y"], delta=1)
                self.assertAlmostEqual(rect["height"], place["height"], delta=1)
                if cls == "QLabel":
                    natural = self.browser.script(
                        "const e = document.getElementById(arguments[0]); return e.scrollWidth;", name)
                    self.assertAlmostEqual(rect["width"], natural, delta=1, msg="as wide as its text")
                else:
                    self.assertAlmostEqual(rect["width"], place["width"], delta=1)
        fonts = self.browser.script(
            "return [getComputedStyle(document.getElementById('Label1')).fontFamily,"
            " getComputedStyle(document.getElementById('Label1')).fontSize,"
            " getComputedStyle(document.getElementById('Label21')).fontSize,"
            " getComputedStyle(document.getElementById('Edit1')).fontSize]")
        self.assertIn("Liberation Sans", fonts[0])
        self.assertEqual(fonts[1:], ["11px", "32px", "11px"])
        self.assertEqual(self.browser.attribute(IDS["board"], "translate"), "no")
        self.assertEqual(self.browser.script("return document.documentElement.lang"), "ru")
        self.browser.screenshot(os.path.join(SCREENSHOTS, "web-desktop-%s.png" % ENGINE))

    def test_page_order_is_row_order_without_positive_tab_indexes(self):
        self.open()
        order = self.browser.script("return [...document.querySelectorAll('[data-control]')].map(e => e.id)")
        expected = []
        for row in ROWS:
            expected += [name for name in (row.caption_label, row.exercise, row.answer, row.button) if name]
        self.assertEqual(order[:len(expected)], expected)
        self.assertEqual(self.browser.script(
            "return document.querySelectorAll('[tabindex]:not([tabindex=\"-1\"]):not([tabindex=\"0\"])').length"), 0)

    def test_screen_readers_get_the_names_and_descriptions_of_the_window(self):
        self.open()
        first, crosswise = row_of("Edit1").caption, row_of("Edit7").caption
        for name, expected in [("Edit1", box_heard(first, "None")), ("Button1", button_heard(first, "None")),
                               ("Button6", button_heard(crosswise, "None")), ("Label21", level_heard(1)),
                               ("Label19", "Двоичная запись задания"), ("Label20", "Двоичная запись ответа"),
                               ("Memo1", "Черновик 1"), ("Memo4", "Черновик 4"), ("Button9", "Далее")]:
            with self.subTest(control=name):
                self.assert_name(name, expected)
        # Orca 48 drops a change of a live region that is a status bar when
        # another change comes within 0.1 s; a plain section it always speaks.
        self.assertEqual([self.browser.attribute(IDS["announcement"], attribute)
                          for attribute in ("role", "aria-live")],
                         [None, "assertive"])
        try:
            self.browser.accessible(IDS["announcement"])
        except Unsupported as error:
            self.unsupported("descriptions and roles", error)
            return
        for row in CHECKED_ROWS:
            with self.subTest(box=row.answer):
                self.assertEqual(self.browser.accessible(row.answer)[1], self.text(row.exercise),
                                 "described by its exercise")
        self.assertEqual(self.browser.accessible(IDS["announcement"])[2], "generic", "a section, for screen readers")


# Which layout each screen gets: the window's own where a mouse or touchpad
# points and it fits, the reflowed page everywhere else.
SCREENS = [
    # (width, height, touch, layout, screenshot)
    (360, 640, True, "reflowed", "phone"),
    (640, 360, True, "reflowed", "phone-sideways"),
    (768, 1024, True, "reflowed", "tablet"),
    (1024, 768, True, "reflowed", "tablet-sideways"),
    (1280, 800, False, "window", "laptop"),
    (320, 568, True, "reflowed", "small-phone"),
    (640, 400, False, "reflowed", "narrow-window"),
]


class ScreensTest(BrowserTest):
    """Every screen, with a coarse pointer where it is a touch screen: which
    layout it gets, and on the reflowed one, every control in reach and large
    enough for a finger, and every exercise and bit string in full, at levels
    1, 7 and 8."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.touch_profile = tempfile.mkdtemp()
        try:
            cls.touch_browser = browsers.start(ENGINE, cls.touch_profile, touch=True)
            cls.no_touch = None
        except Unsupported as error:
            cls.touch_browser, cls.no_touch = None, error

    @classmethod
    def tearDownClass(cls):
        if cls.touch_browser:
            cls.touch_browser.quit()
        shutil.rmtree(cls.touch_profile, ignore_errors=True)
        super().tearDownClass()

    def check_screen(self, width, height, shot, expected):
        scroll = self.browser.script("return [document.documentElement.scrollWidth, innerWidth]")
        self.assertLessEqual(scroll[0], scroll[1], "no sideways scrolling")
        reflowed = self.browser.script("return getComputedStyle(document.getElementById(arguments[0])).display",
                                       IDS["board"]) == "grid"
        self.assertEqual("reflowed" if reflowed else "window", expected)
        if not reflowed:
            return
        _, controls = layout()
        rects = self.browser.rects(list(controls))
        sizes = self.browser.script(
            "return arguments[0].map(name => parseFloat(getComputedStyle(document.getElementById(name)).fontSize));",
            list(controls))
        for (name, (cls, _)), size in zip(controls.items(), sizes):
            rect = rects[name]
            self.assertGreater(rect["width"] * rect["height"], 0, name + " is shown")
            self.assertLessEqual(rect["x"] + rect["width"], width + 0.5, name + " fits the width")
            if cls != "QLabel":
                self.assertGreaterEqual(min(rect["width"], rect["height"]), 44, name + " takes a finger")
            self.assertGreaterEqual(size, 16, name + "'s text")
        link = self.browser.script(
            "const e = document.querySelector('.licenses a, .licenses summary'); const r = e.getBoundingClientRect();"
            " return [r.width, r.height, parseFloat(getComputedStyle(e).fontSize)];")
        self.assertGreaterEqual(min(link[:2]), 44, "the licences' link takes a finger")
        self.assertGreaterEqual(link[2], 16, "the licences' link's text")
        boxes = [row.answer for row in CHECKED_ROWS]
        keyboards = self.browser.script(
            "return arguments[0].map(name => Object.fromEntries(['inputmode', 'autocapitalize', 'autocorrect',"
            " 'spellcheck'].map(a => [a, document.getElementById(name).getAttribute(a)])));", boxes)
        for row, keyboard in zip(CHECKED_ROWS, keyboards):
            box, button = row.answer, row.button
            self.assertLess(abs(rects[box]["y"] - rects[button]["y"]), 2, button + " beside " + box)
            self.assertGreater(rects[button]["x"], rects[box]["x"] + rects[box]["width"] - 1)
            self.assertEqual(keyboard["inputmode"], "text" if row.answer_base == 16 else "numeric",
                             box + "'s keyboard")
            if row.answer_base == 16:
                for attribute, value in [("autocapitalize", "off"), ("autocorrect", "off"), ("spellcheck", "false")]:
                    self.assertEqual(keyboard[attribute], value, box)
        viewport = self.browser.script("return document.querySelector('meta[name=viewport]').content")
        self.assertNotRegex(viewport, r"user-scalable|maximum-scale", "pinch zoom is never blocked")
        digits = [row.exercise for row in ROWS] + ["Label19", "Label20"]
        wholes = self.browser.script(
            "return arguments[0].map(name => { const e = document.getElementById(name);"
            " return e.scrollWidth <= e.clientWidth + 0.5 && e.scrollHeight <= e.clientHeight + 0.5; });", digits)
        for name, whole in zip(digits, wholes):
            self.assertTrue(whole, name + " is shown in full, with no tooltip needed")
            for other in controls:
                if other != name:
                    self.assertFalse(overlap(rects[name], rects[other]), "%s is not under %s" % (name, other))
        self.browser.screenshot(os.path.join(SCREENSHOTS, "web-%s-%s-%s.png" % (ENGINE, shot, expected)))

    def test_each_screen_gets_its_layout_with_everything_in_reach_and_in_full(self):
        for width, height, touch, expected, shot in SCREENS:
            with self.subTest(screen="%dx%d" % (width, height), touch=touch):
                if touch and self.no_touch:
                    self.skipTest("%s: %s" % (ENGINE, self.no_touch))
                browser = self.touch_browser if touch else type(self).browser
                self.browser = browser
                browser.viewport(width, height)
                self.addCleanup(browser.viewport, 1024, 768)
                self.open()
                self.paste("Edit1", "7" * 2000)
                self.browser.click("Button1")
                self.check_screen(width, height, shot + "-level1", expected)
                for level in range(2, 9):
                    self.answer_every_row()
                    self.browser.click("Button9")
                    self.assertEqual(self.text("Label21"), str(level))
                    if expected == "reflowed":
                        top, bottom = self.browser.script("return [scrollY, scrollY + innerHeight]")
                        shown = self.browser.rect("Label21")
                        self.assertTrue(top <= shown["y"] and shown["y"] + shown["height"] <= bottom,
                                        "the level is in view after the advance")
                        self.assertEqual(self.browser.script("return document.activeElement.id"), "Button9",
                                         "the focus stays")
                    if level in (7, 8):
                        self.answer_every_row()
                        self.check_screen(width, height, "%s-level%d" % (shot, level), expected)
                del self.browser


# Plays the page up to a level in the page itself, as fast as it takes the
# answers: each exercise read, converted with JavaScript's own BigInt, typed
# and checked, then "Далее".
PLAY_TO = """
const [level, rows, next, levelLabel] = arguments;
const prefix = {2: '0b', 8: '0o', 10: '', 16: '0x'};
while (Number(document.getElementById(levelLabel).textContent) < level) {
    for (const [exercise, base, box, answerBase, button] of rows) {
        const value = BigInt(prefix[base] + document.getElementById(exercise).textContent);
        document.getElementById(box).value = value.toString(answerBase);
        document.getElementById(button).click();
    }
    document.getElementById(next).click();
}
"""
# Where each character of a label is drawn: the index at which each of its
# lines starts, and the marked character's left edge, if any.
LINES_AND_MARK = """
const [name, mark] = arguments;
const element = document.getElementById(name);
const text = element.firstChild;
const starts = [];
let top = null;
for (let i = 0; text && i < text.length; ++i) {
    const range = new Range();
    range.setStart(text, i);
    range.setEnd(text, i + 1);
    const rect = range.getClientRects()[0];
    if (rect && (top === null || rect.top > top + 1)) {
        starts.push(i);
        top = rect.top;
    }
}
const highlight = typeof CSS !== 'undefined' && CSS.highlights ? CSS.highlights.get(mark) : undefined;
const marked = highlight ? [...highlight].filter(range => range.startContainer === text) : [];
return {starts, marked: marked.map(range => [range.startOffset, range.getBoundingClientRect().left])};
"""


# Where each element's text is inked, for a label on one line: its digits,
# which keep clear of the foot of their box; else the element's box.
INKS = """
const context = document.createElement('canvas').getContext('2d');
return Object.fromEntries(arguments[0].map(name => {
    const e = document.getElementById(name);
    const r = e.getBoundingClientRect();
    const box = {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height};
    if (e.tagName !== 'DIV' || e.classList.contains('wrapped') || !e.textContent)
        return [name, box];
    const style = getComputedStyle(e);
    context.font = style.fontSize + ' ' + style.fontFamily;
    const m = context.measureText(e.textContent);
    const line = parseFloat(style.lineHeight) || r.height;
    const baseline = box.y + (line - m.fontBoundingBoxAscent - m.fontBoundingBoxDescent) / 2 + m.fontBoundingBoxAscent;
    return [name, {x: box.x, y: baseline - m.actualBoundingBoxAscent, width: box.width,
                   height: m.actualBoundingBoxAscent + m.actualBoundingBoxDescent}];
}));
"""


def covers(a, b):
    """Whether one box lies over another. The layout's last scratch box takes
    the bit strings' first column of pixels, which no letter inks."""
    return (min(a["x"] + a["width"], b["x"] + b["width"]) - max(a["x"], b["x"]) > 1 and
            min(a["y"] + a["height"], b["y"] + b["height"]) - max(a["y"], b["y"]) > 1)


def first_difference(a, b):
    return next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), None if len(a) == len(b) else min(len(a), len(b)))


class ReadableTest(BrowserTest):
    """Every exercise, both bit strings and the level in full, at every level,
    in the window's layout: inside the page's width, under no other control;
    the bit strings break alike and are marked where they first differ."""
    LEVELS = (1, 2, 5, 6, 8, 20, 200)
    CHECKS = ("as dealt", "Edit1 one too many", "Edit6 right", "Edit7 with a Cyrillic c")

    def check(self, what):
        if what == "as dealt":
            return
        row = row_of(what.split()[0])
        value = int(self.text(row.exercise), row.base)
        typed = written(value + (1 if what.endswith("too many") else 0), row.answer_base)
        if what.endswith("Cyrillic c"):
            # The key of a Latin "c" under the Russian layout.
            typed = typed[:len(typed) // 2] + "\u0441" + typed[len(typed) // 2 + 1:]
        self.browser.answer(row.answer, typed, row.button)

    def test_every_text_is_shown_whole_at_every_level(self):
        for width, height in ((1280, 800), make_site.DESKTOP_SIZE):
            self.browser.viewport(width, height)
            self.addCleanup(self.browser.viewport, 1024, 768)
            for level in self.LEVELS:
                for what in self.CHECKS:
                    with self.subTest(screen="%dx%d" % (width, height), level=level, checked=what):
                        self.open()
                        self.browser.script(PLAY_TO, level, [[r.exercise, r.base, r.answer, r.answer_base, r.button]
                                                             for r in CHECKED_ROWS], "Button9", "Label21")
                        self.assertEqual(self.text("Label21"), str(level))
                        self.check(what)
                        try:
                            self.check_readable(what)
                        except AssertionError:
                            self.browser.screenshot(os.path.join(
                                SCREENSHOTS, "web-%s-readable-%dx%d-level%d-%s.png"
                                % (ENGINE, width, height, level, what.replace(" ", "-"))))
                            raise

    def check_readable(self, what):
        _, controls = layout()
        rects = self.browser.rects(list(controls))
        inks = self.browser.script(INKS, list(controls))
        shown = self.browser.script("return document.documentElement.clientWidth")
        growing = [row.exercise for row in ROWS] + ["Label19", "Label20", "Label21"]
        whole = self.browser.script(
            "return arguments[0].map(name => { const e = document.getElementById(name);"
            " return [e.scrollWidth, e.clientWidth, e.scrollHeight, e.clientHeight]; });", growing)
        for name, (scroll_width, client_width, scroll_height, client_height) in zip(growing, whole):
            rect = rects[name]
            self.assertGreaterEqual(rect["x"], 0, name)
            self.assertLessEqual(rect["x"] + rect["width"], shown + 0.5,
                                 "%s ends at x %.1f in a page %d wide" % (name, rect["x"] + rect["width"], shown))
            self.assertLessEqual(scroll_width, client_width + 1, name + " is cut at its right")
            self.assertLessEqual(scroll_height, client_height + 1, name + " is cut below")
            for other in controls:
                if other != name:
                    self.assertFalse(covers(inks[name], inks[other]), "%s lies over %s" % (other, name))
        exercise, answer = (self.browser.script(LINES_AND_MARK, name, make_site.MARK) for name in ("Label19", "Label20"))
        self.assertAlmostEqual(rects["Label19"]["x"], rects["Label20"]["x"], delta=0.5)
        common = min(len(exercise["starts"]), len(answer["starts"]))
        self.assertEqual(exercise["starts"][:common], answer["starts"][:common], "the bit strings break alike")
        bits = self.texts("Label19", "Label20")
        differ = None if what == "as dealt" else first_difference(*bits)
        marked = [[at for at, _ in found["marked"]] for found in (exercise, answer)]
        self.assertEqual(marked, [[differ] if differ is not None and differ < len(text) else []
                                  for text in bits], "the first difference is marked")
        if all(found["marked"] for found in (exercise, answer)):
            self.assertAlmostEqual(exercise["marked"][0][1], answer["marked"][0][1], delta=0.5,
                                   msg="the marked bit of one stands above that of the other")


class PrintTest(BrowserTest):
    def test_a_printout_is_a_worksheet_of_every_exercise_in_full(self):
        self.open()
        self.browser.script(PLAY_TO, 20, [[r.exercise, r.base, r.answer, r.answer_base, r.button]
                                          for r in CHECKED_ROWS], "Button9", "Label21")
        try:
            self.browser.printing(True)
        except Unsupported as error:
            self.skipTest("%s: %s" % (ENGINE, error))
        self.addCleanup(self.browser.printing, False)
        _, controls = layout()
        shown = self.browser.script(
            "return arguments[0].filter(name => document.getElementById(name).getClientRects().length > 0);",
            list(controls))
        # The level, then each row's caption and exercise, in row order.
        order = ["Label21"] + [name for row in ROWS for name in (row.caption_label, row.exercise)]
        self.assertEqual(sorted(shown), sorted(order), "only the level, the captions and the exercises")
        self.assertEqual(self.browser.script(
            "return getComputedStyle(document.getElementById('Label21'), '::before').content"), '"Уровень "')
        rects = self.browser.rects(shown)
        page = self.browser.script("return document.documentElement.clientWidth")
        tops = [rects[name]["y"] for name in order]
        self.assertEqual(tops, sorted(tops), "the level heads the sheet, and the rows follow in their order")
        whole = self.browser.script(
            "return arguments[0].map(name => { const e = document.getElementById(name);"
            " return e.scrollWidth <= e.clientWidth + 1 && e.getBoundingClientRect().right <= arguments[1] + 0.5; });",
            [row.exercise for row in ROWS], page)
        self.assertEqual(whole, [True] * len(ROWS), "every exercise in full, inside the page")
        room = self.browser.script(
            "return arguments[0].map(name => parseFloat(getComputedStyle(document.getElementById(name), '::after')"
            ".height));", [row.exercise for row in ROWS])
        for row, height in zip(ROWS, room):
            self.assertGreaterEqual(height, 24, "room to write %s's answer" % row.caption)
        self.browser.screenshot(os.path.join(SCREENSHOTS, "web-%s-printed.png" % ENGINE))


class LoadingTest(BrowserTest):
    def test_the_webassembly_is_asked_for_once_and_compiled_from_the_pages_first_script(self):
        self.open()
        asked = self.browser.script("return performance.getEntriesByType('resource')"
                                    ".filter(entry => entry.name.endsWith('.wasm')).map(entry => entry.initiatorType)")
        self.assertEqual(asked, ["fetch"], "the page asks for its WebAssembly once")
        compiled = self.browser.async_script(
            "const done = arguments[arguments.length - 1];"
            "Promise.resolve(self[arguments[0]]).then(module => done(String(module)), error => done(String(error)));",
            IDS["module"])
        self.assertEqual(compiled, "[object WebAssembly.Module]", "what the page's first script compiled")
        self.assert_clean_console()

    def test_a_host_that_sends_the_webassembly_under_another_type_still_deals(self):
        class Untyped(serve.Handler):
            extensions_map = dict(serve.Handler.extensions_map, **{".wasm": "application/octet-stream"})
        server, address = serve.start(SITE, 0, SUB_PATH, handler=Untyped)
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.open(address)
        row = ROWS[0]
        self.assertGreater(int(self.text(row.exercise), row.base), 0, "an exercise dealt in its base")
        self.assert_clean_console()


class OfflineTest(BrowserTest):
    def test_after_one_visit_the_page_opens_with_the_server_stopped(self):
        self.open()
        scope = self.browser.async_script(
            "const done = arguments[0];"
            "navigator.serviceWorker.ready.then(r => done(r.scope), e => done('failed: ' + e));")
        self.assertEqual(scope, self.address)
        first = self.text("Label5")
        self.server.shutdown()
        self.server.server_close()
        self.open()
        self.assertNotEqual(self.text("Label5"), first, "a new drill, dealt offline")
        self.enter("Edit1", written(int(self.text("Label5"), 16), 8))
        self.assertEqual(self.text("Button1"), "OK")
        self.browser.script("document.querySelector('footer a').click()")
        self.assertTrue(self.wait_until(lambda: self.browser.script(
            "return location.pathname.endsWith('/licenses/index.html') && document.readyState === 'complete' &&"
            " !!document.querySelector('main h1')")), "the licences, offline")
        texts = self.browser.async_script(
            "const done = arguments[0];"
            "Promise.all([...document.querySelectorAll('li a[href$=\".txt\"]')].map(a => fetch(a.href)"
            ".then(r => [a.getAttribute('href'), r.status], e => [a.getAttribute('href'), String(e)])))"
            ".then(done);")
        self.assertTrue(texts, "the licences page lists its texts")
        self.assertEqual([status for _, status in texts], [200] * len(texts), texts)
        type(self).server, _ = serve.start(SITE, 0, SUB_PATH)


# What the page's colours must give in every scheme (WCAG 2.2 AA): text
# 4.5 : 1 against its background; a box's and a button's border and the focus
# ring 3 : 1 against what is around them.
TEXT_CONTRAST, EDGE_CONTRAST = 4.5, 3.0
# The first background behind an element that is not transparent.
BEHIND = """const behind = e => { for (; e; e = e.parentElement) { const c = getComputedStyle(e).backgroundColor;
    if (!/^rgba\\(.*, 0\\)$|^transparent$/.test(c)) return c; } return 'rgb(255, 255, 255)'; };"""
# Each control's colours as the engine computes them; a background that is
# transparent is the first one behind it. The focus ring is read as the
# keyboard shows it.
COLOURS = BEHIND + """
return arguments[0].map(name => {
    const e = document.getElementById(name);
    const style = getComputedStyle(e);
    const found = {name: name, tag: e.tagName, text: style.color, background: behind(e),
                   around: behind(e.parentElement), border: style.borderTopColor,
                   borderWidth: parseFloat(style.borderTopWidth), borderStyle: style.borderTopStyle};
    if (['INPUT', 'TEXTAREA', 'BUTTON'].includes(e.tagName)) {
        e.focus({focusVisible: true});
        const focused = getComputedStyle(e);
        Object.assign(found, {ring: focused.outlineColor, ringWidth: parseFloat(focused.outlineWidth),
                              ringStyle: focused.outlineStyle, focusVisible: e.matches(':focus-visible'),
                              windowFocused: document.hasFocus()});
        e.blur();
    }
    return found;
});
"""


def luminance(colour):
    """The relative luminance of a computed colour, "rgb(r, g, b)"."""
    channels = [float(part) / 255 for part in colour[colour.index("(") + 1:colour.index(")")].split(",")[:3]]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(one, other):
    lighter, darker = sorted((luminance(one), luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class ColoursTest(unittest.TestCase):
    """The light scheme, the dark one and Windows' forced colours, at a phone's
    size and a desktop's: every text, border and focus ring against what is
    behind it, measured in the engine, and a screenshot of each."""

    @classmethod
    def setUpClass(cls):
        cls.server, cls.address = serve.start(SITE, 0, SUB_PATH)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def test_every_scheme_keeps_text_borders_and_focus_in_contrast(self):
        _, controls = layout()
        for scheme in ("light", "dark", "forced"):
            profile = tempfile.mkdtemp()
            try:
                browser = browsers.start(ENGINE, profile, scheme=scheme)
            except Unsupported as error:
                with self.subTest(scheme=scheme):
                    self.skipTest("%s: %s" % (ENGINE, error))
                continue
            try:
                for width, height, size in [(360, 640, "phone"), (1280, 800, "desktop")]:
                    with self.subTest(scheme=scheme, size=size):
                        browser.viewport(width, height)
                        browser.get(self.address)
                        deadline = time.monotonic() + 30
                        while not browser.displayed(IDS["board"]) and time.monotonic() < deadline:
                            time.sleep(0.05)
                        self.assertTrue(browser.script("return matchMedia(arguments[0]).matches", {
                            "light": "(prefers-color-scheme: light) and (forced-colors: none)",
                            "dark": "(prefers-color-scheme: dark)", "forced": "(forced-colors: active)"}[scheme]),
                            "the engine asks the page for the %s scheme" % scheme)
                        measured = browser.script(COLOURS, list(controls) + [IDS["message"]])
                        page = luminance(measured[0]["around"])
                        self.assertTrue(page < 0.05 if scheme == "dark" else scheme == "forced" or page > 0.5,
                                        "the page is %s: %s" % (scheme, measured[0]["around"]))
                        self.check_colours(measured)
                        links = browser.script("return [...document.querySelectorAll('a')].map(a => "
                                               "[getComputedStyle(a).color, getComputedStyle(a.parentElement)"
                                               ".backgroundColor, getComputedStyle(document.body).backgroundColor])")
                        for colour, _, page in links:
                            self.assertGreaterEqual(contrast(colour, page), TEXT_CONTRAST, "the licences' link")
                        text, mark, page = browser.script(MARK_COLOURS, make_site.MARK)
                        self.assertGreaterEqual(contrast(text, mark), TEXT_CONTRAST,
                                                "the first difference's bit %s on %s" % (text, mark))
                        self.assertGreaterEqual(contrast(mark, page), EDGE_CONTRAST,
                                                "the first difference's mark %s by the page %s" % (mark, page))
                        browser.screenshot(os.path.join(SCREENSHOTS, "web-%s-%s-%s.png" % (ENGINE, scheme, size)))
                with self.subTest(scheme=scheme, page="licences"):
                    browser.get(self.address + "licenses/index.html")
                    text, page, link = browser.script(
                        BEHIND + "const colour = e => getComputedStyle(e).color;"
                        "return [colour(document.body), behind(document.body), colour(document.querySelector('a'))];")
                    self.assertGreaterEqual(contrast(text, page), TEXT_CONTRAST, "the licences' text")
                    self.assertGreaterEqual(contrast(link, page), TEXT_CONTRAST, "the licences' links")
            finally:
                browser.quit()
                shutil.rmtree(profile, ignore_errors=True)

    def check_colours(self, measured):
        rings = all(control.get("windowFocused", True) for control in measured)
        if not rings:
            with self.subTest(check="focus ring"):
                self.skipTest("%s: its headless window never has the focus, so it draws no focus ring" % ENGINE)
        for control in measured:
            name = control["name"]
            self.assertGreaterEqual(contrast(control["text"], control["background"]), TEXT_CONTRAST,
                                    "%s's text %s on %s" % (name, control["text"], control["background"]))
            if control["tag"] not in ("INPUT", "TEXTAREA", "BUTTON"):
                continue
            self.assertTrue(control["borderWidth"] >= 1 and control["borderStyle"] != "none", name + " has a border")
            self.assertGreaterEqual(contrast(control["border"], control["around"]), EDGE_CONTRAST,
                                    "%s's border %s by %s" % (name, control["border"], control["around"]))
            if not rings:
                continue
            self.assertTrue(control["focusVisible"] and control["ringStyle"] != "none" and control["ringWidth"] >= 2,
                            "%s shows where the focus is: %s" % (name, control))
            self.assertGreaterEqual(contrast(control["ring"], control["around"]), EDGE_CONTRAST,
                                    "%s's focus ring %s by %s" % (name, control["ring"], control["around"]))


# The colours the page's stylesheet gives a mark of this name where it
# applies now, on an element of the page's own, and the page's behind it.
MARK_COLOURS = """
const selector = '::highlight(' + arguments[0] + ')';
const probe = document.createElement('div');
probe.textContent = '1';
probe.style.forcedColorAdjust = 'none';
const take = rules => {
    for (const rule of rules) {
        if (rule.selectorText !== undefined) {
            if (rule.selectorText.includes(selector))
                for (const property of rule.style)
                    probe.style.setProperty(property, rule.style.getPropertyValue(property));
        } else if (rule.cssRules && (!rule.media || matchMedia(rule.media.mediaText).matches)) {
            take(rule.cssRules);
        }
    }
};
for (const sheet of document.styleSheets)
    take(sheet.cssRules);
document.body.append(probe);
const style = getComputedStyle(probe);
const colours = [style.color, style.backgroundColor, getComputedStyle(document.body).backgroundColor];
probe.remove();
return colours;
"""

# Every control's text as the page shows it, a box's value for a box.
BOARD = ("return arguments[0].map(name => { const e = document.getElementById(name);"
         " return 'value' in e && e.tagName !== 'BUTTON' ? e.value : e.textContent; });")
# The one item the page keeps in its tab's storage.
KEPT = "Object.keys(sessionStorage)[0]"


class RestoreTest(BrowserTest):
    """One tab, one board: a reload, or a tab the browser dropped and brought
    back, finds the learner where they were; a new tab starts anew; a board
    kept in any form the drill could not have made starts anew too."""

    def board(self):
        _, controls = layout()
        return dict(zip(controls, self.browser.script(BOARD, list(controls))))

    def reload(self):
        # The same address again, in the same tab, as a reload or a tab
        # brought back loads it.
        self.open(fresh=False)

    def test_a_reload_gives_back_the_board_as_it_was(self):
        def check(self):
            self.enter("Edit2", written(int(self.text("Label6"), 16), 10))
            self.enter("Edit3", "12")

        def advance(self):
            self.answer_every_row()
            self.browser.click("Button9")
            self.paste("Edit5", "0" * 70000)
            self.browser.click("Button7")

        def type_an_answer(self):
            self.browser.type("Edit4", "1f")

        def type_in_a_scratch_box(self):
            self.browser.type("Memo3", "черновик 😀 1010")

        for name, play in [("check", check), ("advance", advance), ("typing an answer", type_an_answer),
                           ("typing in a scratch box", type_in_a_scratch_box)]:
            with self.subTest(after=name):
                self.open()
                play(self)
                before = self.board()
                self.reload()
                self.assertEqual(self.board(), before)
                level = before["Label21"]
                self.assert_name("Label21", level_heard(level))
                for row in CHECKED_ROWS:
                    self.assert_name(row.answer, box_heard(row.caption, before[row.button]))
                self.assertEqual(self.browser.attribute("Label20", "title"), before["Label20"])
                self.assertNotIn(self.browser.script("return document.activeElement.id"),
                                 [row.answer for row in CHECKED_ROWS], "the focus goes where a fresh load puts it")
                self.assert_clean_console()

    def test_a_check_is_kept_though_the_page_goes_before_its_next_frame(self):
        # The page keeps the board after a click once the result is shown,
        # or as it goes: a reload in the same task as the click leaves it
        # no frame between them.
        self.open()
        self.paste("Edit2", written(int(self.text("Label6"), 16), 10))
        self.browser.script("window.leftByThisVisit = true;"
                            " document.getElementById('Button2').click(); location.reload();")
        self.assertTrue(self.wait_until(lambda: self.browser.script(
            "const board = document.getElementById(arguments[0]);"
            " return !window.leftByThisVisit && !board.hidden && !('loading' in board.dataset)", IDS["board"])),
            "the page comes back")
        self.assertEqual(self.text("Button2"), "OK", "the check came back with it")
        self.assertEqual(self.text("Label19"), self.text("Label20"))

    def test_every_address_of_the_page_and_the_way_back_from_the_licences_keep_one_board(self):
        self.open(self.address + "index.html")
        self.enter("Edit2", written(int(self.text("Label6"), 16), 10))
        for address in ["", "index.html", "?from=school#top", "licences' way back"]:
            with self.subTest(address=address):
                before = self.board()
                if address == "licences' way back":
                    self.browser.get(self.address + "licenses/index.html")
                    back = self.browser.script("return document.querySelector('a[href=\"../\"]').href")
                    self.open(back, fresh=False)
                else:
                    self.open(self.address + address, fresh=False)
                self.assertEqual(self.board(), before)
        with self.subTest("the Back button from the licences"):
            self.paste("Memo2", "заметка")
            self.paste("Edit4", "1f")
            before = self.board()
            self.browser.script("window.beforeTheLicences = true")
            self.browser.get(self.address + "licenses/index.html")
            self.browser.back()
            self.wait_until(lambda: self.browser.script("return location.pathname.endsWith('/index.html') && "
                                                        "document.readyState === 'complete'"))
            self.wait_until_dealt()
            # What WebKit empties as it keeps the page comes back just after.
            self.wait_until(lambda: self.board() == before)
            self.assertEqual(self.board(), before, "the board as it was, every box as typed")
            print("\n%s: the page came back from the back-forward cache: %s"
                  % (ENGINE, self.browser.script("return window.beforeTheLicences === true")), file=sys.stderr)
            self.reload()
            self.assertEqual(self.board(), before, "and so it is kept")
        with self.subTest("a board played on elsewhere is the one that comes back"):
            self.answer_every_row()
            self.browser.click("Button9")
            self.open(self.address + "index.html", fresh=False)
            self.assertEqual(self.text("Label21"), "2")
            self.open(self.address, fresh=False)
            self.assertEqual(self.text("Label21"), "2")
        self.assert_clean_console()

    def test_a_full_tab_never_costs_the_level_the_exercises_or_the_marks(self):
        # Made in the page: a driver carries millions of characters slowly.
        fill = (browsers.ELEMENT + "e.value = arguments[1].repeat(arguments[2]);"
                "e.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));")
        typed = browsers.ELEMENT + "return [e.value.length, e.value === arguments[1].repeat(e.value.length)];"
        self.open()
        self.answer_every_row()
        self.browser.click("Button9")
        self.enter("Edit2", written(int(self.text("Label6"), 16), 10))
        # The tab has room for about 5,200,000 characters in every engine.
        for name, box, character, count, button, whole in [
                ("a 3,000,000-digit answer checked", "Edit3", "7", 3000000, "Button3", True),
                ("a 6,000,000-character note besides", "Memo2", "x", 6000000, None, False)]:
            with self.subTest(name):
                self.browser.script(fill, box, character, count)
                # WebKit's answer boxes hold 524,288 characters at most.
                held, _ = self.browser.script(typed, box, character)
                if button:
                    self.browser.click(button)
                before = self.board()
                self.reload()
                after = self.board()
                length, same = self.browser.script(typed, box, character)
                self.assertTrue(same and 0 < length <= held, "%s kept as far as it fits: %d of %d characters"
                                % (box, length, held))
                self.assertEqual(length == held, whole, "%s kept whole: %d of %d" % (box, length, held))
                before.pop(box)
                after.pop(box)
                self.assertEqual(after, before, "the level, exercises, marks and the rest as they were")
        self.assert_clean_console()

    def test_a_fresh_deal_shows_nothing_the_browser_remembered_of_the_boxes(self):
        self.open()
        self.paste("Memo1", "заметка")
        self.paste("Edit1", "17")
        # A board the drill does not take: the reload deals anew.
        self.browser.script("sessionStorage.setItem(%s, '{}')" % KEPT)
        self.browser.reload()
        self.wait_until_dealt()
        boxes = [row.answer for row in CHECKED_ROWS] + ["Memo%d" % n for n in range(1, 5)]
        self.assertEqual({box: value for box, value in self.board().items() if box in boxes},
                         {box: "" for box in boxes})

    def test_new_tab_starts_a_new_drill(self):
        # Last of its class: the new tab has none of the scripts the test
        # runs before the page's own.
        self.open()
        self.answer_every_row()
        self.browser.click("Button9")
        self.browser.new_tab_closing_this()
        self.open()
        self.assertEqual(self.text("Label21"), "1")
        self.assertEqual([self.text(row.button) for row in CHECKED_ROWS], ["None"] * len(CHECKED_ROWS))

    def test_a_board_the_drill_could_not_have_made_starts_a_new_drill(self):
        self.open()
        self.answer_every_row()
        self.browser.click("Button9")
        self.browser.type("Memo1", "1")
        self.assertEqual(self.browser.script("return sessionStorage.length"), 1, "the page keeps one item")
        kept = self.browser.script("return sessionStorage.getItem(%s)" % KEPT)
        form = kept[:kept.index("\n")]
        self.assertTrue(kept.startswith(form + "\nlevel 1\n2\n"), "a board of level 2: %r" % kept[:40])
        second = "exercise 2 10\n%s\n" % self.text("Label6")
        for name, spoilt in [
            ("a later page's", kept.replace(form, form[:-1] + chr(ord(form[-1]) + 1), 1)),
            ("a level out of range", kept.replace("\nlevel 1\n2\n", "\nlevel 2\n-2\n", 1)),
            ("an exercise outside its base", kept.replace(second, "exercise 2 10\nxyz0123456\n")),
            ("an exercise of the wrong length", kept.replace(second, "exercise 2 9\n%s\n" % self.text("Label6")[1:])),
            ("a mark neither 0 nor 1", kept.replace("mark 1 1\n0", "mark 1 4\nNone")),
            ("a missing part", kept[:kept.index("memo 4 ")]),
            # A lone surrogate, which has no UTF-8 form, made in the page:
            # drivers send their scripts' arguments as UTF-8.
            ("text that is not UTF-8", kept.replace("memo 1 1\n1", "memo 1 1\n\u0001")),
            ("nothing like a board", "{}")]:
            with self.subTest(kept=name):
                self.assertNotEqual(spoilt, kept)
                self.browser.script("sessionStorage.setItem(%s, arguments[0].replace('\\u0001',"
                                    " String.fromCharCode(0xD800)))" % KEPT, spoilt)
                self.reload()
                self.assertEqual(self.text("Label21"), "1", "a fresh level-1 deal")
                self.assertEqual(self.browser.script("return document.getElementById('Memo1').value"), "")
                self.assertTrue(self.browser.script("return sessionStorage.getItem(%s)" % KEPT).startswith(
                    form + "\nlevel 1\n1\n"), "what was kept is dropped")
                self.assert_clean_console()

    def test_a_board_kept_by_the_version_before_comes_back(self):
        """A tab that the version before kept, in its own form and by its
        control names, is dealt on where it was after the update."""
        self.open()
        value = 0x11111
        exercises = {row.exercise: "1" * (5 * row.length_factor) for row in ROWS}
        exercises["Label5"] = "0001f"
        bits = format(value, "b")
        parts = [(row.exercise, exercises[row.exercise]) for row in ROWS]
        parts += [("Label19", bits), ("Label21", "1")]
        parts += [(row.button, "OK" if row.button == "Button2" else "None") for row in CHECKED_ROWS]
        parts += [(row.answer, str(value) if row.answer == "Edit2" else "") for row in CHECKED_ROWS]
        parts += [(memo, "заметка" if memo == "Memo4" else "") for memo in ("Memo1", "Memo2", "Memo3", "Memo4")]
        kept = "number-systems board 2\n5\n" + "".join(
            "%s %d\n%s\n" % (name, len(text.encode()), text) for name, text in parts) + "Label20 =Edit2\n"
        self.browser.script("sessionStorage.setItem(%s, arguments[0])" % KEPT, kept)
        self.reload()
        self.assertEqual(self.texts("Label5", "Label6", "Label19", "Label20", "Label21", "Button1", "Button2"),
                         ["0001f", "11111", bits, bits, "1", "None", "OK"])
        self.assertEqual(self.browser.script("return [document.getElementById('Edit2').value,"
                                             " document.getElementById('Memo4').value]"), [str(value), "заметка"])
        self.enter("Edit1", "37")
        self.assertEqual(self.text("Button1"), "OK", "and plays on")
        self.assertTrue(self.browser.script("return sessionStorage.getItem(%s)" % KEPT).startswith(
            "number-systems board 3\n"), "kept on in today's form")
        self.assert_clean_console()


class SingleFileTest(BrowserTest):
    def test_single_file_runs_from_disk_and_asks_for_nothing(self):
        self.open("file://" + os.path.join(SITE, "number-systems.html"))
        value = int(self.text("Label5"), 16)
        self.enter("Edit1", written(value, 8))
        self.assertEqual(self.text("Button1"), "OK")
        self.assertEqual(self.text("Label19"), bin(value)[2:])
        requests = self.browser.script("return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual(requests, [], "the single file fetches nothing")
        self.assert_clean_console()


class FailureTest(BrowserTest):
    """What the page says instead of a dead board."""

    def page_text(self):
        """What the page shows, but for the link to its licences below it."""
        return self.browser.script(
            "return [...document.body.children].filter(e => e.tagName !== 'FOOTER' && e.getClientRects().length &&"
            " e.getBoundingClientRect().width * e.getBoundingClientRect().height > 1)"
            ".map(e => e.innerText).join('').trim()")

    def message(self):
        self.assertTrue(self.wait_until(lambda: self.browser.displayed(IDS["message"])), "a message is shown")
        self.assertFalse(self.browser.displayed(IDS["board"]), "no dead board")
        return self.page_text()

    def broken_site(self, change):
        """A copy of the site, changed, on a server of its own."""
        broken = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, broken)
        shutil.copytree(SITE, broken, dirs_exist_ok=True)
        change(broken)
        server, address = serve.start(broken, 0, SUB_PATH)
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return address

    def hooked_site(self, script):
        """The site with a script of the test's run before the page's own."""
        def hook(site):
            with open(os.path.join(site, "hook.js"), "w", encoding="utf-8") as out:
                out.write(script)
            page = os.path.join(site, "index.html")
            with open(page, encoding="utf-8") as original:
                text = original.read()
            with open(page, "w", encoding="utf-8") as out:
                out.write(text.replace("</title>", '</title>\n<script src="hook.js"></script>', 1))
        return self.broken_site(hook)

    def test_a_missing_file_is_said_in_russian(self):
        self.browser.get(self.broken_site(lambda site: os.remove(os.path.join(site, site_files.named(site, "number-systems.wasm")))))
        self.assertEqual(self.message(), MESSAGES["missing file"])

    def test_a_policy_that_refuses_webassembly_is_said_in_russian(self):
        def refuse(site):
            page = os.path.join(site, "index.html")
            with open(page, encoding="utf-8") as original:
                text = original.read()
            with open(page, "w", encoding="utf-8") as out:
                out.write(text.replace(" 'wasm-unsafe-eval'", ""))
        self.browser.get(self.broken_site(refuse))
        self.assertEqual(self.message(), MESSAGES["refused by policy"])

    def test_a_loader_whose_start_fails_is_said_in_russian(self):
        def break_loader(site):
            with open(os.path.join(site, site_files.named(site, "number-systems.js")), "w", encoding="utf-8") as out:
                out.write("var NumberSystems = () => Promise.reject(new Error('broken'));\n")
        self.browser.get(self.broken_site(break_loader))
        self.assertEqual(self.message(), MESSAGES["broken loader"])

    def test_a_loader_that_lacks_an_entry_of_the_page_is_said_in_russian(self):
        # As one of another version would, left in a cache.
        def drop_an_entry(site):
            with open(os.path.join(site, site_files.named(site, "number-systems.js")), "a", encoding="utf-8") as out:
                out.write("NumberSystems = (made => options => made(options).then(drill => {\n"
                          "    delete drill._Reshow;\n    return drill;\n}))(NumberSystems);\n")
        self.browser.get(self.broken_site(drop_an_entry))
        self.assertEqual(self.message(), MESSAGES["loader of another build"])

    def test_a_drill_that_aborts_is_said_in_russian(self):
        self.open(self.hooked_site(ABORT_ON_REQUEST))
        self.browser.script("window.abortDrill = true")
        self.browser.click("Button1")
        self.assertEqual(self.message(), MESSAGES["abort"])

    def test_a_browser_without_webassembly_is_told_so(self):
        self.browser.get(self.hooked_site("delete window.WebAssembly;"))
        self.assertEqual(self.message(), MESSAGES["no WebAssembly"])

    def test_the_sites_page_opened_from_disk_names_the_file_that_runs_there(self):
        self.browser.get("file://" + os.path.join(SITE, "index.html"))
        self.assertEqual(self.message(), MESSAGES["opened from disk"])

    def test_a_browser_without_script_is_told_so(self):
        try:
            self.browser.disable_script(True)
        except Unsupported as error:
            self.skipTest("%s: %s" % (ENGINE, error))
        self.addCleanup(self.browser.disable_script, False)
        self.browser.get(self.address)
        self.assertEqual(self.page_text(), MESSAGES["no script"])


class TextSizeTest(BrowserTest):
    """A browser whose own text size is 24 px rather than 16."""

    # Each kind of text, by what it is on the page.
    KINDS = {"caption": ".caption", "exercise": ".exercise", "level": ".level", "box": "input",
             "button": "button", "licences link": "footer a"}

    def sizes(self, browser, width, height):
        browser.viewport(width, height)
        browser.get(self.address)
        self.assertTrue(self.wait_until(lambda: browser.displayed(IDS["board"])))
        return dict(zip(self.KINDS, browser.script(
            "return arguments[0].map(s => parseFloat(getComputedStyle(document.querySelector(s)).fontSize))",
            list(self.KINDS.values()))))

    def test_the_reflowed_page_follows_the_browsers_text_size_and_the_windows_layout_keeps_its_own(self):
        profile = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        try:
            large = browsers.start(ENGINE, profile, text_size=24)
        except Unsupported as error:
            self.skipTest("%s: %s" % (ENGINE, error))
        self.addCleanup(large.quit)
        for layout, viewport, grows in [("reflowed", (400, 800), set(self.KINDS)),
                                        ("the window's", (1024, 768), {"licences link"})]:
            with self.subTest(layout=layout):
                usual, larger = self.sizes(self.browser, *viewport), self.sizes(large, *viewport)
                self.assertEqual({kind: larger[kind] / usual[kind] for kind in self.KINDS},
                                 {kind: 1.5 if kind in grows else 1 for kind in self.KINDS})
        self.browser.viewport(1024, 768)


class LicensesTest(unittest.TestCase):
    """The licence texts, served by Python's plain http.server, which gives a
    text file no character set and a folder no page."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp()
        cls.server, cls.address = serve.start(SITE, handler=serve.Plain)
        cls.browser = browsers.start(ENGINE, cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def first_line(self, name):
        """A text's first line, as a browser shows it: words with their blanks folded."""
        with open(os.path.join(SITE, name), encoding="utf-8-sig") as text:
            return " ".join(text.readline().split())

    def shown_first_line(self):
        return " ".join(self.browser.body_text().split("\n")[0].split())

    def test_every_page_names_its_icon_and_style_in_the_site(self):
        # Else a browser asks the host's root for /favicon.ico.
        for page in ("", "licenses/index.html"):
            with self.subTest(page=page or "index.html"):
                self.browser.get(self.address + page)
                found = self.browser.async_script(
                    "const done = arguments[arguments.length - 1];"
                    "const links = [...document.querySelectorAll('link[rel=icon], link[rel=stylesheet]')];"
                    "Promise.all(links.map(l => l.href.startsWith('data:image/') ? [l.rel, true, l.href]"
                    " : fetch(l.href).then(r => [l.rel, r.ok, l.href])))"
                    ".then(done, e => done(String(e)));")
                # The favicons are in the page itself, the style in the site.
                self.assertEqual(sorted({rel for rel, ok, href in found if ok and (
                    href.startswith(self.address) or href.startswith("data:image/"))}), ["icon", "stylesheet"])
                self.assertTrue(all(ok for _, ok, _ in found), found)

    def test_the_page_links_its_licences_and_each_text_opens_as_written(self):
        self.browser.get(self.address)
        board, link = self.browser.script(
            "const r = e => e.getBoundingClientRect().toJSON();"
            "return [r(document.getElementById(arguments[0])), r(document.querySelector('footer a'))]", IDS["board"])
        self.assertLessEqual(board["bottom"], link["top"], "the link stands below the board")
        self.browser.script("document.querySelector('footer a').click()")
        self.assertTrue(BrowserTest.wait_until(self, lambda: self.browser.current_url().endswith(
            "/licenses/index.html")))
        self.assertEqual(self.browser.script("return document.documentElement.lang"), "ru")
        links = self.browser.script("return [...document.querySelectorAll('li a')].map(a => a.href)")
        listed = {os.path.relpath(os.path.join(folder, name), os.path.join(SITE, "licenses"))
                  for folder, _, names in os.walk(os.path.join(SITE, "licenses")) for name in names}
        self.assertEqual({link[len(self.address + "licenses/"):] for link in links if "/licenses/" in link},
                         listed - {"index.html"}, "every text is listed")
        for address in links:
            name = address[len(self.address):]
            with self.subTest(link=name):
                self.assertEqual(self.browser.async_script(
                    "fetch(arguments[0]).then(r => arguments[1](r.status), e => arguments[1](String(e)))",
                    address), 200)
                if name.endswith(".txt"):
                    self.browser.get(address)
                    self.assertEqual(self.shown_first_line(), self.first_line(name))
        self.assertEqual(self.first_line("licenses/SOURCES.txt")[:17], "Системы счисления")

    def test_each_page_has_a_heading_and_its_licences_lie_in_landmarks(self):
        title = make_site.read_layout(os.path.join(SOURCE, make_site.LAYOUT))[1]
        self.browser.get(self.address)
        self.assertTrue(BrowserTest.wait_until(self, lambda: self.browser.displayed(IDS["board"])))
        heading = self.browser.script("return [...document.querySelectorAll('h1')].map(h => "
                                      "[h.textContent, h.getBoundingClientRect().width * h.getBoundingClientRect().height])")
        self.assertEqual(len(heading), 1, "one heading of level 1")
        self.assertEqual(heading[0][0], title)
        self.assertLessEqual(heading[0][1], 1, "the heading leaves the window's layout as it is")
        self.browser.get(self.address + "licenses/index.html")
        outside = self.browser.script(
            "const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
            "const found = [];"
            "for (let node = walker.nextNode(); node; node = walker.nextNode())"
            "  if (node.textContent.trim() && !node.parentElement.closest('main, nav, header, footer, aside'))"
            "    found.push(node.textContent.trim());"
            "return [found, [...document.querySelectorAll('main h1')].length];")
        self.assertEqual(outside, [[], 1], "every text of the licences in a landmark, the heading in the main one")

    def test_the_single_file_carries_the_same_texts(self):
        self.browser.get("file://" + os.path.join(SITE, "number-systems.html"))
        self.browser.script("document.querySelector('#Licenses').open = true")
        headings, shown = self.browser.script(
            "return [[...document.querySelectorAll('#Licenses h2')].map(h => h.innerText),"
            " [...document.querySelectorAll('#Licenses pre')].map(p => p.innerText.split('\\n')[0])]")
        self.assertEqual([" ".join(line.split()) for line in shown],
                         [self.first_line(os.path.join("licenses", name)) for name in headings])
        self.assertIn("SOURCES.txt", headings)


if __name__ == "__main__":
    os.makedirs(SCREENSHOTS, exist_ok=True)
    browsers.test_main(ENGINE)
