# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The web page as a learner gets it: Debian's Chromium, driven by Selenium,
loads the site from a server on 127.0.0.1 under a sub-path (and the single
file from disk) and plays the drill. Answers, bit strings and places are
worked out here, from Python's own integers and from Unit1.ui read anew.

Usage: web_page_test.py SITE_DIR SOURCE_DIR SCREENSHOT_DIR
"""

import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ElementTree

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, SOURCE, SCREENSHOTS = (os.path.abspath(path) for path in sys.argv[1:4])
sys.path.insert(0, os.path.join(SOURCE, "web"))
import chromium  # noqa: E402
import serve  # noqa: E402

SUB_PATH = "/schools/class-5b/drill/"
# The answers checked here run to a million digits.
sys.set_int_max_str_digits(0)

# Row by row: caption, exercise label, its base and length in units of the
# level's digit count, answer box, the answer's base, row button.
ROWS = [
    ("16 - > 8", "Label5", 16, 1, "Edit1", 8, "Button1"),
    ("16 - > 10", "Label6", 16, 1, "Edit2", 10, "Button2"),
    ("8 - > 10", "Label7", 8, 1, "Edit3", 10, "Button3"),
    ("8 - > 16", "Label8", 8, 1, "Edit4", 16, "Button4"),
    ("10 - > 16", "Label11", 10, 1, "Edit7", 16, "Button6"),
    ("10 - > 8", "Label12", 10, 1, "Edit8", 8, "Button5"),
    ("2 - > 16", "Label13", 2, 3, "Edit5", 16, "Button7"),
    ("2 - > 10", "Label14", 2, 3, "Edit6", 10, "Button8"),
    ("2 - > 8", "Label18", 2, 3, None, None, None),
]
DIGITS = "0123456789abcdef"
MESSAGES = {
    "no script": "Для работы программы нужен JavaScript.",
    "no WebAssembly": "Этот браузер не может запустить программу: нужен более новый браузер.",
    "missing file": "Не удалось загрузить программу. Обновите страницу.",
    "refused by policy": "Этот браузер не может запустить программу: нужен более новый браузер.",
    "broken loader": "Не удалось загрузить программу. Обновите страницу.",
    "abort": "Программа остановилась из-за ошибки. Обновите страницу.",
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


def bits(text, base):
    return bin(int(text, base))[2:]


# Collects what the page's policy refused, before any of the page's own script runs.
WATCH_POLICY = ("window.refusedByPolicy = [];"
                "document.addEventListener('securitypolicyviolation',"
                " e => window.refusedByPolicy.push(e.violatedDirective + ' ' + e.blockedURI));")


def start_browser(profile):
    driver = chromium.start(profile, "--window-size=1024,768", "--lang=ru")
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY})
    return driver


class Browser(unittest.TestCase):
    """One browser and one server for a test class; each test opens the page anew."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp()
        cls.server, cls.address = serve.start(SITE, 0, SUB_PATH)
        cls.driver = start_browser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def open(self, address=None):
        self.driver.get(address or self.address)
        self.wait_until_dealt()

    def wait_until_dealt(self):
        try:
            WebDriverWait(self.driver, 10).until(lambda d: d.find_element(By.ID, "TForm1").is_displayed())
        except TimeoutException:
            message = self.driver.find_element(By.ID, "Message").text
            self.fail("the board is shown once dealt; the page says %r" % message)

    def text(self, name):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", name)

    def texts(self, *names):
        return [self.text(name) for name in names]

    def by_id(self, name):
        return self.driver.find_element(By.ID, name)

    def paste(self, box, value):
        """Puts a text into a box the way a paste does: whole, at once."""
        self.driver.execute_script(
            "const box = document.getElementById(arguments[0]); box.value = arguments[1];"
            "box.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));", box, value)

    def accessible(self, name):
        """Chromium's own name and description of an element, as screen readers get them."""
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})
        node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                                 "selector": "#" + name})
        tree = self.driver.execute_cdp_cmd("Accessibility.getPartialAXTree",
                                           {"nodeId": node["nodeId"], "fetchRelatives": False})
        ax = [n for n in tree["nodes"] if not n.get("ignored")][0]
        value = lambda key: ax.get(key, {}).get("value", "")
        return value("name"), value("description"), value("role")

    def assert_clean_console(self):
        refused = self.driver.execute_script("return window.refusedByPolicy")
        self.assertEqual(refused, [], "the page's policy refused nothing")
        errors = [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [], "the console holds no error")


