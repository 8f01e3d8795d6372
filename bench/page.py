"""Page benchmark: what a visit to the page costs, and how soon it answers,
in each browser engine.

What a visit fetches is counted at the server, which answers as python's
http.server does (Last-Modified, no Cache-Control): every response, the
service worker's included, each body raw (this server compresses nothing)
and with gzip -9 (python's gzip module at level 9), as a host that
compresses would send it; a 304 carries none. Each engine starts with a
profile of its own that keeps an HTTP cache, as a person's browser does:
Chromium and Firefox as the tests drive them, WebKitGTK through
webkit-profile.py (WebKitWebDriver's sessions keep none). A first visit
is counted until the worker has taken the page over; then the next
release's page (--next-page, which changes power.js alone) is published,
uploaded a day later, and a second visit is counted until the new
release's worker has taken over and the page shows it.

Then, with a fresh profile each time: the first prompt (the page's own
power-first-prompt Performance mark, from the start of navigation) over a
link of 1.6 Mbit/s, shared by every response, and 150 ms before each
answer; its median over RUNS loads from 127.0.0.1 at full speed; and in one
load per size, the time from pasting a number of 10^6 or 10^7 digits (1,
zeros, e-N) and then 3, as one text with its line ends, to the answer drawn
(the second frame after it). Those three are measured as the tests drive
the engines (tests/web/browsers.py), WebKit through WebKitWebDriver.

Usage: page.py --page=DIR --next-page=DIR --minibrowser=PATH --node=PATH
               --firefox-helper=PATH --firefox=PATH
(under xvfb-run, for WebKit)
"""

import argparse
import collections
import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402  (the tests' drivers, found above)
from pages import PROMPTED, SHOWS, WORKING, shown_version, uploaded_later  # noqa: E402

RUNS = 5
LINK_BYTES_PER_S = 1.6e6 / 8
LINK_DELAY_S = 0.15

FIRST_PROMPT = """
const mark = performance.getEntriesByName("power-first-prompt")[0];
return mark ? mark.startTime : null;
"""
# Pastes the number of arguments[0] digits, then 3, and gives the time from
# the paste to the end of the run, in ms.
PASTE_TO_ANSWER = """
const digits = arguments[0];
const text = "1" + "0".repeat(digits - 1) + "e-" + (digits - 1) + "\\n3\\n";
const terminal = document.getElementById("terminal");
const data = new DataTransfer();
data.setData("text/plain", text);
return new Promise((done) => {
    const start = performance.now();
    // To the second frame after the answer: the first lays it out and
    // draws it, and the second begins once it has.
    new MutationObserver((_, observer) => {
        if (terminal.dataset.state === "ended") {
            observer.disconnect();
            requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
        }
    }).observe(terminal, {attributes: true});
    document.getElementById("line").dispatchEvent(new ClipboardEvent("paste", {
        clipboardData: data, dataType: "text/plain", data: text,
        bubbles: true, cancelable: true}));
});
"""

Response = collections.namedtuple("Response", "name status raw gzipped")


class Server:
    """Serves folder (which may be changed) on 127.0.0.1, noting each
    response; over a slow link while slow is set."""

    def __init__(self, folder):
        self.folder = folder
        self.slow = False
        self.responses = []
        self._lock = threading.Lock()
        self._link_free = 0.0
        handler = functools.partial(_Handler, server=self)
        self._http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self._http.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self._http.server_address[1]}/index.html"

    def note(self, response):
        with self._lock:
            self.responses.append(response)

    def taken(self):
        """The responses noted since the last call."""
        with self._lock:
            taken, self.responses = self.responses, []
        return taken

    def send(self, output, data):
        """Writes data, over the slow link when slow: every response shares it."""
        for at in range(0, len(data), 16384):
            chunk = data[at:at + 16384]
            if self.slow:
                with self._lock:
                    start = max(time.monotonic(), self._link_free)
                    self._link_free = start + len(chunk) / LINK_BYTES_PER_S
                    until = self._link_free
                time.sleep(max(0.0, until - time.monotonic()))
            try:
                output.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                return  # the browser went away, or dropped a request it no longer needed

    def stop(self):
        self._http.shutdown()
        self._http.server_close()


class _Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, server, **kwargs):
        self.site = server
        super().__init__(*args, directory=server.folder, **kwargs)

    def send_head(self):
        if self.site.slow:
            time.sleep(LINK_DELAY_S)
        return super().send_head()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        super().end_headers()
        if self.status != 200:  # no body follows, or an error page: noted as it is
            self.site.note(Response(self._name(), self.status, 0, 0))

    def copyfile(self, source, outputfile):
        data = source.read()
        self.site.note(Response(self._name(), self.status, len(data),
                                len(gzip.compress(data, compresslevel=9, mtime=0))))
        self.site.send(outputfile, data)

    def _name(self):
        return os.path.basename(self.path.split("?")[0]) or "./"

    def log_message(self, *_):
        pass


