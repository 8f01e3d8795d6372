"""Page benchmark: how soon the page shows its first prompt, and how many
bytes it transfers, in each browser engine.

Each engine loads the page afresh, from a new browser, RUNS times, served
from 127.0.0.1 with no caching, and this prints the median time from the
start of navigation to the program's first prompt (the page's own
Performance API mark) and the bytes transferred. The engines are driven as
the page's tests drive them (tests/web/browsers.py).

Usage: page.py --page=DIR --minibrowser=PATH --node=PATH --firefox-helper=PATH --firefox=PATH
(under xvfb-run, for WebKit)
"""

import argparse
import functools
import http.server
import os
import statistics
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402  (the tests' drivers, found above)

RUNS = 5


class _Uncached(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *_):
        pass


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
        print(f"the page's first prompt, median of {RUNS} fresh loads from 127.0.0.1")
        for engine in engines:
            loads = [engine.figures(url) for _ in range(RUNS)]
            first_prompt = statistics.median(load["first_prompt_ms"] for load in loads)
            transferred = statistics.median(load["bytes"] for load in loads)
            print(f"  {engine.name:<9} {first_prompt:7.1f} ms  {transferred:9,.0f} bytes")
        server.shutdown()


if __name__ == "__main__":
    main()
