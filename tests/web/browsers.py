# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""The three browser engines a learner's page runs in, as the web tests
drive them, each behind the same small driver:

- Chromium, through ChromeDriver (Selenium) and its DevTools protocol;
- Firefox ESR, over WebDriver BiDi, which Firefox speaks itself, with a
  small client here over Debian's python3-websockets: Debian has no
  geckodriver, and npm's downloads a binary as it installs;
- WebKitGTK, whose MiniBrowser WebKitWebDriver starts (Selenium), on an X
  display of the tests' own, as it has no headless mode.

What an engine cannot do raises Unsupported, with the reason, so that a test
says which engine skipped what and why."""

import asyncio
import base64
import itertools
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import chromium

ENGINES = ("chromium", "firefox", "webkit")
ENTER = "\ue007"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def wait_until(condition, seconds=30):
    """Whether condition() came true within the time; only a bound on
    waiting for what a busy machine may be slow to show."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class Unsupported(Exception):
    """What an engine, or its driver, cannot do."""


# Runs a function body with its arguments, as WebDriver's scripts do, and
# gives its result (awaited) as JSON.
CALL = """async (body, json, callback) => {
    const args = JSON.parse(json);
    const run = new Function(body);
    const result = callback ? await new Promise(done => run.apply(null, [...args, done])) : await run.apply(null, args);
    return JSON.stringify(result === undefined ? null : result);
}"""

ELEMENT = "const e = document.getElementById(arguments[0]); if (!e) throw new Error('no element ' + arguments[0]);"


class Browser:
    """What every engine gives the tests; scripts take `arguments` as in
    WebDriver and return what JSON can carry."""

    name = None
    touch = False

    def script(self, body, *args):
        raise NotImplementedError

    def async_script(self, body, *args):
        raise NotImplementedError

    # Element queries, the same in every engine.
    def text(self, name):
        return self.script(ELEMENT + "return e.textContent;", name)

    def rect(self, name):
        return self.rects([name])[name]

    # Many elements in one round trip to the driver, which on a busy machine
    # costs more than what a script does in the page.
    def texts(self, names):
        return self.script("return arguments[0].map(name => document.getElementById(name).textContent);", names)

    def rects(self, names):
        """Each element's box in the page, by its name."""
        return self.script(
            "const rects = {};"
            "for (const name of arguments[0]) {"
            "  const e = document.getElementById(name); if (!e) throw new Error('no element ' + name);"
            "  const r = e.getBoundingClientRect();"
            "  rects[name] = {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height};"
            "}"
            "return rects;", names)

    def displayed(self, name):
        return self.script(ELEMENT + "return e.getClientRects().length > 0 && "
                           "getComputedStyle(e).visibility !== 'hidden';", name)

    def attribute(self, name, attribute):
        return self.script(ELEMENT + "return e.getAttribute(arguments[1]);", name, attribute)

    def set_value(self, name, value, input_type="insertFromPaste"):
        """A text put into a box whole, at once, as a paste does."""
        self.script(ELEMENT + "e.value = arguments[1];"
                    "e.dispatchEvent(new InputEvent('input', {inputType: arguments[2]}));", name, value, input_type)

    def answer(self, box, value, button):
        """An answer pasted into a box and its button clicked, in one round trip."""
        self.script(ELEMENT + "e.value = arguments[1];"
                    "e.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));"
                    "document.getElementById(arguments[2]).click();", box, value, button)

    def center(self, name):
        """Where the element's middle is in the viewport, once scrolled into it."""
        return self.script(ELEMENT + "e.scrollIntoView({block: 'center', inline: 'center'});"
                           "const r = e.getBoundingClientRect();"
                           "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];", name)

    def body_text(self):
        return self.script("return document.body.innerText;")

    def title(self):
        return self.script("return document.title;")

    def current_url(self):
        return self.script("return location.href;")

    # What differs.
    def accessible(self, name):
        """The element's accessible name, description and role as the engine
        gives them to screen readers."""
        raise Unsupported("%s gives no accessible description to a test" % self.name)

    def has_accessible_name(self, name, expected):
        return self.accessible(name)[0] == expected

    def preload(self, source):
        """A script run before any of each page's own; gives what unload takes."""
        raise Unsupported("%s's driver runs no script before a page's own" % self.name)

    def unload(self, handle):
        raise NotImplementedError

    def disable_script(self, disabled):
        raise Unsupported("%s's driver cannot turn JavaScript off in a running browser" % self.name)

    def console_errors(self):
        raise Unsupported("%s's driver gives no console" % self.name)

    def console_warnings(self):
        raise Unsupported("%s's driver gives no console" % self.name)

    def printing(self, on):
        """The page laid out as it prints, or as it shows again."""
        raise Unsupported("%s's driver cannot lay a page out as it prints" % self.name)

    def viewport(self, width, height):
        raise NotImplementedError


