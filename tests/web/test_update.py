"""A release published over the one a visitor has: the page they kept for
offline use gives way to the new one within two reloads, as a person's
browser meets it, with its HTTP cache and the files served as python's
http.server serves them (Last-Modified, and no Cache-Control, so that the
browser may take the old files as fresh)."""

import pathlib
import re
import time

import pytest

from test_page import PROMPTED, ended, started

VERSION = 'return document.getElementById("version").textContent;'
# The new release, ready for typing: shown by a page that has its version.
SHOWS = PROMPTED.replace("return ", 'return document.getElementById("version").textContent'
                         " === arguments[0] && ", 1)


def shown_version(folder):
    text = pathlib.Path(folder, "index.html").read_text(encoding="utf-8")
    return re.search(r'<p id="version">([^<]*)</p>', text).group(1)


def shows(session, version, timeout=20):
    """Whether the page comes to show version, ready for typing. It may load
    itself again meanwhile, once the new release's worker has taken over,
    and a script run while it does fails."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if session.run(SHOWS, version):
                return True
        except Exception:  # the page was going away, each driver says so its own way
            pass
        time.sleep(0.1)
    return False


def test_a_release_published_over_this_one_runs_within_two_reloads(engine, site, request):
    later = request.config.getoption("--next-page")
    if later is None:
        pytest.skip("no --next-page: the next release's page")
    before, after = shown_version(site.folder), shown_version(later)
    assert before != after
    with engine.open() as session:
        started(session, site.url)
        assert session.run(VERSION) == before
        session.run("return navigator.serviceWorker.ready.then(() => true);")
        session.wait("return navigator.serviceWorker.controller !== null;")
        site.folder = later
        for _ in range(2):
            session.reload()
            if shows(session, after):
                break
        assert session.run(VERSION) == after
        session.keys(["2", "Enter", "10", "Enter"])
        assert ended(session)["console"] == "n=2\nm=10\n1024"
