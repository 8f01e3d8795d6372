"""Options given by ctest:

    --page=DIR          the built page's folder (index.html, power.wasm, ...)
    --engine=NAME       chromium, firefox or webkit
    --screenshots=DIR   where the engine's screenshot of the first row goes
    --minibrowser=PATH  WebKitGTK's MiniBrowser, for webkit
    --node=PATH, --firefox-helper=PATH, --firefox=PATH   for firefox

The page is served from 127.0.0.1 on a free port for the session, and the
server stops with it.
"""

import functools
import http.server
import threading

import pytest

import browsers


def pytest_addoption(parser):
    parser.addoption("--page", required=True)
    parser.addoption("--engine", required=True, choices=["chromium", "firefox", "webkit"])
    parser.addoption("--screenshots", required=True)
    parser.addoption("--minibrowser")
    parser.addoption("--node")
    parser.addoption("--firefox-helper")
    parser.addoption("--firefox")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


@pytest.fixture(scope="session")
def page_url(request):
    handler = functools.partial(_QuietHandler, directory=request.config.getoption("--page"))
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        yield f"http://127.0.0.1:{server.server_address[1]}/index.html"
        server.shutdown()
        thread.join()


@pytest.fixture(scope="session")
def engine(request):
    option = request.config.getoption
    name = option("--engine")
    if name == "chromium":
        return browsers.Chromium()
    if name == "webkit":
        return browsers.WebKit(option("--minibrowser"))
    return browsers.Firefox(option("--node"), option("--firefox-helper"), option("--firefox"))


@pytest.fixture(scope="session")
def screenshots(request):
    return request.config.getoption("--screenshots")
