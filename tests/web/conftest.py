"""Options given by ctest:

    --page=DIR          the built page's folder (index.html, power.wasm, ...)
    --engine=NAME       chromium, firefox or webkit
    --screenshots=DIR   where the engine's screenshots go
    --trap-module=PATH  a module that writes n= and traps, for the page's
                        report of a trap
    --minibrowser=PATH  WebKitGTK's MiniBrowser, for webkit
    --node=PATH, --firefox-helper=PATH, --firefox=PATH   for firefox
    --next-page=DIR     the next release's page, published over --page by
                        the update tests (skipped without it)

Each test serves the page from 127.0.0.1 on a free port, with a server of
its own that it can also make fail, and stop.
"""

import functools
import glob
import http.server
import os
import re
import threading
import time

import pytest

import browsers


def pytest_addoption(parser):
    parser.addoption("--page", required=True)
    parser.addoption("--engine", required=True, choices=["chromium", "firefox", "webkit"])
    parser.addoption("--screenshots", required=True)
    parser.addoption("--trap-module")
    parser.addoption("--minibrowser")
    parser.addoption("--node")
    parser.addoption("--firefox-helper")
    parser.addoption("--firefox")
    parser.addoption("--next-page")


# power.1a2b3c4d.js, a file named by its content, is power.js to a test.
HASH = re.compile(r"\.[0-9a-f]{8}(?=\.[a-z]+$)")


def plain(name):
    return HASH.sub("", name)


class Site:
    """The page's folder on a server of the test's own, which answers as
    python's http.server does (Last-Modified, and no Cache-Control). Per
    file name, without its hash (power.wasm for power.1a2b3c4d.wasm):
    missing (404), types (another Content-Type), bodies (other bytes),
    delays (seconds before the answer). Another folder set as folder is
    served from then on, as a release published over another."""

    def __init__(self, folder):
        self.folder = folder
        self.missing = set()
        self.types = {}
        self.bodies = {}
        self.delays = {}
        handler = functools.partial(_Handler, site=self)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/index.html"

    def path(self, name):
        """The served file that name, without its hash, stands for."""
        stem, extension = os.path.splitext(name)
        found = glob.glob(os.path.join(self.folder, f"{stem}.{'[0-9a-f]' * 8}{extension}"))
        return found[0] if found else os.path.join(self.folder, name)

    def stop(self):
        """The server is gone: its port refuses connections."""
        if self._thread:
            self._server.shutdown()
            self._server.server_close()
            self._thread.join()
            self._thread = None


class _Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, site, **kwargs):
        self.site = site
        super().__init__(*args, directory=site.folder, **kwargs)

    def send_head(self):
        name = plain(os.path.basename(self.path.split("?")[0]))
        time.sleep(self.site.delays.get(name, 0))
        if name in self.site.missing:
            self.send_error(404)
            return None
        if name in self.site.bodies:
            body = self.site.bodies[name]
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(name))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return None
        return super().send_head()

    def guess_type(self, path):
        return self.site.types.get(plain(os.path.basename(path)), super().guess_type(path))

    def log_message(self, *_):
        pass


@pytest.fixture
def site(request):
    served = Site(request.config.getoption("--page"))
    yield served
    served.stop()


@pytest.fixture(scope="session")
def engine(request):
    option = request.config.getoption
    name = option("--engine")
    if name == "chromium":
        chosen = browsers.Chromium()
    elif name == "webkit":
        chosen = browsers.WebKit(option("--minibrowser"))
    else:
        chosen = browsers.Firefox(option("--node"), option("--firefox-helper"), option("--firefox"))
    yield chosen
    chosen.quit()


@pytest.fixture(scope="session")
def screenshots(request):
    return request.config.getoption("--screenshots")
