# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The way into the page, in a browser engine, on hosts that make it hard:
one that answers every request after a second and holds the page's check
of itself for ten; one slower with the loader than with the page's script;
one that writes a token of its own into every page it serves; and one that
stops after a visit. Each serves the site over 127.0.0.1, a secure context,
and over plain HTTP under a school's local name. What the browser asked for,
and whether it let go of a request before the host answered, is the host's
own log; how long a visit took is the page's own clock, from navigation to
the board dealt.

Usage: web_way_in_test.py ENGINE SITE_DIR SOURCE_DIR
"""

import functools
import os
import select
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

ENGINE = sys.argv[1]
SITE, SOURCE = (os.path.abspath(path) for path in sys.argv[2:4])
sys.path.insert(0, os.path.join(SOURCE, "web"))
import browsers  # noqa: E402
import serve  # noqa: E402
import site_files  # noqa: E402

SUB_PATH = "/schools/class-5b/drill/"
LOCAL_NAME = "school.lan"
ORIGINS = ("127.0.0.1, a secure context", "plain HTTP on %s" % LOCAL_NAME)
IDS = site_files.page_ids(SITE)
LOADER = site_files.named(SITE, "number-systems.js")
APP = site_files.named(SITE, "app.js")
WASM = site_files.named(SITE, "number-systems.wasm")
# Longer than any wait of the page's own, so that a request it leaves open
# shows as one the host had to answer.
HELD = 10
WEEK = "max-age=604800"

# What the visit came to: the board dealt, and when, by the page's clock.
DEALT = """
if (window.leftByThisVisit)
    return null;
const board = document.getElementById(arguments[0]), message = document.getElementById(arguments[1]);
if (board && !board.hidden && !('loading' in board.dataset)) {
    const dealt = performance.getEntriesByName('dealt')[0];
    return dealt ? {dealt: dealt.startTime} : null;
}
if (message && !message.hidden)
    return {message: message.textContent};
