"""Drives WebKitGTK with a profile of its own, as a person's browser has
one: a data and a cache folder, so that it keeps an HTTP cache, which
WebKitWebDriver's sessions do not. For the page benchmark, which counts
what a visit fetches. Like tests/web/firefox.mjs, it takes one command a
line on standard input, as JSON ({"op": "goto", "url": ...}, "reload", or
"run" with a function body and its arguments, whose promise is waited
for), and answers each with one line of JSON, {"value": ...} or
{"error": "..."}. Needs a display (Xvfb) and Debian's gir1.2-webkit2-4.1,
with /usr/bin/python3.
"""

import json
import shutil
import sys
import tempfile

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402  (after the versions are chosen)


def until(start):
    """Runs GLib's main loop from start(done) until done(value, error) is called."""
    result = {}
    loop = GLib.MainLoop()

    def done(value=None, error=None):
        result.update(value=value, error=error)
        loop.quit()

    start(done)
    loop.run()
    if result["error"]:
        raise RuntimeError(result["error"])
    return result["value"]


class Profile:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="power-webkit-")
        manager = WebKit2.WebsiteDataManager(base_data_directory=f"{self.folder}/data",
                                             base_cache_directory=f"{self.folder}/cache")
        context = WebKit2.WebContext.new_with_website_data_manager(manager)
        context.set_cache_model(WebKit2.CacheModel.WEB_BROWSER)
        self.view = WebKit2.WebView.new_with_context(context)
        self.window = Gtk.OffscreenWindow()
        self.window.set_default_size(1280, 800)
        self.window.add(self.view)
        self.window.show_all()

    def _load(self, begin):
        def start(done):
            def changed(_view, event):
                if event == WebKit2.LoadEvent.FINISHED:
                    self.view.disconnect(handler)
                    done()

            def failed(_view, _event, uri, error):
                self.view.disconnect(handler)
                self.view.disconnect(failure)
                done(error=f"{uri}: {error.message}")
                return True

            handler = self.view.connect("load-changed", changed)
            failure = self.view.connect("load-failed", failed)
            begin()
        until(start)

    def goto(self, url):
        self._load(lambda: self.view.load_uri(url))

    def reload(self):
        self._load(self.view.reload)

    def run(self, body, args):
        code = f"return (function () {{ {body} }}).apply(null, {json.dumps(args)});"

        def start(done):
            def finished(view, result):
                try:
                    value = view.call_async_javascript_function_finish(result)
                except GLib.Error as error:
                    done(error=error.message)
                    return
                text = value.to_json(0)
                done(json.loads(text) if text is not None else None)
            self.view.call_async_javascript_function(code, -1, None, None, None, None, finished)
        return until(start)

    def quit(self):
        self.window.destroy()
        shutil.rmtree(self.folder, ignore_errors=True)


def main():
    profile = Profile()
    try:
        for line in sys.stdin:
            command = json.loads(line)
            try:
                if command["op"] == "goto":
                    value = profile.goto(command["url"])
                elif command["op"] == "reload":
                    value = profile.reload()
                else:
                    value = profile.run(command["body"], command.get("args", []))
                reply = {"value": value}
            except Exception as error:  # reported to the caller, as firefox.mjs does
                reply = {"error": str(error)}
            sys.stdout.write(json.dumps(reply) + "\n")
            sys.stdout.flush()
    finally:
        profile.quit()


if __name__ == "__main__":
    main()
