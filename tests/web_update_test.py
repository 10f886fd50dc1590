# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""A new version of the site reaches a learner who has visited before,
whatever caching headers the host sends: in a browser engine, version 1 is visited,
version 2 (built from a changed source) is put in its place, and the visits
after it are watched. What version runs is told by the scripts themselves
and by the bytes the page gets.

Usage: web_update_test.py ENGINE SITE_DIR SOURCE_DIR -- FACTS.json GLUE.js DRILL.wasm GMP_PREFIX SOURCES.txt
    SOURCE_ARCHIVE
(the make_site.py arguments after SOURCE_DIR, of the site's own build)
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

ENGINE = sys.argv[1]
SITE, SOURCE = (os.path.abspath(path) for path in sys.argv[2:4])
FACTS, GLUE, WASM, GMP_PREFIX, SOURCES, ARCHIVE = sys.argv[5:11]
sys.path.insert(0, os.path.join(SOURCE, "web"))
import browsers  # noqa: E402
import serve  # noqa: E402

SUB_PATH = "/schools/class-5b/drill/"
DAY = "public, max-age=86400"
# What version 2 changes, in the page's script, the loader and the
# WebAssembly, each of which says so when it runs or is fetched.
MARK_APP = "\ndocument.documentElement.dataset.app = 'version 2';\n"
MARK_GLUE = "\nself.numberSystemsGlue = 'version 2';\n"
# A custom section, which a WebAssembly engine skips.
MARK_WASM = bytes([0, 10, 9]) + b"version 2"
KEPT = ["index.html", "style.css", "app.js", "number-systems.js", "number-systems.wasm", "sw.js"]


def build_version_2(work):
    """The site made again, by its own generator, from a changed source."""
    source = os.path.join(work, "source")
    shutil.copytree(SOURCE, source, ignore=shutil.ignore_patterns("build", ".git"))
    with open(os.path.join(source, "web", "app.js"), "a", encoding="utf-8") as app:
        app.write(MARK_APP)
    glue = os.path.join(work, "number-systems.js")
    with open(GLUE, encoding="utf-8") as original, open(glue, "w", encoding="utf-8") as changed:
        changed.write(original.read() + MARK_GLUE)
    wasm = os.path.join(work, "number-systems.wasm")
    with open(WASM, "rb") as original, open(wasm, "wb") as changed:
        changed.write(original.read() + MARK_WASM)
    site = os.path.join(work, "site-2")
    subprocess.run([sys.executable, os.path.join(source, "web", "make_site.py"), source, FACTS, glue, wasm,
                    GMP_PREFIX, SOURCES, ARCHIVE, site], check=True)
    return site


def digests(site):
    def digest(name):
        with open(os.path.join(site, name), "rb") as file:
            return hashlib.sha256(file.read()).hexdigest()
    return {name: digest(name) for name in KEPT if name != "sw.js"}


def upload(site, host):
    """Files copied to a host get the time of the upload, which is what a
    host tells a browser that asks whether a file changed (to the second,
    here: the upload waits for the next one)."""
    time.sleep(1.1)
    shutil.copytree(site, host, dirs_exist_ok=True, copy_function=shutil.copyfile)


def put(site, host):
    """What a teacher does: the new files over the old, in the same folder."""
    for name in os.listdir(host):
        path = os.path.join(host, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    upload(site, host)


def scripts_only(path):
    """A host that keeps scripts for a day and says nothing of the rest."""
    return DAY if path.endswith(".js") else None


# Half an upload: the new worker beside the old page and scripts.
def half_uploaded(site, host):
    time.sleep(1.1)
    shutil.copyfile(os.path.join(site, "sw.js"), os.path.join(host, "sw.js"))


def without_a_file(site, host):
    put(site, host)
    os.remove(os.path.join(host, "icon.svg"))


# What the page runs: its scripts' own word, and the digests of what it gets.
RUNNING = """
const done = arguments[arguments.length - 1];
(async () => {
    const files = {};
    for (const name of arguments[0]) {
        const bytes = await (await fetch(name)).arrayBuffer();
        files[name] = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
            .map(b => b.toString(16).padStart(2, '0')).join('');
    }
    return {app: document.documentElement.dataset.app || 'version 1',
            glue: self.numberSystemsGlue || 'version 1', files,
            caches: (await caches.keys()).length,
            controlled: !!navigator.serviceWorker.controller};
})().then(done, error => done({error: String(error)}));
"""

# Waits until no version of the site waits to take over.
SETTLED = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration(arguments[0]).then(async registration => {
    for (const deadline = Date.now() + 10000; registration && registration.waiting && Date.now() < deadline;)
        await new Promise(then => setTimeout(then, 50));
    done(null);
}, () => done(null));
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
    for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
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
        cls.files = {1: digests(SITE), 2: digests(cls.version_2)}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def first_visit(self, cache_control):
        """A brand-new browser, and a host holding version 1, visited once;
        gives the host's folder."""
        profile, host = tempfile.mkdtemp(), tempfile.mkdtemp()
        upload(SITE, host)
        server, self.address = serve.start(host, 0, SUB_PATH, cache_control)
        self.browser = browsers.start(ENGINE, profile)
        for cleanup in (lambda: shutil.rmtree(profile, ignore_errors=True),
                        lambda: shutil.rmtree(host, ignore_errors=True),
                        server.server_close, server.shutdown, self.browser.quit):
            self.addCleanup(cleanup)
        self.visit()
        self.browser.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        return host

    def visit(self):
        """One visit: the page opened in a new tab once the last one's tab is
        closed (a page merely left may be kept for the Back button, and
        stays open), and dealt."""
        self.browser.new_tab_closing_this()
        # A learner comes back later, by when the browser has let a waiting
        # version take over (it may once no page of the old one is open);
        # here, from a page of the same host outside the site, as soon as it has.
        self.browser.get(self.address.split(SUB_PATH)[0] + "/")
        self.browser.async_script(SETTLED, self.address)
        self.browser.get(self.address)
        deadline = time.monotonic() + 10
        while not self.browser.displayed("TForm1"):
            self.assertLess(time.monotonic(), deadline, "the visit deals")
            time.sleep(0.05)
        self.assertEqual(len(self.browser.text("Label5")), 5, "the visit deals")
        return self.browser.async_script(RUNNING, [name for name in KEPT if name != "sw.js"])

    def assert_version(self, running, version, visit):
        self.assertNotIn("error", running)
        expected = "version %d" % version
        self.assertEqual((running["app"], running["glue"]), (expected, expected),
                         "visit %d runs %s's scripts" % (visit, expected))
        self.assertEqual(running["files"], self.files[version], "visit %d gets %s's files" % (visit, expected))

    def test_a_new_version_runs_from_the_second_visit_after_it_is_put_up(self):
        for host, cache_control in [("sends no caching header", None),
                                    ("keeps every file for a day", DAY),
                                    ("keeps scripts for a day", scripts_only)]:
            with self.subTest(host=host):
                folder = self.first_visit(cache_control)
                put(self.version_2, folder)
                self.assert_version(self.visit(), 1, 2)
                self.browser.script("window.stillTheSamePage = true")
                self.assertEqual(self.browser.async_script(LOOKED_FOR), "installed", "version 2 found and kept")
                self.assertTrue(self.browser.script("return window.stillTheSamePage === true"),
                                "the open page is not reloaded")
                running = self.visit()
                self.assert_version(running, 2, 3)
                self.assertEqual(running["caches"], 1, "the old version's files are let go")
                self.assert_version(self.visit(), 2, 4)
                self.doCleanups()

    def test_a_version_that_cannot_be_had_whole_leaves_the_old_one(self):
        for upload, change in [("one file missing", without_a_file), ("half uploaded", half_uploaded)]:
            with self.subTest(upload=upload):
                folder = self.first_visit(DAY)
                change(self.version_2, folder)
                self.assert_version(self.visit(), 1, 2)
                self.assertEqual(self.browser.async_script(LOOKED_FOR), "failed", "no new version kept")
                running = self.visit()
                self.assert_version(running, 1, 3)
                self.assertTrue(running["controlled"], "still kept for visits with no network")
                self.doCleanups()


if __name__ == "__main__":
    browsers.test_main(ENGINE)
