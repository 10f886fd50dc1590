# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""A new version of the site reaches a learner who has visited before, on
the hosts a school has (the project's own server and Debian's nginx, with
no caching rule and with the rules an administrator adds), over HTTPS-like
origins and over plain HTTP under a local name, in a browser engine:
version 1 is visited, version 2 (built from a changed C++ source) is copied
over it, and the visits after it are watched, in new tabs and by reloading
an open one. Every visit runs one version whole, whatever the browser
keeps, and an upload caught half-way is mended at the next load. What
version runs is told by the scripts and the WebAssembly themselves, and by
the bytes the page gets.

Usage: web_update_test.py ENGINE SITE_DIR SOURCE_DIR NGINX_DIR GLUE_2.js DRILL_2.wasm --
    FACTS.json GLUE.js DRILL.wasm GMP_PREFIX SOURCES.txt SOURCE_ARCHIVE
(the make_site.py arguments after SOURCE_DIR, of the site's own build, and
the loader and WebAssembly of version 2)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

ENGINE = sys.argv[1]
SITE, SOURCE, NGINX_DIR = (os.path.abspath(path) for path in sys.argv[2:5])
GLUE_2, WASM_2 = sys.argv[5:7]
FACTS, GLUE, WASM, GMP_PREFIX, SOURCES, ARCHIVE = sys.argv[8:14]
sys.path.insert(0, os.path.join(SOURCE, "web"))
import browsers  # noqa: E402
import nginx  # noqa: E402
import serve  # noqa: E402
import site_files  # noqa: E402

SUB_PATH = "/schools/class-5b/drill/"
# A school server's name on its own network, which no browser counts as secure.
LOCAL_NAME = "school.lan"
# Version 1 was put up a month before version 2: long enough for a browser
# to keep its files by their age alone, where the host says nothing.
MONTH = 30 * 24 * 3600
# What version 2 changes in the page's script, which says so when it runs;
# its WebAssembly says so itself (page_version_2.cpp).
MARK_APP = "\ndocument.documentElement.dataset.app = 'version 2';\n"
LOAD_MESSAGE = "Не удалось загрузить программу. Обновите страницу."
# The project's own server with each of nginx's rules, as Cache-Control.
WEEK = "max-age=604800"
PROJECT_RULES = {
    "no rule": None,
    "expires 7d for scripts and pictures": lambda path: WEEK if re.search(r"\.(js|css|png|svg|ico)$", path) else None,
    "expires 7d for everything": WEEK,
}


def build_version_2(work):
    """The site made again, by its own generator, from a changed source."""
    source = os.path.join(work, "source")
    shutil.copytree(SOURCE, source, ignore=shutil.ignore_patterns("build", ".git"))
    with open(os.path.join(source, "web", "app.js"), "a", encoding="utf-8") as app:
        app.write(MARK_APP)
    site = os.path.join(work, "site-2")
    subprocess.run([sys.executable, os.path.join(source, "web", "make_site.py"), source, FACTS, GLUE_2, WASM_2,
                    GMP_PREFIX, SOURCES, ARCHIVE, site], check=True)
    return site


def loaded_files(site):
    """What the site's page loads, each with the digest of its bytes."""
    def digest(name):
        hash = 0x811c9dc5
        with open(os.path.join(site, name), "rb") as file:
            for byte in file.read():
                hash = ((hash ^ byte) * 0x01000193) & 0xffffffff
        return hash
    return {name: digest(name) for name in site_files.loaded(site)}