class DrillTest(Browser):
    def test_rows_are_dealt_in_their_bases_and_lengths(self):
        self.open()
        for caption, exercise, base, factor, _, _, _ in ROWS:
            with self.subTest(row=caption):
                text = self.text(exercise)
                self.assertEqual(len(text), 5 * factor)
                self.assertTrue(set(text) <= set(DIGITS[:base]), text)
        self.assertEqual(self.texts("Label19", "Label20", "Label21"), ["Label19", "Label20", "1"])
        self.assertEqual(self.driver.title, "Системы счисления")
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('[style]').length"), 0,
                         "the geometry lives in the stylesheet, as the policy wants")
        self.assert_clean_console()

    def test_every_row_checks_right_and_wrong_answers_by_enter_and_by_click(self):
        self.open()
        for caption, exercise, base, _, box, answer_base, button in ROWS[:8]:
            value = int(self.text(exercise), base)
            for how, answer, mark in [("Enter", value + 1, "None"), ("click", value + 1, "None"),
                                      ("Enter", value, "OK"), ("click", value, "OK")]:
                with self.subTest(row=caption, by=how, answer=mark):
                    self.by_id(box).clear()
                    self.by_id(box).send_keys(written(answer, answer_base))
                    if how == "Enter":
                        self.by_id(box).send_keys(Keys.ENTER)
                    else:
                        self.by_id(button).click()
                    self.assertEqual(self.text("Label19"), bin(value)[2:])
                    self.assertEqual(self.text("Label20"), bin(answer)[2:])
                    self.assertEqual(self.text(button), mark)
                    self.assertEqual(self.text("Announcement").strip(), "%s: %s" % (caption, mark))
                    self.assertEqual(self.accessible(button)[0], "%s: %s" % (caption, mark))
                    self.assertEqual(self.accessible(box)[0], "%s, %s" % (caption, mark))
            with self.subTest(row=caption, then="a wrong answer keeps OK"):
                self.by_id(box).clear()
                self.by_id(box).send_keys(written(value + 1, answer_base), Keys.ENTER)
                self.assertEqual(self.text(button), "OK")
        self.assert_clean_console()

    def test_advance_is_refused_until_every_row_is_ok_then_deals_longer_numbers(self):
        self.open()
        announced = self.text("Announcement")
        self.by_id("Button9").click()
        self.assertEqual(self.text("Label21"), "1", "refused with every row None")
        self.assertEqual(self.text("Announcement"), announced, "a refused advance says nothing")
        for index, (caption, exercise, base, _, box, answer_base, button) in enumerate(ROWS[:8]):
            self.by_id(box).send_keys(written(int(self.text(exercise), base), answer_base), Keys.ENTER)
            self.assertEqual(self.text(button), "OK", caption)
            if index == 6:
                self.by_id("Button9").click()
                self.assertEqual(self.text("Label21"), "1", "refused with one row None")
        self.by_id("Button9").click()
        self.assertEqual(self.text("Label21"), "2")
        self.assertEqual(self.text("Announcement").strip(), "Уровень 2")
        self.assertEqual(self.accessible("Label21")[0], "Уровень 2")
        for caption, exercise, base, factor, _, _, button in ROWS:
            with self.subTest(row=caption):
                self.assertEqual(len(self.text(exercise)), 10 * factor)
                if button:
                    self.assertEqual(self.text(button), "None")
        self.assert_clean_console()

    def test_bad_answers_never_give_ok_and_a_million_digits_are_checked_in_time(self):
        self.open()
        value = int(self.text("Label6"), 16)
        for name, answer in [("letters", "abc"), ("Cyrillic", "сто"), ("emoji", "1😀2"), ("blanks", "   "),
                             ("minus", "-%d" % value), ("plus", "+%d" % value), ("empty", "")]:
            with self.subTest(answer=name):
                self.paste("Edit2", answer)
                self.by_id("Button2").click()
                self.assertEqual(self.text("Button2"), "None")
        self.assertEqual(self.by_id("Edit2").get_dom_attribute("maxlength"), "2147483647")
        def timed_check(answer):
            self.paste("Edit2", answer)
            started = time.monotonic()
            self.by_id("Button2").click()
            mark = self.text("Button2")
            self.assertLess(time.monotonic() - started, 2.0, "a pasted million-digit answer is checked within 2 s")
            return mark

        million = "7" * 10 ** 6
        self.assertEqual(timed_check(million), "None")
        self.assertEqual(len(self.text("Label20").encode()), 8192, "a label shows its first 8 KiB")
        self.assertEqual(self.by_id("Label20").get_attribute("title"), self.text("Label20"))
        self.assertEqual(timed_check("0" * (10 ** 6 - 10) + str(value)), "OK", "right after the longest wrong one")
        # Python's own conversion, the slow part of this test, comes last.
        self.paste("Edit2", million)
        self.by_id("Button2").click()
        self.assertEqual(self.text("Label20"), bin(int(million))[2:8194])
        self.assert_clean_console()

    def test_two_loads_deal_different_exercises(self):
        self.open()
        first = self.texts(*(row[1] for row in ROWS))
        self.open()
        self.assertNotEqual(self.texts(*(row[1] for row in ROWS)), first)


