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
    line = driver.find_element(By.ID, "line")
    for key in keys:
        if key == "Ctrl-D":
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("d").key_up(Keys.CONTROL).perform()
        else:
            line.send_keys(SPECIAL_KEYS.get(key, key))
    wait.until(lambda _: _text(driver, "status") != "")
    if screenshot:
        driver.save_screenshot(screenshot)
    return {"console": _text(driver, "console"), "status": _text(driver, "status")}


class _SeleniumEngine:
    def run(self, url, keys, two_digits=False, screenshot=None):
        driver = self.start()
        try:
            return _run_in_selenium(driver, url, keys, two_digits, screenshot)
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
        row = {"url": url, "keys": keys, "twoDigits": two_digits, "screenshot": screenshot,
               "firefox": self.firefox}
        done = subprocess.run(self.command + [json.dumps(row)], capture_output=True, text=True,
                              timeout=120, check=False)
        assert done.returncode == 0, f"firefox.mjs failed:\n{done.stderr}"
        return json.loads(done.stdout.strip().splitlines()[-1])