def upload(site, folder, age=0, half=None):
    """A teacher's plain copy of the site over the folder, the files dated
    as a host dates them, by the upload; half is a file the copy is still
    writing, half of it there."""
    # A host tells a browser whether a file changed to the second.
    time.sleep(1.1)
    shutil.copytree(site, folder, dirs_exist_ok=True, copy_function=shutil.copyfile)
    if half:
        with open(os.path.join(site, half), "rb") as whole:
            content = whole.read()
        with open(os.path.join(folder, half), "wb") as out:
            out.write(content[:len(content) // 2])
    stamp = time.time() - age
    for directory, _, files in os.walk(folder):
        for name in files:
            os.utime(os.path.join(directory, name), (stamp, stamp))


class ProjectHost:
    def __init__(self, rule):
        self.folder = tempfile.mkdtemp()
        self.server, address = serve.start(self.folder, 0, SUB_PATH, PROJECT_RULES[rule])
        self.port = self.server.server_address[1]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


class NginxHost:
    def __init__(self, rule):
        self.root = tempfile.mkdtemp()
        self.folder = self.root + SUB_PATH
        os.makedirs(self.folder)
        self.server = nginx.Nginx(NGINX_DIR, self.root, rule)
        self.port = self.server.port

    def stop(self):
        self.server.close()
        shutil.rmtree(self.root, ignore_errors=True)


HOSTS = {"the project's server": ProjectHost, "nginx": NginxHost}
ORIGINS = ("127.0.0.1, a secure context", "plain HTTP on %s" % LOCAL_NAME)

# What the page runs: its scripts' own word, and the digests of what it gets.
RUNNING = """
const done = arguments[arguments.length - 1];
(async () => {
    const files = {};
    // A file loaded again, under an address of its own, stands for the first.
    const addresses = [];
    for (const element of document.querySelectorAll('script[src], link[rel=stylesheet]'))
        addresses.push(element.getAttribute('src') || element.getAttribute('href'),
                       ...(element.dataset.wasm ? [element.dataset.wasm] : []));
    for (const address of addresses) {
        // FNV-1a: plain HTTP has no crypto.subtle.
        let hash = 0x811c9dc5;
        for (const byte of new Uint8Array(await (await fetch(address)).arrayBuffer()))
            hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
        files[new URL(address, location.href).pathname.slice(location.pathname.length)] = hash;
    }
    return {app: document.documentElement.dataset.app || 'version 1',
            wasm: document.documentElement.dataset.wasm || 'version 1', files,
            caches: self.caches ? (await caches.keys()).length : 0,
            controlled: !!(navigator.serviceWorker && navigator.serviceWorker.controller)};
})().then(done, error => done({error: String(error)}));
"""

SHOWN = """
// The page this visit left is not the visit's, however long it stays.
if (window.leftByThisVisit)
    return null;
const ids = (document.querySelector('script[data-board]') || {dataset: {}}).dataset;
const board = document.getElementById(ids.board), message = document.getElementById(ids.message);
if (board && !board.hidden && !('loading' in board.dataset) && document.getElementById('Label5').textContent.length === 5)
    return 'dealt';
if (message && !message.hidden)
    return message.textContent;
return arguments[0] ? 'not the page: ' + location.href + ' ' + document.documentElement.outerHTML.slice(0, 200) : null;
"""

# Looks for a new version as the browser does at every visit, and waits
# until the one found has installed ("installed") or failed ("failed").
LOOKED_FOR = """
const done = arguments[arguments.length - 1];
(async () => {
    const registration = await navigator.serviceWorker.ready;
    const settled = worker => new Promise(then => {
        const check = () => ['installed', 'activated', 'redundant'].includes(worker.state) && then(worker.state);
        worker.addEventListener('statechange', check);
        check();
    });
    await registration.update().catch(() => {});
    // The visit's own look may still be on its way.
    for (const deadline = Date.now() + 30000; Date.now() < deadline;) {
        if (registration.waiting)
            return 'installed';
        if (registration.installing && await settled(registration.installing) === 'redundant')
            return 'failed';
        await new Promise(then => setTimeout(then, 50));
    }
    return 'none found';
})().then(done, error => done('failed: ' + error));
"""


class UpdateTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        cls.version_2 = build_version_2(cls.work)
        cls.files = {1: loaded_files(SITE), 2: loaded_files(cls.version_2)}
        cls.figures = []

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)
        print("\nVisits after the upload, in %s (1 or 2: the version that ran; - : the load message):" % ENGINE)
        for figure in cls.figures:
            print("  " + figure)

    def start(self, host, rule, origin):
        """A brand-new browser, and a host serving an empty folder."""
        self.host = HOSTS[host](rule)
        self.addCleanup(self.host.stop)
        secure = origin == ORIGINS[0]
        self.secure = secure
        self.address = "http://%s:%d%s" % ("127.0.0.1" if secure else LOCAL_NAME, self.host.port, SUB_PATH)
        profile = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        try:
            self.browser = browsers.start(ENGINE, profile, local_host=None if secure else (LOCAL_NAME, self.host.port))
        except browsers.Unsupported as error:
            self.skipTest("%s: %s" % (ENGINE, error))
        self.addCleanup(self.browser.quit)

    def shown(self):
        """What the page came to: the board dealt, or its message."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                shown = self.browser.script(SHOWN, False)
            except Exception:
                # A page on its way to another.
                shown = None
            if shown:
                return shown
            time.sleep(0.05)
        return self.browser.script(SHOWN, True)

    def visit(self, how):
        """A visit in a new tab, once the last one's tab is closed (a page
        merely left may be kept for the Back button, and stays open), or a
        reload of the open tab; gives what ran: 1 or 2, "-" for the load
        message, or what was wrong with it."""
        if how == "new tab":
            self.browser.new_tab_closing_this()
            self.browser.get(self.address)
        else:
            # A driver may come back from a reload before the page has gone.
            self.browser.script("window.leftByThisVisit = true")
            self.browser.reload()
        shown = self.shown()
        if shown != "dealt":
            return "-" if shown == LOAD_MESSAGE else "shown: %s" % shown
        running = self.browser.async_script(RUNNING)
        self.running = running
        if "error" in running:
            return running["error"]
        version = 2 if running["app"] == "version 2" else 1
        if running["wasm"] != running["app"]:
            return "mixed: the script of version %d, the WebAssembly of %s" % (version, running["wasm"])
        if running["files"] != self.files[version]:
            return "mixed: version %d with files of another" % version
        return version

    def assert_whole(self, seen):
        self.assertEqual([visit for visit in seen if visit not in (1, 2, "-")], [], "visits that ran mixed or not at all")

    def keep_a_place(self):
        """A learner's half-typed answer, and the board it stands on."""
        self.browser.set_value("Edit1", "17", "insertText")
        return self.browser.texts(["Label5", "Edit1"])

    def look_for_version_2(self, expected="installed"):
        if self.secure:
            self.assertEqual(self.browser.async_script(LOOKED_FOR), expected, "version 2 found by the open page")

    def test_a_new_version_runs_whole_at_a_new_tab_or_the_next_reload(self):
        # Without a service worker, what a browser keeps of version 1 by the
        # files' age alone (a month's, or a moment's) decides what it asks for.
        ages = {"version 1 a month old": MONTH, "version 1 just put up": 0}
        cases = [(host, rule, origin, age) for host in HOSTS for rule in nginx.RULES for origin in ORIGINS
                 for age in (ages if origin != ORIGINS[0] else list(ages)[:1])]
        for host, rule, origin, age in cases:
            with self.subTest(host=host, rule=rule, origin=origin, age=age):
                self.start(host, rule, origin)
                upload(SITE, self.host.folder, age=ages[age])
                self.assertEqual(self.visit("new tab"), 1)
                if self.secure:
                    self.browser.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                upload(self.version_2, self.host.folder)
                seen = []
                try:
                    seen.append(self.visit("new tab"))
                    self.look_for_version_2()
                    place = self.keep_a_place()
                    seen.append(self.visit("reload"))
                    restored = self.browser.texts(["Label5", "Edit1"]) == place
                    seen += [self.visit("new tab"), self.visit("new tab")]
                finally:
                    self.figures.append("%s, %s, %s, %s: %s (new tab, reload, new tab, new tab)"
                                        % (host, rule, origin, age, " ".join(map(str, seen))))
                self.assert_whole(seen)
                # Over plain HTTP the page itself looks for a new version at
                # once; a service worker finds it for the next visit.
                if self.secure:
                    self.assertEqual(seen[1:], [2, 2, 2], "version 2 from the reload on")
                else:
                    self.assertEqual(seen, [2, 2, 2, 2], "version 2 from the first new tab on")
                self.assertTrue(restored, "the reload gives back the board")
                if self.secure:
                    self.assertEqual(self.running["caches"], 1, "the old version's files let go")
                self.doCleanups()

    def test_an_upload_caught_half_way_is_mended_at_the_next_load(self):
        visitors = ("a visitor of version 1", "a first visitor")
        cases = [(host, origin, visitor, "number-systems.wasm")
                 for host in HOSTS for origin in ORIGINS for visitor in visitors]
        cases += [("nginx", origin, visitors[0], "number-systems.js") for origin in ORIGINS]
        for host, origin, visitor, half in cases:
            with self.subTest(host=host, origin=origin, visitor=visitor, half=half):
                self.start(host, "expires 7d for everything", origin)
                half_written = site_files.named(self.version_2, half)
                seen = []
                try:
                    if visitor == visitors[0]:
                        upload(SITE, self.host.folder, age=MONTH)
                        self.assertEqual(self.visit("new tab"), 1)
                        if self.secure:
                            self.browser.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                        upload(self.version_2, self.host.folder, half=half_written)
                        seen.append(self.visit("reload"))
                    else:
                        upload(self.version_2, self.host.folder, half=half_written)
                        seen.append(self.visit("new tab"))
                    upload(self.version_2, self.host.folder)
                    seen.append(self.visit("reload"))
                    if self.secure and seen[-1] == 1:
                        self.look_for_version_2()
                        seen.append(self.visit("reload"))
                finally:
                    self.figures.append("half of %s, %s, %s, %s: %s (mid-upload, then reloads)"
                                        % (half, host, origin, visitor, " ".join(map(str, seen))))
                self.assert_whole(seen)
                self.assertEqual(seen[-1], 2, "version 2 runs once the upload is done")
                self.doCleanups()

    def test_a_version_that_cannot_be_had_whole_leaves_the_old_one(self):
        def without_a_file(folder):
            upload(self.version_2, folder)
            os.remove(os.path.join(folder, "icon.svg"))

        def new_worker_only(folder):
            time.sleep(1.1)
            shutil.copyfile(os.path.join(self.version_2, "sw.js"), os.path.join(folder, "sw.js"))

        for upload_, change in [("one file missing", without_a_file), ("only the new worker there", new_worker_only)]:
            with self.subTest(upload=upload_):
                self.start("the project's server", "expires 7d for everything", ORIGINS[0])
                upload(SITE, self.host.folder)
                self.assertEqual(self.visit("new tab"), 1)
                self.browser.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                change(self.host.folder)
                self.assertEqual(self.visit("new tab"), 1)
                self.look_for_version_2("failed")
                self.assertEqual(self.visit("reload"), 1)
                self.assertTrue(self.running["controlled"], "still kept for visits with no network")
                self.doCleanups()

    def test_a_waiting_version_that_will_not_take_over_leaves_the_old_one_running(self):
        # As an older version put back in place of a newer one would.
        stubborn = os.path.join(self.work, "stubborn")
        shutil.copytree(self.version_2, stubborn, dirs_exist_ok=True)
        worker = os.path.join(stubborn, "sw.js")
        with open(worker, encoding="utf-8") as original:
            text = original.read()
        self.assertIn("self.skipWaiting();", text)
        with open(worker, "w", encoding="utf-8") as out:
            out.write(text.replace("self.skipWaiting();", ";"))
        self.start("the project's server", "no rule", ORIGINS[0])
        upload(SITE, self.host.folder)
        self.assertEqual(self.visit("new tab"), 1)
        self.browser.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        upload(stubborn, self.host.folder)
        self.assertEqual(self.visit("new tab"), 1)
        self.look_for_version_2()
        self.assertEqual(self.visit("reload"), 1, "the page opens, with the version it has")


if __name__ == "__main__":
    browsers.test_main(ENGINE)