def layout():
    """The controls' places in Unit1.ui, and its size."""
    form = ElementTree.parse(os.path.join(SOURCE, "Unit1.ui")).getroot().find("widget")
    rect = lambda widget: {part: int(widget.find("property[@name='geometry']/rect/" + part).text)
                           for part in ("x", "y", "width", "height")}
    return rect(form), {widget.get("name"): (widget.get("class"), rect(widget)) for widget in form.findall("widget")}


class LayoutTest(Browser):
    def test_desktop_places_every_control_where_the_window_has_it(self):
        self.open()
        size, controls = layout()
        self.assertEqual(len(controls), 42)
        board = self.by_id("TForm1").rect
        self.assertEqual((board["width"], board["height"]), (size["width"], size["height"]))
        for name, (cls, place) in controls.items():
            with self.subTest(control=name):
                rect = self.by_id(name).rect
                self.assertAlmostEqual(rect["x"] - board["x"], place["x"], delta=1)
                self.assertAlmostEqual(rect["y"] - board["y"], place["y"], delta=1)
                self.assertAlmostEqual(rect["height"], place["height"], delta=1)
                if cls == "QLabel":
                    natural = self.driver.execute_script(
                        "const e = document.getElementById(arguments[0]); return e.scrollWidth;", name)
                    self.assertAlmostEqual(rect["width"], natural, delta=1, msg="as wide as its text")
                else:
                    self.assertAlmostEqual(rect["width"], place["width"], delta=1)
        fonts = self.driver.execute_script(
            "return [getComputedStyle(document.getElementById('Label1')).font,"
            " getComputedStyle(document.getElementById('Label21')).fontSize,"
            " getComputedStyle(document.getElementById('Edit1')).fontSize]")
        self.assertIn("11px", fonts[0])
        self.assertIn("Liberation Sans", fonts[0])
        self.assertEqual(fonts[1:], ["32px", "11px"])
        self.assertEqual(self.by_id("TForm1").get_dom_attribute("translate"), "no")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang"), "ru")
        self.driver.save_screenshot(os.path.join(SCREENSHOTS, "web-desktop.png"))

    def test_page_order_is_row_order_without_positive_tab_indexes(self):
        self.open()
        order = self.driver.execute_script(
            "return [...document.querySelectorAll('[data-control]')].map(e => e.id)")
        expected = []
        captions = ["Label1", "Label4", "Label3", "Label2", "Label9", "Label10", "Label15", "Label16", "Label17"]
        for caption_label, (_, exercise, _, _, box, _, button) in zip(captions, ROWS):
            expected += [name for name in (caption_label, exercise, box, button) if name]
        self.assertEqual(order[:len(expected)], expected)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('[tabindex]:not([tabindex=\"-1\"]):not([tabindex=\"0\"])').length"), 0)

    def test_screen_readers_get_the_names_and_descriptions_of_the_window(self):
        self.open()
        for name, expected in [("Edit1", "16 - > 8, None"), ("Button1", "16 - > 8: None"),
                               ("Button6", "10 - > 16: None"), ("Label21", "Уровень 1"),
                               ("Label19", "Двоичная запись задания"), ("Label20", "Двоичная запись ответа"),
                               ("Memo1", "Черновик 1"), ("Memo4", "Черновик 4"), ("Button9", "Далее")]:
            with self.subTest(control=name):
                self.assertEqual(self.accessible(name)[0], expected)
        for _, exercise, _, _, box, _, _ in ROWS[:8]:
            with self.subTest(box=box):
                self.assertEqual(self.accessible(box)[1], self.text(exercise), "described by its exercise")
        self.assertEqual(self.accessible("Announcement")[2], "status")

    def narrow(self, width, height, mobile=True):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": mobile})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.open()

    def test_narrow_screens_reflow_without_horizontal_scrolling(self):
        for width, height, screenshot in [(360, 640, "web-phone.png"), (320, 568, None), (640, 400, None)]:
            with self.subTest(width=width):
                self.narrow(width, height, mobile=width < 600)
                # A long bit string wraps rather than widening the page.
                self.paste("Edit1", "7" * 2000)
                self.by_id("Button1").click()
                self.assertEqual(len(self.text("Label20")), 6000)
                scroll = self.driver.execute_script(
                    "return [document.documentElement.scrollWidth, document.documentElement.clientWidth]")
                self.assertLessEqual(scroll[0], scroll[1], "no horizontal scrolling")
                _, controls = layout()
                for name in controls:
                    rect = self.by_id(name).rect
                    self.assertGreater(rect["width"] * rect["height"], 0, name + " is shown")
                    self.assertLessEqual(rect["x"] + rect["width"], width + 0.5, name + " fits the width")
                for _, _, _, _, box, answer_base, button in ROWS[:8]:
                    box_rect, button_rect = self.by_id(box).rect, self.by_id(button).rect
                    self.assertLess(abs(box_rect["y"] - button_rect["y"]), 2, button + " beside " + box)
                    self.assertGreater(button_rect["x"], box_rect["x"] + box_rect["width"] - 1)
                    size = self.driver.execute_script(
                        "return parseFloat(getComputedStyle(document.getElementById(arguments[0])).fontSize)", box)
                    self.assertGreaterEqual(size, 16, box + " is not zoomed into")
                    keyboard = self.by_id(box).get_dom_attribute("inputmode")
                    self.assertEqual(keyboard, "text" if answer_base == 16 else "numeric", box)
                    if answer_base == 16:
                        for attribute, value in [("autocapitalize", "off"), ("autocorrect", "off"),
                                                 ("spellcheck", "false")]:
                            self.assertEqual(self.by_id(box).get_dom_attribute(attribute), value, box)
                if screenshot:
                    self.driver.save_screenshot(os.path.join(SCREENSHOTS, screenshot))
        viewport = self.driver.find_element(By.CSS_SELECTOR, "meta[name=viewport]").get_attribute("content")
        self.assertNotRegex(viewport, r"user-scalable|maximum-scale", "pinch zoom is never blocked")


