# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The web page's figures, in each browser engine (Chromium, Firefox ESR,
WebKitGTK), each a ratio of two costs measured in turn in one run, as
medians:

- what a first visit loads, gzipped, and the single file's size;
- the WebAssembly's bytes sent on a first and a repeat visit (for the
  page and its service worker: once for each at most);
- navigation to the exercises dealt on a repeat visit, against the same
  page with the same 42 elements and no script, from the same server;
- DecToBits in WebAssembly against the engine's own BigInt conversion
  (where BigInt cannot hold the number, its RangeError is said);
- a pasted answer of 100,000 to 1,000,000 decimal digits checked on the
  page, against BigInt's conversion of the same text in the same page.

Usage: web_bench.py SITE_DIR WASM_BUILD_DIR SOURCE_DIR [ROUNDS [ENGINE...]]
"""

import gzip
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

site, build, source = (os.path.abspath(path) for path in sys.argv[1:4])
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 10
sys.path.insert(0, os.path.join(source, "web"))
sys.path.insert(0, os.path.join(source, "tests", "web"))
import browsers  # noqa: E402
import serve  # noqa: E402
import site_files  # noqa: E402
engines = sys.argv[5:] or list(browsers.ENGINES)
BOARD = site_files.page_ids(site)["board"]

requested = []


class Recording(serve.Handler):
    def send_response(self, code, message=None):
        requested.append((self.path, code))
        super().send_response(code, message)


def gzipped(path):
    with open(path, "rb") as file:
        return len(gzip.compress(file.read(), 9))


def main():
    folder = tempfile.mkdtemp()
    try:
        shutil.copytree(site, os.path.join(folder, "site"))
        page = open(os.path.join(folder, "site", "index.html"), encoding="utf-8").read()
        bare = re.sub(r"<script\b[^>]*>.*?</script>\n", "", page, flags=re.S).replace(" data-loading>", ">", 1)
        with open(os.path.join(folder, "site", "bare.html"), "w", encoding="utf-8") as out:
            out.write(bare)
        for name in ("dec-to-bits-bench.js", "dec-to-bits-bench.wasm"):
            shutil.copyfile(os.path.join(build, "bench", name), os.path.join(folder, "site", name))
        with open(os.path.join(folder, "site", "bench.html"), "w", encoding="utf-8") as out:
            out.write('<!DOCTYPE html><meta charset="utf-8"><script src="dec-to-bits-bench.js"></script>\n')
        sub_path = "/drill/"
        server, address = serve.start(os.path.join(folder, "site"), 0, sub_path, handler=Recording)
        display = browsers.Display() if "webkit" in engines else None
        try:
            for engine in engines:
                print("--- %s" % engine, flush=True)
                requested.clear()
                profile = os.path.join(folder, "profile-" + engine)
                os.makedirs(profile)
                browser = browsers.start(engine, profile)
                try:
                    measure(browser, address, os.path.join(folder, "site"))
                finally:
                    browser.quit()
        finally:
            server.shutdown()
            if display:
                display.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def until(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("the page did not get there")
        time.sleep(0.01)


def dealt(browser):
    until(lambda: browser.displayed(BOARD))


def measure(driver, address, folder):
    # A first visit, with the service worker filling its cache.
    driver.get(address)
    dealt(driver)
    driver.async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
    time.sleep(1)
    first = sorted(set(path[len("/drill/"):] or "index.html" for path, _ in requested))
    wasm = [name for name in first if name.endswith(".wasm")][0]
    wasm_bytes = os.path.getsize(os.path.join(folder, wasm))

    def wasm_sent():
        sent = [code for path, code in requested if path.endswith(wasm)]
        return "%d bytes (%s)" % (sent.count(200) * wasm_bytes, ", ".join(str(int(code)) for code in sent) or "not asked")
    first_wasm = wasm_sent()
    total = sum(gzipped(os.path.join(folder, name)) for name in first)
    print("First visit loads %d files, %d bytes gzipped (%.1f KB): %s" % (len(first), total, total / 1000,
                                                                         ", ".join(first)))
    requested.clear()
    driver.get(address)
    dealt(driver)
    time.sleep(1)
    print("WebAssembly of %d bytes sent: first visit %s, repeat visit %s" % (wasm_bytes, first_wasm, wasm_sent()))
    single = os.path.join(folder, "number-systems.html")
    print("Single file: %d bytes, %d gzipped" % (os.path.getsize(single), gzipped(single)))

    # Repeat visits, in turn: the drill to its exercises dealt, the bare page to its load event.
    driver.get(address + "bare.html")
    drill_times, bare_times = [], []
    for _ in range(rounds):
        driver.get(address)
        dealt(driver)
        drill_times.append(driver.script("return performance.getEntriesByName('dealt')[0].startTime"))
        driver.get(address + "bare.html")
        until(lambda: driver.script("return performance.getEntriesByType('navigation')[0].loadEventEnd > 0"))
        bare_times.append(driver.script("return performance.getEntriesByType('navigation')[0].loadEventEnd"))
    drill_median, bare_median = statistics.median(drill_times), statistics.median(bare_times)
    print("Repeat visit, navigation to exercises dealt: %.1f ms; bare page to load: %.1f ms; ratio %.2f" % (
        drill_median, bare_median, drill_median / bare_median))

    # A pasted answer checked on the page, against BigInt's own conversion
    # of the same text in the same page, in turn; each once first, untimed.
    # The box is laid out with its new text before the click, as a paste is
    # shown before the learner can press the button.
    driver.get(address)
    dealt(driver)
    for digits in (100000, 300000, 1000000):
        check, own, held = driver.script("""
            const digits = arguments[0];
            const box = document.getElementById('Edit2'), button = document.getElementById('Button2');
            const median = list => list.sort((a, b) => a - b)[2];
            const checks = [], own = [];
            let refused = null;
            for (let i = 0; i < 6; ++i) {
                const text = String(1 + i) + '7'.repeat(digits - 1);
                box.value = text;
                document.body.offsetHeight;
                let started = performance.now();
                button.click();
                if (i > 0)
                    checks.push(performance.now() - started);
                try {
                    started = performance.now();
                    BigInt(box.value).toString(2);
                    if (i > 0)
                        own.push(performance.now() - started);
                } catch (error) {
                    refused = error.name;
                }
            }
            return [median(checks), refused || median(own), box.value.length];""", digits)
        held = "" if held == digits else " (the box holds %d characters at most)" % held
        if isinstance(own, str):
            print("Pasted %d-digit answer checked: %.1f ms; BigInt in the page: %s%s" % (digits, check, own, held))
        else:
            print("Pasted %d-digit answer checked: %.1f ms; BigInt in the page: %.1f ms; ratio %.2f%s" % (
                digits, check, own, check / own, held))

    # DecToBits against BigInt, in turn, on the same digits.
    driver.get(address + "bench.html")
    for digits in (100000, 300000, 1000000):
        wasm, own, same = driver.async_script("""
            const done = arguments[arguments.length - 1], digits = arguments[0];
            Bench().then(module => {
                let text = String(1 + Math.floor(Math.random() * 9));
                while (text.length < digits)
                    text += String(Math.random()).slice(2, 12);
                text = text.slice(0, digits);
                const median = list => list.sort((a, b) => a - b)[2];
                const wasm = [], own = [];
                const input = module._malloc(digits), bitsLength = module._malloc(4);
                let bits = null;
                // Timed from the text to the text, as the page reads an answer
                // and as BigInt makes its string; each once first, untimed,
                // so that the engine has compiled it at its best.
                for (let i = 0; i < 6; ++i) {
                    const started = performance.now();
                    module.HEAPU8.set(new TextEncoder().encode(text), input);
                    const pointer = module._DecToBits(input, digits, bitsLength);
                    bits = new TextDecoder().decode(
                        module.HEAPU8.subarray(pointer, pointer + module.HEAPU32[bitsLength >> 2]));
                    if (i > 0)
                        wasm.push(performance.now() - started);
                }
                try {
                    let same = true;
                    for (let i = 0; i < 6; ++i) {
                        const started = performance.now();
                        same = BigInt(text).toString(2) === bits;
                        if (i > 0)
                            own.push(performance.now() - started);
                    }
                    done([median(wasm), median(own), same]);
                } catch (error) {
                    done([median(wasm), error.name, true]);
                }
            });""", digits)
        if isinstance(own, str):
            print("DecToBits, %d digits: %.1f ms; BigInt: %s" % (digits, wasm, own))
        else:
            print("DecToBits, %d digits: %.1f ms; BigInt: %.1f ms; ratio %.2f%s" % (
                digits, wasm, own, wasm / own, "" if same else " (RESULTS DIFFER)"))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main()