class WebKitProfile(browsers._Engine):
    """WebKitGTK with a profile of its own, for counting what a visit fetches."""

    name = "webkit"

    def __init__(self, helper):
        super().__init__()
        self.helper = helper

    def start(self, _dark):
        return browsers.LineSession("webkit-profile.py",
                                    ["/usr/bin/python3", "-B", self.helper])


def visits(engine, server, page, next_page):
    """A first visit, then one after the next release: each visit's responses."""
    server.folder = page
    server.taken()
    with engine.open() as session:
        session.goto(server.url)
        session.wait(PROMPTED)
        session.wait(WORKING)
        first = server.taken()
        server.folder = next_page
        session.goto(server.url)  # a returning visitor
        session.wait(SHOWS, shown_version(next_page))
        session.wait(WORKING)
        second = server.taken()
    engine.quit()
    return first, second


def first_prompt(engine, server):
    with engine.open() as session:
        session.goto(server.url)
        session.wait(PROMPTED, timeout=120)
        shown = session.run(FIRST_PROMPT)
    engine.quit()  # the next load is a new browser's, with nothing kept
    return shown


def pasted(engine, server, digits):
    with engine.open() as session:
        session.goto(server.url)
        session.wait(PROMPTED)
        shown = session.run(PASTE_TO_ANSWER, digits)
    engine.quit()
    return shown


def cost(responses):
    """How many responses; the files fetched with a body more than once;
    raw and gzip -9 bytes over all bodies."""
    bodies = collections.Counter(response.name for response in responses if response.status == 200)
    twice = sorted(name for name, count in bodies.items() if count > 1)
    return (len(responses), twice, sum(response.raw for response in responses),
            sum(response.gzipped for response in responses))


def describe(responses):
    return ", ".join(f"{response.name} {response.status}" for response in responses)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--page", "--next-page", "--minibrowser", "--node", "--firefox-helper",
                   "--firefox"):
        parser.add_argument(option, required=True)
    arguments = parser.parse_args()
    chromium = browsers.Chromium()
    firefox = browsers.Firefox(arguments.node, arguments.firefox_helper, arguments.firefox)
    webkit_profile = WebKitProfile(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "webkit-profile.py"))
    webkit = browsers.WebKit(arguments.minibrowser)
    server = Server(arguments.page)
    with tempfile.TemporaryDirectory() as scratch:
        next_page = uploaded_later(arguments.next_page, arguments.page, scratch)
        counted = [(engine.name, *visits(engine, server, arguments.page, next_page))
                   for engine in (chromium, firefox, webkit_profile)]
    server.folder = arguments.page
    timed = []
    for engine in (chromium, firefox, webkit):
        server.slow = True
        slow = first_prompt(engine, server)
        server.slow = False
        fast = statistics.median(first_prompt(engine, server) for _ in range(RUNS))
        timed.append((engine.name, slow, fast, pasted(engine, server, 10 ** 6),
                      pasted(engine, server, 10 ** 7)))
    server.stop()

    print("what a visit costs, counted at the server (bytes of every body; a 304 has none):")
    print(f"  {'engine':<9} {'first visit':>33} {'after a release changing power.js':>36}")
    for name, first, second in counted:
        cells = []
        for responses in (first, second):
            count, twice, raw, gzipped = cost(responses)
            cells.append(f"{count:2} responses {raw:>9,} raw {gzipped:>9,} gzip"
                         + (f" (twice: {', '.join(twice)})" if twice else ""))
        print(f"  {name:<9} {cells[0]}   {cells[1]}")
    for name, first, second in counted:
        print(f"  {name}, first visit: {describe(first)}")
        print(f"  {name}, after the release: {describe(second)}")
    print(f"first prompt, over a link of {LINK_BYTES_PER_S * 8 / 1e6:.1f} Mbit/s with "
          f"{LINK_DELAY_S * 1000:.0f} ms before each answer, and at full speed from 127.0.0.1 "
          f"(median of {RUNS} fresh loads); a pasted number, from the paste to the answer drawn:")
    print(f"  {'engine':<9} {'slow link':>10} {'full speed':>11} {'10^6 digits':>12} "
          f"{'10^7 digits':>12}")
    for name, slow, fast, million, ten_million in timed:
        print(f"  {name:<9} {slow:7.0f} ms {fast:8.1f} ms {million:9.0f} ms {ten_million:9.0f} ms")


if __name__ == "__main__":
    main()