class OfflineTest(Browser):
    def test_after_one_visit_the_page_opens_with_the_server_stopped(self):
        self.open()
        self.driver.set_script_timeout(20)
        scope = self.driver.execute_async_script(
            "const done = arguments[0];"
            "navigator.serviceWorker.ready.then(r => done(r.scope), e => done('failed: ' + e));")
        self.assertEqual(scope, self.address)
        first = self.text("Label5")
        self.server.shutdown()
        self.server.server_close()
        self.open()
        self.assertNotEqual(self.text("Label5"), first, "a new drill, dealt offline")
        self.by_id("Edit1").send_keys(written(int(self.text("Label5"), 16), 8), Keys.ENTER)
        self.assertEqual(self.text("Button1"), "OK")
        self.server, _ = serve.start(SITE, 0, SUB_PATH)


class SingleFileTest(Browser):
    def test_single_file_runs_from_disk_and_asks_for_nothing(self):
        self.open("file://" + os.path.join(SITE, "number-systems.html"))
        value = int(self.text("Label5"), 16)
        self.by_id("Edit1").send_keys(written(value, 8), Keys.ENTER)
        self.assertEqual(self.text("Button1"), "OK")
        self.assertEqual(self.text("Label19"), bin(value)[2:])
        requests = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual(requests, [], "the single file fetches nothing")
        self.assert_clean_console()


