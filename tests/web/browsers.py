"""The three browser engines, each driven by the tool that drives it here:
Chromium with chromedriver and WebKitGTK with WebKitWebDriver, through
Selenium, and Firefox over WebDriver BiDi, through puppeteer-core
(firefox.mjs). Each runs a row, keystroke by keystroke, and gives what the
page shows once the program has ended."""

import json
import subprocess

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

WAIT = 30  # seconds, for a page element to show what it should

SPECIAL_KEYS = {"Enter": Keys.ENTER, "Backspace": Keys.BACKSPACE}

# What the page's Performance API says of its load: when the program's first
# prompt reached the page (its own mark, in ms from the start of navigation),
# and the bytes it transferred (each file's transferSize, or its body's size
# where an engine reports none).
FIGURES = """
const mark = performance.getEntriesByName("power-first-prompt")[0];
const files = [...performance.getEntriesByType("navigation"),
               ...performance.getEntriesByType("resource")];
return {first_prompt_ms: mark ? mark.startTime : null,
        bytes: files.reduce((sum, file) => sum + (file.transferSize || file.encodedBodySize), 0)};
"""


def _text(driver, element_id):
    return driver.execute_script(f"return document.getElementById('{element_id}').textContent")


def _run_in_selenium(driver, url, keys, two_digits, screenshot):
    wait = WebDriverWait(driver, WAIT)
    driver.set_window_size(800, 600)
    driver.get(url)
    wait.until(lambda _: _text(driver, "console") == "n=")
    if two_digits:
        driver.find_element(By.ID, "two-digits").click()
        wait.until(lambda _: _text(driver, "console") == "n=")
    # Typed wherever the page has put the focus, as a person types.
    for key in keys:
        if key == "Ctrl-D":
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("d").key_up(Keys.CONTROL).perform()
        else:
            ActionChains(driver).send_keys(SPECIAL_KEYS.get(key, key)).perform()
    wait.until(lambda _: _text(driver, "status") != "")
    if screenshot:  # once the page has painted what it shows
        driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "requestAnimationFrame(() => requestAnimationFrame(done));")
        driver.save_screenshot(screenshot)
    return {"console": _text(driver, "console"), "status": _text(driver, "status")}


class _SeleniumEngine:
    def run(self, url, keys, two_digits=False, screenshot=None):
        driver = self.start()
        try:
            return _run_in_selenium(driver, url, keys, two_digits, screenshot)
        finally:
            driver.quit()

    def figures(self, url):
        """FIGURES, for one load of the page in a new browser."""
        driver = self.start()
        try:
            driver.get(url)
            WebDriverWait(driver, WAIT).until(lambda _: _text(driver, "console") == "n=")
            return driver.execute_script(FIGURES)
        finally:
            driver.quit()


class Chromium(_SeleniumEngine):
    name = "chromium"

    @staticmethod
    def start():
        options = webdriver.ChromeOptions()
        options.add_argument("--headless=new")
        options.add_argument("--no-sandbox")  # CI runs as root
        return webdriver.Chrome(options=options)


class WebKit(_SeleniumEngine):
    """WebKitGTK's MiniBrowser, which needs a display: ctest gives it Xvfb."""

    name = "webkit"

    def __init__(self, minibrowser):
        self.minibrowser = minibrowser

    def start(self):
        options = webdriver.WebKitGTKOptions()
        options.binary_location = self.minibrowser
        options.add_argument("--automation")
        return webdriver.WebKitGTK(options=options)


class Firefox:
    name = "firefox"

    def __init__(self, node, helper, firefox):
        self.command = [node, helper]
        self.firefox = firefox

    def run(self, url, keys, two_digits=False, screenshot=None):
        return self._helper({"url": url, "keys": keys, "twoDigits": two_digits,
                             "screenshot": screenshot})

    def figures(self, url):
        return self._helper({"url": url, "figures": FIGURES})

    def _helper(self, row):
        done = subprocess.run(self.command + [json.dumps({**row, "firefox": self.firefox})],
                              capture_output=True, text=True, timeout=120, check=False)
        assert done.returncode == 0, f"firefox.mjs failed:\n{done.stderr}"
        return json.loads(done.stdout.strip().splitlines()[-1])
