"""What the page's tests and its benchmark share: scripts that tell a
page's state, run in it, and what they know of a page's folder (the version
it shows, and a copy of it uploaded later, as a next release is)."""

import os
import pathlib
import re
import shutil

# The program waits at its first prompt, ready for typing.
PROMPTED = """
return document.getElementById("terminal").dataset.state === "running"
    && document.getElementById("console").textContent === "n=";
"""
# As PROMPTED, on a page that shows the version arguments[0].
SHOWS = PROMPTED.replace("return ", 'return document.getElementById("version").textContent'
                         " === arguments[0] && ", 1)
# The page's worker active, and the page its client.
WORKING = """
return navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null);
"""


def shown_version(folder):
    """The version the folder's index.html shows under the terminal."""
    text = pathlib.Path(folder, "index.html").read_text(encoding="utf-8")
    return re.search(r'<p id="version">([^<]*)</p>', text).group(1)


def uploaded_later(folder, than, into):
    """folder copied into the folder into, its files dated a day after the
    newest of than's, as an upload of the next release is: a page built in
    the same second would otherwise be the same to a server that tells
    files apart by their time."""
    copy = pathlib.Path(shutil.copytree(folder, os.path.join(into, "next")))
    day_after = max(path.stat().st_mtime for path in pathlib.Path(than).iterdir()) + 86400
    for path in copy.iterdir():
        os.utime(path, (day_after, day_after))
    return copy