class FailureTest(Browser):
    """What the page says instead of a dead board."""

    def page_text(self):
        """What the page shows, but for the link to its licences below it."""
        body = self.driver.find_element(By.TAG_NAME, "body").text
        return body.replace(self.driver.find_element(By.CSS_SELECTOR, "footer").text, "").strip()

    def message(self):
        WebDriverWait(self.driver, 10).until(lambda d: d.find_element(By.ID, "Message").is_displayed())
        self.assertFalse(self.by_id("TForm1").is_displayed(), "no dead board")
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

    def test_a_missing_file_is_said_in_russian(self):
        self.driver.get(self.broken_site(lambda site: os.remove(os.path.join(site, "number-systems.wasm"))))
        self.assertEqual(self.message(), MESSAGES["missing file"])

    def test_a_policy_that_refuses_webassembly_is_said_in_russian(self):
        def refuse(site):
            page = os.path.join(site, "index.html")
            text = open(page, encoding="utf-8").read()
            with open(page, "w", encoding="utf-8") as out:
                out.write(text.replace(" 'wasm-unsafe-eval'", ""))
        self.driver.get(self.broken_site(refuse))
        self.assertEqual(self.message(), MESSAGES["refused by policy"])

    def test_a_loader_whose_start_fails_is_said_in_russian(self):
        def break_loader(site):
            with open(os.path.join(site, "number-systems.js"), "w", encoding="utf-8") as out:
                out.write("var NumberSystems = () => Promise.reject(new Error('broken'));\n")
        self.driver.get(self.broken_site(break_loader))
        self.assertEqual(self.message(), MESSAGES["broken loader"])

    def test_a_drill_that_aborts_is_said_in_russian(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": ABORT_ON_REQUEST})
        self.addCleanup(self.driver.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        self.open()
        self.driver.execute_script("window.abortDrill = true")
        self.by_id("Button1").click()
        self.assertEqual(self.message(), MESSAGES["abort"])

    def test_a_browser_without_webassembly_is_told_so(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": "delete window.WebAssembly;"})
        self.addCleanup(self.driver.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        self.driver.get(self.address)
        self.assertEqual(self.message(), MESSAGES["no WebAssembly"])

    def test_a_browser_without_script_is_told_so(self):
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setScriptExecutionDisabled", {"value": False})
        self.driver.get(self.address)
        self.assertEqual(self.page_text(), MESSAGES["no script"])


class LicensesTest(unittest.TestCase):
    """The licence texts, served by Python's plain http.server, which gives a
    text file no character set and a folder no page."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp()
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.address = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.driver = start_browser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def first_line(self, name):
        """A text's first line, as a browser shows it: words with their blanks folded."""
        with open(os.path.join(SITE, name), encoding="utf-8-sig") as text:
            return " ".join(text.readline().split())

    def test_the_page_links_its_licences_and_each_text_opens_as_written(self):
        self.driver.get(self.address)
        link = self.driver.find_element(By.CSS_SELECTOR, "footer a")
        self.assertLessEqual(self.driver.find_element(By.ID, "TForm1").rect["height"]
                             + self.driver.find_element(By.ID, "TForm1").rect["y"], link.rect["y"], "below the board")
        link.click()
        WebDriverWait(self.driver, 10).until(lambda d: d.current_url.endswith("/licenses/index.html"))
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang"), "ru")
        links = [a.get_attribute("href") for a in self.driver.find_elements(By.CSS_SELECTOR, "li a")]
        listed = {os.path.relpath(os.path.join(folder, name), os.path.join(SITE, "licenses"))
                  for folder, _, names in os.walk(os.path.join(SITE, "licenses")) for name in names}
        self.assertEqual({link[len(self.address + "licenses/"):] for link in links if "/licenses/" in link},
                         listed - {"index.html"}, "every text is listed")
        for address in links:
            with self.subTest(link=address[len(self.address):]):
                self.assertEqual(self.driver.execute_async_script(
                    "fetch(arguments[0]).then(r => arguments[1](r.status), e => arguments[1](String(e)))",
                    address), 200)
                name = address[len(self.address):]
                if name.endswith(".txt"):
                    self.driver.get(address)
                    shown = " ".join(self.driver.find_element(By.TAG_NAME, "body").text.split("\n")[0].split())
                    self.assertEqual(shown, self.first_line(name))
                    self.driver.back()
        self.assertEqual(self.first_line("licenses/SOURCES.txt")[:17], "Системы счисления")

    def test_the_single_file_carries_the_same_texts(self):
        self.driver.get("file://" + os.path.join(SITE, "number-systems.html"))
        self.driver.find_element(By.CSS_SELECTOR, "#Licenses summary").click()
        shown = [" ".join(pre.text.split("\n")[0].split())
                 for pre in self.driver.find_elements(By.CSS_SELECTOR, "#Licenses pre")]
        headings = [h.text for h in self.driver.find_elements(By.CSS_SELECTOR, "#Licenses h2")]
        self.assertEqual(shown, [self.first_line(os.path.join("licenses", name)) for name in headings])
        self.assertIn("SOURCES.txt", headings)


if __name__ == "__main__":
    os.makedirs(SCREENSHOTS, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