return null;
"""


class Request:
    def __init__(self, name, navigation, headers):
        self.name, self.navigation, self.headers = name, navigation, headers
        self.asked = time.monotonic()
        # Whether the browser let go of it before the host answered.
        self.dropped = None


class Rules:
    """What a host does, and its log of what it was asked."""

    def __init__(self, delay=0, self_check=0, loader=0, wasm=None, rewrite=False, cache_control=None):
        self.delay, self.self_check, self.loader, self.wasm = delay, self_check, loader, wasm
        self.rewrite, self.cache_control = rewrite, cache_control
        self.log = []
        self.lock = threading.Lock()
        self.answers = 0

    def requests(self, since=0, name=None):
        with self.lock:
            return [request for request in self.log[since:] if name is None or request.name == name]


class Host(serve.Handler):
    def __init__(self, *args, rules, cache_control=None, **kwargs):
        self.rules = rules
        super().__init__(*args, cache_control=rules.cache_control, **kwargs)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path)
        name = path.path[len(SUB_PATH):] if path.path.startswith(SUB_PATH) else path.path
        mode = self.headers.get("Sec-Fetch-Mode") or ("navigate" if "text/html" in self.headers.get("Accept", "")
                                                      else "cors")
        request = Request(name.split("?")[0] + ("?" if path.query else ""), mode == "navigate", dict(self.headers))
        with self.rules.lock:
            self.rules.log.append(request)
        page = name in ("", "index.html")
        # The page's check of itself asks for it past the browser's cache,
        # as "no-cache" does, with max-age=0; the service worker asks with
        # no-cache.
        check = page and not request.navigation and "max-age=0" in self.headers.get("Cache-Control", "")
        wait = self.rules.delay + (self.rules.self_check if check else 0)
        if name == LOADER:
            wait += self.rules.loader
        if name == WASM and self.rules.wasm:
            # Until the test lets it go.
            self.rules.wasm.wait(60)
        request.dropped = self.dropped_within(wait)
        if request.dropped:
            self.close_connection = True
            return
        if page and self.rules.rewrite:
            self.rewritten(name)
        else:
            super().do_GET()

    def dropped_within(self, seconds):
        """Waits, and gives whether the browser closed the request meanwhile."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            readable, _, _ = select.select([self.connection], [], [], left)
            if readable:
                try:
                    if self.connection.recv(1, socket.MSG_PEEK) == b"":
                        return True
                except OSError:
                    return True
                time.sleep(0.05)

    def rewritten(self, name):
        """The page with a token of the host's own on the loader and a
        comment of its own, new at every answer, and nothing to revalidate by."""
        with self.rules.lock:
            self.rules.answers += 1
            token = self.rules.answers
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as page:
            text = page.read()
        text = text.replace('src="%s"' % LOADER, 'src="%s?token=%d"' % (LOADER, token), 1)
        body = ("<!-- served by the school's filter, answer %d -->\n" % token + text).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class WayInTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.figures = []

    @classmethod
    def tearDownClass(cls):
        print("\nThe way in, in %s (ms from navigation to the board dealt; loader fetches):" % ENGINE)
        for figure in cls.figures:
            print("  " + figure)

    def start(self, origin, rules):
        """A brand-new browser, and a host of the site with these rules."""
        self.rules = rules
        self.server, _ = serve.start(SITE, 0, SUB_PATH, handler=functools.partial(Host, rules=rules))
        self.addCleanup(self.stop_host)
        port = self.server.server_address[1]
        secure = origin == ORIGINS[0]
        self.address = "http://%s:%d%s" % ("127.0.0.1" if secure else LOCAL_NAME, port, SUB_PATH)
        profile = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        try:
            self.browser = browsers.start(ENGINE, profile, local_host=None if secure else (LOCAL_NAME, port))
        except browsers.Unsupported as error:
            self.skipTest("%s: %s" % (ENGINE, error))
        self.addCleanup(self.browser.quit)

    def stop_host(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def visit(self, how):
        """A visit in a new tab, or a reload of the open tab, or one in a
        new tab reloaded while the page waits for its check of itself;
        gives the time from the last navigation to the board dealt."""
        self.last_navigation = len(self.rules.log)
        if how == "reload":
            self.browser.script("window.leftByThisVisit = true")
            self.browser.reload()
        else:
            since = len(self.rules.log)
            self.browser.new_tab_closing_this()
            self.browser.get(self.address)
            if how == "reload during the check":
                self.assertTrue(self.wait_until(lambda: self.self_checks(since)), "the page checks itself")
                self.last_navigation = len(self.rules.log)
                self.browser.script("window.leftByThisVisit = true")
                self.browser.reload()
        shown = None

        def came():
            nonlocal shown
            try:
                shown = self.browser.script(DEALT, IDS["board"], IDS["message"])
            except Exception:
                # A page on its way to another.
                shown = None
            return shown
        if not self.wait_until(came, 40):
            self.fail("the page deals or says why, by 40 s; it shows %s" % self.showing())
        self.assertNotIn("message", shown, "the page deals")
        return shown["dealt"]

    def showing(self):
        try:
            return self.browser.script("return location.href + ': ' + document.documentElement.outerHTML.slice(0, 300)")
        except Exception as error:
            return "nothing it holds still: %s" % error

    def wait_until(self, condition, seconds=30):
        return browsers.wait_until(condition, seconds)

    def loader_fetches(self, since):
        """The page's requests for its loader as a script: the one it names,
        and the one it adds where that did not run. The service worker asks
        for the loader too, to keep it, and says it is no script."""
        return len([request for request in self.rules.requests(since) if request.name in (LOADER, LOADER + "?")
                    and request.headers.get("Sec-Fetch-Dest", "script") == "script"])

    def self_checks(self, since=0):
        return [request for request in self.rules.requests(since) if request.name in ("", "index.html")
                and not request.navigation and "max-age=0" in request.headers.get("Cache-Control", "")]

    def navigations(self, since):
        return [request for request in self.rules.requests(since) if request.name in ("", "index.html")
                and request.navigation]

    def test_every_wait_is_bounded_and_the_request_behind_it_ends_with_it(self):
        # A first visit and a repeat visit in one browser; a reload during
        # the page's check of itself in a brand-new one, which a service
        # worker has not yet taken.
        for origin in ORIGINS:
            with self.subTest(origin=origin):
                rules = Rules(delay=1, self_check=HELD)
                times, fetches = {}, {}
                for browser, visit, how in [
                        (1, "first visit", "new tab"), (1, "repeat visit", "new tab"),
                        (2, "reload during a %d s self-check" % HELD, "reload during the check")]:
                    if browser == 2 or not times:
                        self.doCleanups()
                        self.start(origin, rules)
                    elif origin == ORIGINS[0]:
                        # A learner's next visit, with the site kept by then.
                        self.browser.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                    times[visit] = self.visit(how)
                    fetches[visit] = self.loader_fetches(self.last_navigation)
                self.figures.append("a host taking 1 s a request, %s: %s" % (origin, ", ".join(
                    "%s %.0f ms, %d" % (visit, times[visit], fetches[visit]) for visit in times)))
                checks = self.self_checks()
                self.assertTrue(checks, "the page checks itself over %s" % origin)
                self.assertTrue(self.wait_until(lambda: all(check.dropped is not None for check in checks), 60),
                                "the host has answered or lost every check")
                self.assertEqual([check.dropped for check in checks], [True] * len(checks),
                                 "the page ends each check of itself that its host holds")
                self.assertEqual(fetches["first visit"], 1, "the loader fetched once")
                self.assertLessEqual(max(fetches.values()), 1, "the loader fetched once a load at most")
                self.doCleanups()

    def test_the_loader_is_fetched_and_run_once_whatever_order_the_scripts_run_in(self):
        # The page's script comes a second before the loader, so that it
        # runs after the page is parsed and before the loader has run.
        for origin in ORIGINS:
            with self.subTest(origin=origin):
                self.start(origin, Rules(delay=0.2, loader=1))
                for visit in ("first visit", "repeat visit"):
                    self.visit("new tab")
                    self.assertLessEqual(self.loader_fetches(self.last_navigation), 1,
                                         "%s: the loader fetched once" % visit)
                    self.assertEqual(self.browser.script(
                        "return document.querySelectorAll('script[src*=\"%s\"]').length" % LOADER), 1,
                        "%s: the loader run once" % visit)
                self.doCleanups()

    def test_a_visited_page_opens_with_its_host_stopped_over_plain_http(self):
        # A host that lets a browser keep the files for a week, as nginx's
        # "expires 7d" does; with no service worker, the browser's cache.
        if ENGINE == "webkit":
            self.skipTest("webkit: its driver reaches a local name only through a proxy, which here is the "
                          "host itself: a stopped host leaves it no proxy, where a learner offline has none to lose")
        self.start(ORIGINS[1], Rules(cache_control=WEEK))
        self.visit("new tab")
        self.stop_host()
        self.visit("new tab")

    def test_a_host_that_changes_every_page_has_it_reload_once_at_most_and_deal(self):
        for origin in ORIGINS:
            with self.subTest(origin=origin):
                self.start(origin, Rules(rewrite=True))
                loads = []
                for how in ("new tab", "reload", "new tab"):
                    since = len(self.rules.log)
                    self.visit(how)
                    # A reload would come at once, the page's check being over.
                    time.sleep(1)
                    loads.append(len(self.navigations(since)))
                self.figures.append("a host that changes every page, %s: %s page loads (new tab, reload, new tab)"
                                    % (origin, " ".join(map(str, loads))))
                self.assertLessEqual(max(loads), 2, "one reload a visit at most")
                self.assertEqual(loads[1], 1, "no reload again in the same tab")
                if origin == ORIGINS[0]:
                    self.assert_not_kept_said()
                self.doCleanups()

    def assert_not_kept_said(self):
        """The page is not kept for use offline, and the console says why."""
        said = []
        try:
            found = self.wait_until(lambda: said.extend(self.browser.console_warnings()) or any(
                "not kept for use offline: ./: " in line or "not kept for use offline: index.html: " in line
                for line in said))
        except browsers.Unsupported as error:
            with self.subTest(check="console"):
                self.skipTest("%s: %s" % (ENGINE, error))
            return
        self.assertTrue(found, "the console says why the page is not kept offline: %s" % said)
        self.assertFalse(self.browser.script("return !!navigator.serviceWorker.controller"))

    def test_while_it_loads_the_page_says_so_where_the_board_comes_with_no_shift(self):
        held = threading.Event()
        self.start(ORIGINS[0], Rules(wasm=held))
        self.addCleanup(held.set)
        self.browser.get(self.address)
        self.assertTrue(self.wait_until(lambda: self.browser.displayed(IDS["indicator"])),
                        "the page says it is loading")
        self.assertEqual(self.browser.text(IDS["indicator"]).strip(), self.site_text(IDS["indicator"]))
        self.assertEqual(self.browser.attribute(IDS["indicator"], "aria-hidden"), "true",
                         "screen readers are told nothing of it")
        self.assertFalse(self.browser.displayed(IDS["board"]), "the board is neither seen nor heard till it is dealt")
        names = [IDS["board"], IDS["indicator"], "Label5"]
        loading = self.browser.rects(names)
        footer = self.footer()
        board, indicator = loading[IDS["board"]], loading[IDS["indicator"]]
        inside = all(board[start] <= indicator[start] and
                     indicator[start] + indicator[extent] <= board[start] + board[extent]
                     for start, extent in (("x", "width"), ("y", "height")))
        self.assertTrue(inside, "the indicator %s stands in the board's place %s" % (indicator, board))
        held.set()
        self.visit_dealt()
        self.assertFalse(self.browser.displayed(IDS["indicator"]), "the indicator goes with the board dealt")
        dealt = self.browser.rects(names)
        # The exercises' texts come with the board; their places do not change.
        place = lambda rect: (rect["x"], rect["y"], rect["height"])
        self.assertEqual((dealt[IDS["board"]], place(dealt["Label5"]), self.footer()),
                         (board, place(loading["Label5"]), footer), "nothing moves when the board comes")

    def site_text(self, name):
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as page:
            text = page.read()
        start = text.index('id="%s"' % name)
        return text[text.index(">", start) + 1:text.index("<", start)].strip()

    def footer(self):
        return self.browser.script("const r = document.querySelector('footer').getBoundingClientRect();"
                                   "return [r.left, r.top, r.width, r.height];")

    def visit_dealt(self):
        self.assertTrue(self.wait_until(lambda: self.browser.displayed(IDS["board"])), "the board is dealt")


if __name__ == "__main__":
    browsers.test_main(ENGINE)