class SeleniumBrowser(Browser):
    """An engine driven through Selenium's WebDriver client."""

    def get(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def back(self):
        self.driver.back()

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def async_script(self, body, *args):
        return self.driver.execute_async_script(body, *args)

    def click(self, name):
        self.driver.find_element("id", name).click()

    def type(self, name, text):
        self.driver.find_element("id", name).send_keys(text)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def new_tab_closing_this(self):
        last = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        tab = self.driver.current_window_handle
        self.driver.switch_to.window(last)
        self.driver.close()
        self.driver.switch_to.window(tab)


class ChromiumBrowser(SeleniumBrowser):
    name = "chromium"

    def __init__(self, profile, touch=False, on_screen=False, page="about:blank", scheme="light", local_host=None,
                 text_size=None):
        if on_screen:
            # On the X server, where a screen reader follows it, its accessibility always on.
            self.driver = chromium.start(profile, "--force-renderer-accessibility", "--window-position=0,0",
                                         "--window-size=1000,700", "--lang=ru", headless=False, page=page)
        else:
            self.driver = chromium.start(profile, "--window-size=1024,768", "--lang=ru",
                                         *(["--host-resolver-rules=MAP %s 127.0.0.1" % local_host[0]]
                                           if local_host else []))
        self.driver.set_script_timeout(120)
        self.touch = touch
        if touch:
            self.viewport(1024, 768)
        # Its headless window has the focus, as a learner's has.
        self.driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
        if scheme != "light":
            # What the system asks of pages: a dark scheme, or Windows' contrast themes.
            features = {"dark": [{"name": "prefers-color-scheme", "value": "dark"}],
                        "forced": [{"name": "forced-colors", "value": "active"}]}[scheme]
        else:
            features = []
        self.features = features
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
        if text_size:
            self.driver.execute_cdp_cmd("Page.setFontSizes", {"fontSizes": {"standard": text_size}})
        # The name of its windows, by which X finds them.
        self.window_class = "chromium"

    def accessible(self, name):
        cdp = self.driver.execute_cdp_cmd
        document = cdp("DOM.getDocument", {"depth": 0})
        node = cdp("DOM.querySelector", {"nodeId": document["root"]["nodeId"], "selector": "#" + name})
        tree = cdp("Accessibility.getPartialAXTree", {"nodeId": node["nodeId"], "fetchRelatives": False})
        ax = [n for n in tree["nodes"] if not n.get("ignored")][0]
        value = lambda key: ax.get(key, {}).get("value", "")
        return value("name"), value("description"), value("role")

    def preload(self, source):
        return self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def unload(self, handle):
        self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": handle})

    def disable_script(self, disabled):
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": disabled})

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def console_warnings(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "WARNING"]

    def printing(self, on):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"media": "print" if on else "", "features": self.features})

    def viewport(self, width, height):
        """A screen of that many CSS pixels; a touch screen, held as a phone
        or a tablet is, when the browser was started for touch."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 2 if self.touch else 1, "mobile": self.touch})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": self.touch, "maxTouchPoints": 5 if self.touch else 1})

    def quit(self):
        self.driver.quit()


class WebKitBrowser(SeleniumBrowser):
    name = "webkit"

    def __init__(self, profile, touch=False, on_screen=False, page="about:blank", scheme="light", local_host=None,
                 text_size=None):
        if touch:
            raise Unsupported("WebKitGTK's driver has no touch screen to emulate, and its pointer is X's mouse")
        if text_size:
            raise Unsupported("MiniBrowser takes no text size from its driver, and its command line sets only "
                              "WebKit's settings of text and truth, not the default font size")
        if scheme != "light":
            raise Unsupported("WebKitGTK's driver cannot ask a page for a dark or forced colour scheme")
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.service import Service

        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        if local_host:
            # No way to resolve a name of its own: the server on that port
            # is its proxy, and takes the address whole.
            options.set_capability("proxy", {"proxyType": "manual", "httpProxy": "127.0.0.1:%d" % local_host[1]})
        # Its own data folder, as every engine here has a profile of its own.
        os.environ["XDG_DATA_HOME"] = os.environ["XDG_CACHE_HOME"] = profile
        self.service = chromium.on_loopback(Service)("/usr/bin/WebKitWebDriver", service_args=["--host=127.0.0.1"])
        try:
            self.service.start()
        except Exception as error:
            raise RuntimeError("WebKitWebDriver did not start: %s" % error) from error
        try:
            self.driver = webdriver.Remote(command_executor=self.service.service_url, options=options)
        except Exception as error:
            self.service.stop()
            raise RuntimeError("MiniBrowser did not start under WebKitWebDriver: %s" % error) from error
        self.driver.set_script_timeout(120)
        self.viewport(1024, 768)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()

    def has_accessible_name(self, name, expected):
        return self.driver.find_element("id", name).accessible_name == expected

    def viewport(self, width, height):
        # The window's frame and MiniBrowser's toolbar take their part of it.
        for _ in range(3):
            inner = self.script("return [innerWidth, innerHeight]")
            size = self.driver.get_window_size()
            if inner == [width, height]:
                return
            self.driver.set_window_size(size["width"] + width - inner[0], size["height"] + height - inner[1])


class Bidi:
    """A WebDriver BiDi session over a WebSocket, its messages read on a
    thread of its own."""

    def __init__(self, address):
        import websockets
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()
        self.ids = itertools.count(1)
        self.waiting = {}
        self.events = []
        async def connect():
            return await websockets.connect(address, max_size=None, ping_interval=None)
        self.socket = self.run(connect())
        self.reader = asyncio.run_coroutine_threadsafe(self.read(), self.loop)

    def run(self, coroutine, timeout=600):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(timeout)

    async def read(self):
        async for message in self.socket:
            message = json.loads(message)
            if "id" in message and message["id"] in self.waiting:
                self.waiting.pop(message["id"]).set_result(message)
            elif message.get("type") == "event":
                self.events.append(message)

    async def send(self, method, params):
        number = next(self.ids)
        answer = self.loop.create_future()
        self.waiting[number] = answer
        await self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        return await answer

    def command(self, method, **params):
        answer = self.run(self.send(method, params))
        if answer.get("type") == "error":
            raise RuntimeError("%s: %s: %s" % (method, answer["error"], answer.get("message")))
        return answer["result"]

    def close(self):
        self.run(self.socket.close())
        self.loop.call_soon_threadsafe(self.loop.stop)
        self.thread.join(10)
        self.loop.close()


FIREFOX_PREFERENCES = {
    # Nothing asked of the closed network outside, and no first-run pages.
    "browser.shell.checkDefaultBrowser": False, "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True, "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False, "extensions.update.enabled": False,
    "browser.safebrowsing.update.enabled": False, "browser.aboutwelcome.enabled": False,
    "intl.accept_languages": "ru", "dom.disable_open_during_load": False,
    # Its headless window has the focus, as a learner's has.
    "focusmanager.testmode": True,
}


class FirefoxBrowser(Browser):
    name = "firefox"

    def __init__(self, profile, touch=False, on_screen=False, page="about:blank", scheme="light", local_host=None,
                 text_size=None):
        self.touch = touch
        self.window_class = "firefox-esr"
        preferences = dict(FIREFOX_PREFERENCES)
        if touch:
            # Gecko's own stand-in for a touch screen: a coarse primary pointer.
            preferences["ui.primaryPointerCapabilities"] = 1
        # What the system asks of pages: a dark theme, or colours of its own
        # for every page, as Windows' contrast themes do.
        preferences.update({"light": {}, "dark": {"ui.systemUsesDarkTheme": 1},
                            "forced": {"browser.display.document_color_use": 2}}[scheme])
        if local_host:
            preferences["network.dns.localDomains"] = local_host[0]
        if text_size:
            # The page is in Russian, which Firefox sets in its Cyrillic fonts.
            preferences.update({"font.size.variable.x-cyrillic": text_size, "font.size.variable.x-western": text_size})
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            prefs.writelines("user_pref(%s, %s);\n" % (json.dumps(key), json.dumps(value))
                             for key, value in preferences.items())
        command = ["firefox-esr", "--no-remote", "--profile", profile, "--remote-debugging-port=0",
                   *(["--width", "1000", "--height", "700"] if on_screen else ["--headless"]), page]
        log = os.path.join(profile, "firefox.log")
        with open(log, "w") as out:
            self.process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while True:
            with open(log, errors="replace") as written:
                found = re.search(r"WebDriver BiDi listening on (ws://\S+)", written.read())
            if found:
                break
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                with open(log, errors="replace") as written:
                    raise RuntimeError("Firefox did not start: %s" % written.read()[-2000:])
            time.sleep(0.1)
        self.bidi = Bidi(found.group(1) + "/session")
        self.bidi.command("session.new", capabilities={"alwaysMatch": {"unhandledPromptBehavior": "ignore"}})
        self.bidi.command("session.subscribe", events=["log.entryAdded"])
        self.context = self.bidi.command("browsingContext.getTree")["contexts"][0]["context"]
        self.bidi.command("browsingContext.activate", context=self.context)
        if not on_screen:
            self.viewport(1024, 768)

    def get(self, url):
        self.bidi.command("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def reload(self):
        self.bidi.command("browsingContext.reload", context=self.context, wait="complete")

    def back(self):
        self.bidi.command("browsingContext.traverseHistory", context=self.context, delta=-1)

    def call(self, body, args, callback):
        result = self.bidi.command("script.callFunction", functionDeclaration=CALL, awaitPromise=True,
                                   target={"context": self.context},
                                   arguments=[{"type": "string", "value": body},
                                              {"type": "string", "value": json.dumps(list(args))},
                                              {"type": "boolean", "value": callback}])
        if result["type"] == "exception":
            raise RuntimeError(result["exceptionDetails"]["text"])
        return json.loads(result["result"]["value"])

    def script(self, body, *args):
        return self.call(body, args, False)

    def async_script(self, body, *args):
        return self.call(body, args, True)

    def click(self, name):
        x, y = self.center(name)
        self.bidi.command("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pointerMove", "x": x, "y": y}, {"type": "pointerDown", "button": 0},
                {"type": "pointerUp", "button": 0}]}])

    def type(self, name, text):
        if self.script("return document.activeElement && document.activeElement.id") != name:
            self.script(ELEMENT + "e.focus(); e.setSelectionRange(e.value.length, e.value.length);", name)
        keys = []
        for key in text:
            keys += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.bidi.command("input.performActions", context=self.context,
                          actions=[{"type": "key", "id": "keyboard", "actions": keys}])

    def screenshot(self, path):
        data = self.bidi.command("browsingContext.captureScreenshot", context=self.context)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def has_accessible_name(self, name, expected):
        nodes = self.bidi.command("browsingContext.locateNodes", context=self.context,
                                  locator={"type": "accessibility", "value": {"name": expected}})["nodes"]
        return any(node["value"].get("attributes", {}).get("id") == name for node in nodes)

    def preload(self, source):
        return self.bidi.command("script.addPreloadScript", functionDeclaration="() => {%s}" % source)["script"]

    def unload(self, handle):
        self.bidi.command("script.removePreloadScript", script=handle)

    def console_errors(self):
        """The errors logged since the last call, as Chromium's driver gives
        them: one test's error is not told again in the next test's."""
        return self.console("error")

    def console_warnings(self):
        return self.console("warn")

    def console(self, level):
        # Taken one by one: the reading thread may be adding one.
        events = []
        while self.bidi.events:
            events.append(self.bidi.events.pop(0))
        return [event["params"]["text"] for event in events
                if event["method"] == "log.entryAdded" and event["params"].get("level") == level]

    def viewport(self, width, height):
        self.bidi.command("browsingContext.setViewport", context=self.context,
                          viewport={"width": width, "height": height}, devicePixelRatio=2 if self.touch else 1)

    def new_tab_closing_this(self):
        tab = self.bidi.command("browsingContext.create", type="tab")["context"]
        self.bidi.command("browsingContext.close", context=self.context)
        self.context = tab
        self.viewport(1024, 768)

    def quit(self):
        try:
            self.bidi.command("browser.close")
        except Exception:
            pass
        self.bidi.close()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def start(engine, profile, touch=False, on_screen=False, page="about:blank", scheme="light", local_host=None,
          text_size=None):
    """A browser of the engine, on a profile folder of its own: headless,
    or on the X display in a window of 1000 by 700 for a screen reader,
    where the page it opens first has the keyboard; its system's colour
    scheme light, dark, or forced. local_host is (NAME, PORT): a name of
    the local network's own, as a school's server has, for this machine's
    server on that port. text_size is the browser's own default text
    size, in CSS pixels, where it is not 16."""
    engines = {"chromium": ChromiumBrowser, "firefox": FirefoxBrowser, "webkit": WebKitBrowser}
    return engines[engine](profile, touch, on_screen, page, scheme, local_host, text_size)


class Display:
    """An X display of the tests' own, for the engine that needs one."""

    def __init__(self):
        self.process = None
        if os.environ.get("NUMBER_SYSTEMS_TEST_DISPLAY"):
            return
        read, write = os.pipe()
        log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24",
                                         "-nolisten", "tcp"], pass_fds=[write], stderr=log)
        os.close(write)
        # Xvfb writes its display's number once it takes connections, and
        # closes the pipe unwritten if it never will.
        with os.fdopen(read) as number:
            self.name = ":" + number.readline().strip()
        if self.name == ":":
            log.seek(0)
            raise RuntimeError("Xvfb did not start: %s" % log.read()[-2000:].decode(errors="replace"))
        os.environ["DISPLAY"] = os.environ["NUMBER_SYSTEMS_TEST_DISPLAY"] = self.name

    def close(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)


def test_main(engine):
    """Runs the calling module's tests in the engine, on an X display of
    their own where the engine needs one."""
    display = Display() if engine == "webkit" else None
    try:
        # WEB_TESTS, where set, names the tests to run, as unittest takes them.
        chosen = os.environ.get("WEB_TESTS", "").split()
        unittest.main(module="__main__", argv=sys.argv[:1] + chosen, verbosity=2)
    finally:
        if display:
            display.close()
