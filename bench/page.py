"""Page benchmark: what a visit to the page transfers, how soon it shows its
first prompt, and how long a pasted number of a million or ten million
digits takes to answer, in each browser engine.

The sizes are those of the responses of a first visit (the server's own
record, up to the service worker's having kept the page's files; index.html
is fetched as index.html and again as the folder, "./"): raw, as this
server sends them, since python's compresses nothing, and with gzip -9 and
with brotli, as a host that compresses would send them. Each engine then loads the page afresh, from a new browser,
RUNS times, served from 127.0.0.1 with no caching, and this prints the
median time from the start of navigation to the program's first prompt (the
page's own Performance API mark). Last, in one load per size, a number of
10^6 and of 10^7 digits (1, zeros, e-N) and then 3 are pasted as one text,
with their line ends, and the time from the paste to the answer drawn (the
second frame after it) is printed.
The engines are driven as the page's tests drive them (tests/web/browsers.py).

Usage: page.py --page=DIR --minibrowser=PATH --node=PATH --firefox-helper=PATH --firefox=PATH
(under xvfb-run, for WebKit)
"""

import argparse
import functools
import gzip
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402  (the tests' drivers, found above)

RUNS = 5

FIRST_PROMPT = """
const mark = performance.getEntriesByName("power-first-prompt")[0];
return mark ? mark.startTime : null;
"""
PROMPTED = """
return document.getElementById("terminal").dataset.state === "running"
    && document.getElementById("console").textContent === "n=";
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


class _Uncached(http.server.SimpleHTTPRequestHandler):
    fetched = []  # each response's file, as the server sends them

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_head(self):
        _Uncached.fetched.append(os.path.basename(self.path.split("?")[0]) or "index.html")
        return super().send_head()

    def log_message(self, *_):
        pass


def sizes(folder, names):
    """Raw, gzip -9 and brotli bytes of the named files, together, each as
    often as it is named."""
    raw = compressed = brotli = 0
    for name in names:
        data = open(os.path.join(folder, name), "rb").read()
        raw += len(data)
        compressed += len(gzip.compress(data, compresslevel=9, mtime=0))
        if shutil.which("brotli"):
            brotli += len(subprocess.run(["brotli", "-c", "-q", "11"], input=data,
                                         capture_output=True, check=True).stdout)
    return raw, compressed, brotli if shutil.which("brotli") else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--page", "--minibrowser", "--node", "--firefox-helper", "--firefox"):
        parser.add_argument(option, required=True)
    arguments = parser.parse_args()
    engines = [browsers.Chromium(),
               browsers.Firefox(arguments.node, arguments.firefox_helper, arguments.firefox),
               browsers.WebKit(arguments.minibrowser)]
    handler = functools.partial(_Uncached, directory=arguments.page)
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        rows = []
        first_visit = None
        for engine in engines:
            first_prompts = []
            for _ in range(RUNS):
                with engine.open() as session:
                    session.goto(url)
                    session.wait(PROMPTED)
                    first_prompts.append(session.run(FIRST_PROMPT))
                    if first_visit is None:
                        session.run("return navigator.serviceWorker.ready.then(() => true);")
                        first_visit = list(_Uncached.fetched)
                engine.quit()  # the next load is a new browser's, with nothing kept
            answers = []
            for digits in (10 ** 6, 10 ** 7):
                with engine.open() as session:
                    session.goto(url)
                    session.wait(PROMPTED)
                    answers.append(session.run(PASTE_TO_ANSWER, digits))
                engine.quit()
            rows.append((engine.name, statistics.median(first_prompts), *answers))
        server.shutdown()

    raw, compressed, brotli = sizes(arguments.page, first_visit)
    print(f"a first visit, in Chromium: {len(first_visit)} responses, "
          f"{', '.join(sorted(first_visit))}:")
    print(f"  {raw:,} bytes raw (this server compresses nothing), {compressed:,} with gzip -9, "
          + (f"{brotli:,} with brotli" if brotli is not None else "brotli not installed"))
    wasm = os.path.join(arguments.page, "power.wasm")
    print(f"  of which power.wasm: {os.path.getsize(wasm):,} bytes raw")
    print(f"first prompt (median of {RUNS} fresh loads from 127.0.0.1), and a pasted number "
          "from the paste to the answer drawn:")
    print(f"  {'engine':<9} {'first prompt':>12} {'10^6 digits':>12} {'10^7 digits':>12}")
    for name, first_prompt, million, ten_million in rows:
        print(f"  {name:<9} {first_prompt:9.1f} ms {million:9.0f} ms {ten_million:9.0f} ms")


if __name__ == "__main__":
    main()
