# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
"""Debian's Chromium under Selenium, as the web tests and figures start it:
a profile of its own and no background traffic to the closed network
outside. Chromium is started here and ChromeDriver joins it on 127.0.0.1:
both would otherwise meet at "localhost", which a minimal root without
/etc/hosts does not resolve."""

import os
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils


def on_loopback(service_class):
    """A Selenium driver service of the class that its client joins on
    127.0.0.1, where a minimal root without /etc/hosts resolves no
    "localhost"."""
    class LoopbackService(service_class):
        @property
        def service_url(self):
            return "http://127.0.0.1:%d" % self.port

        def is_connectable(self):
            return utils.is_connectable(self.port, "127.0.0.1")
    return LoopbackService


class Chromium(webdriver.Chrome):
    def quit(self):
        try:
            super().quit()
        finally:
            self.browser.terminate()
            self.browser.wait(10)


def read(path):
    try:
        with open(path) as file:
            return file.read().split()
    except FileNotFoundError:
        return []


def start(profile, *arguments, headless=True, page="about:blank"):
    """Chromium with the page it opens first, where it puts the keyboard."""
    # Chromium's sandbox refuses to start as root, and only there is it turned off.
    sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
    command = ["/usr/bin/chromium", *sandbox, "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--disable-dev-shm-usage", "--user-data-dir=" + profile, "--remote-debugging-port=0",
               *arguments] + (["--headless=new"] if headless else []) + [page]
    log = os.path.join(profile, "chromium.log")
    with open(log, "w") as out:
        browser = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
    port_file = os.path.join(profile, "DevToolsActivePort")
    # Only a bound on waiting: on two busy cores Chromium takes seconds.
    deadline = time.monotonic() + 60
    while not read(port_file):
        if browser.poll() is not None or time.monotonic() > deadline:
            browser.kill()
            with open(log, errors="replace") as written:
                raise RuntimeError("Chromium did not start: %s\n%s" % (" ".join(command), written.read()[-2000:]))
        time.sleep(0.05)
    options = webdriver.ChromeOptions()
    options.debugger_address = "127.0.0.1:" + read(port_file)[0]
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    try:
        driver = Chromium(service=on_loopback(Service)("/usr/bin/chromedriver"), options=options)
    except Exception as error:
        browser.kill()
        raise RuntimeError("ChromeDriver did not start or did not reach Chromium: %s" % error) from error
    driver.browser = browser
    return driver
