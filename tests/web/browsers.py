"""The three browser engines, each driven by the tool that drives it here:
Chromium with chromedriver and WebKitGTK with WebKitWebDriver, through
Selenium, and Firefox over WebDriver BiDi, through puppeteer-core
(firefox.mjs). Each opens a Session: one browser with one page, which a
test steers as a person does, with keystrokes, and reads with scripts.
A browser starts once per engine and colour scheme, and serves each test
in turn: closing a test's session takes its page to about:blank and its
window back to its first size. Each test serves the page from an origin of
its own (a new port), so no test sees another's storage or worker."""

import json
import os
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

WAIT = 30  # seconds, for the page to show what it should

SPECIAL_KEYS = {"Enter": Keys.ENTER, "Backspace": Keys.BACKSPACE}

# Waits for two frames, so that a screenshot shows what the page painted.
PAINTED = "return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));"


class Session:
    """What every engine's session does: goto, reload, run (a function body,
    run in the page with its arguments; a promise it gives is waited for),
    keys, viewport, screenshot, errors (what the page logged as errors, or
    None where the driver cannot tell), close (which leaves the browser for
    the next test) and quit; and wait, on top of run."""

    def errors(self):
        return None

    def wait(self, body, *args, timeout=WAIT):
        """Runs body until it gives a true value, and gives that."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(body, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"waited {timeout} s for: {body}")
            time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class _SeleniumSession(Session):
    def __init__(self, driver):
        self.driver = driver
        self.size = driver.get_window_size()

    def goto(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def run(self, body, *args):
        return self.driver.execute_script(body, *args)

    def keys(self, keys):
        for key in keys:
            if key == "Ctrl-D":
                ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("d") \
                    .key_up(Keys.CONTROL).perform()
            else:
                ActionChains(self.driver).send_keys(SPECIAL_KEYS.get(key, key)).perform()

    def viewport(self, width, height):
        self.driver.set_window_size(width, height)

    def screenshot(self, path):
        self.run(PAINTED)
        self.driver.save_screenshot(path)

    def errors(self):
        if self.driver.name != "chrome":
            return None
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def close(self):
        if self.driver.name == "chrome":
            self.driver.get_log("browser")  # what this test's page logged goes with it
        self.driver.get("about:blank")
        self.driver.set_window_size(self.size["width"], self.size["height"])

    def quit(self):
        self.driver.quit()


class _Engine:
    """One browser per colour scheme, started when a test first asks for
    it (start, in each engine) and quit when the tests end."""

    def __init__(self):
        self._browsers = {}

    def open(self, dark=False):
        if dark not in self._browsers:
            self._browsers[dark] = self.start(dark)
        return self._browsers[dark]

    def quit(self):
        for browser in self._browsers.values():
            browser.quit()
        self._browsers.clear()


class Chromium(_Engine):
    name = "chromium"

    @staticmethod
    def start(dark):
        options = webdriver.ChromeOptions()
        options.add_argument("--headless=new")
        options.set_capability("goog:loggingPrefs", {"browser": "SEVERE"})
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium starts as root only without it
        driver = webdriver.Chrome(options=options)
        scheme = "dark" if dark else "light"
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        return _SeleniumSession(driver)


class WebKit(_Engine):
    """WebKitGTK's MiniBrowser, which needs a display: ctest gives it Xvfb.
    It takes its colour scheme from GTK's theme."""

    name = "webkit"

    def __init__(self, minibrowser):
        super().__init__()
        self.minibrowser = minibrowser

    def start(self, dark):
        options = webdriver.WebKitGTKOptions()
        options.binary_location = self.minibrowser
        options.add_argument("--automation")
        # This Selenium starts WebKitWebDriver, and so MiniBrowser, with the
        # environment as it stands.
        saved = os.environ.get("GTK_THEME")
        os.environ["GTK_THEME"] = "Adwaita:dark" if dark else "Adwaita"
        try:
            return _SeleniumSession(webdriver.WebKitGTK(options=options))
        finally:
            if saved is None:
                del os.environ["GTK_THEME"]
            else:
                os.environ["GTK_THEME"] = saved


class LineSession(Session):
    """A session of a helper program that takes one command a line on its
    standard input, as JSON ({"op": ..., and its arguments}), and answers
    each with a line of JSON, {"value": ...} or {"error": "..."}: goto,
    reload and run; quit ends the helper, named helper in what it says."""

    def __init__(self, helper, command):
        self.helper = helper
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def _call(self, op, **arguments):
        self.process.stdin.write(json.dumps({"op": op, **arguments}) + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline()
        assert reply, f"{self.helper} ended, status {self.process.wait()}"
        reply = json.loads(reply)
        if "error" in reply:
            raise RuntimeError(f"{self.helper}: {reply['error']}")
        return reply["value"]

    def goto(self, url):
        self._call("goto", url=url)

    def reload(self):
        self._call("reload")

    def run(self, body, *args):
        return self._call("run", body=body, args=list(args))

    def close(self):
        pass

    def quit(self):
        self.process.stdin.close()
        self.process.wait(timeout=WAIT)


class _FirefoxSession(LineSession):
    def keys(self, keys):
        self._call("keys", keys=list(keys))

    def viewport(self, width, height):
        self._call("viewport", width=width, height=height)

    def screenshot(self, path):
        self.run(PAINTED)
        self._call("screenshot", path=path)

    def close(self):
        self.goto("about:blank")
        self.viewport(*FIREFOX_VIEWPORT)


# puppeteer's page size, until a test sets another.
FIREFOX_VIEWPORT = (800, 600)


class Firefox(_Engine):
    name = "firefox"

    def __init__(self, node, helper, firefox):
        super().__init__()
        self.node = node
        self.helper = helper
        self.firefox = firefox

    def start(self, dark):
        settings = json.dumps({"firefox": self.firefox, "dark": dark})
        return _FirefoxSession("firefox.mjs", [self.node, self.helper, settings])
