"""A release published over the one a visitor has: the page they kept for
offline use gives way to the new one within two reloads, as a person's
browser meets it, with its HTTP cache and the files served as python's
http.server serves them (Last-Modified, and no Cache-Control, so that the
browser may take the old files as fresh); or, when something is typed
there, says a new version is ready and keeps what was typed."""

import time

import pytest

from pages import SHOWS, WORKING, shown_version, uploaded_later
from test_page import ANSWERED, answered, ended, started

VERSION = 'return document.getElementById("version").textContent;'
READY = "A new version of power is ready: reload the page to use it."
STATUS_IS = 'return document.getElementById("status").textContent === arguments[0];'
FIELD = 'return document.getElementById("line").value;'
CONSOLE = 'return document.getElementById("console").textContent;'
# What a browser does on its own from time to time: asks for the worker again.
CHECK_FOR_UPDATE = """
return navigator.serviceWorker.getRegistration().then((found) => found.update()).then(() => true);
"""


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


@pytest.fixture
def later(request, site, tmp_path):
    """The next release's page, uploaded a day after this one, and the
    versions before and after."""
    folder = request.config.getoption("--next-page")
    if folder is None:
        pytest.skip("no --next-page: the next release's page")
    uploaded = uploaded_later(folder, site.folder, tmp_path)
    before, after = shown_version(site.folder), shown_version(uploaded)
    assert before != after
    return uploaded, before, after


def kept_offline(session, url):
    started(session, url)
    session.wait(WORKING)


def test_a_release_published_over_this_one_runs_within_two_reloads(engine, site, later):
    later, before, after = later
    with engine.open() as session:
        kept_offline(session, site.url)
        assert session.run(VERSION) == before
        site.folder = later
        for _ in range(2):
            session.reload()
            if shows(session, after):
                break
        assert session.run(VERSION) == after
        assert answered(session) == ANSWERED


def test_a_release_published_while_an_answer_is_typed_says_so_and_keeps_it(engine, site, later):
    later, before, _ = later
    with engine.open() as session:
        kept_offline(session, site.url)
        session.keys(["2", "Enter", "1"])
        site.folder = later
        session.run(CHECK_FOR_UPDATE)
        session.wait(STATUS_IS, READY)
        kept = (session.run(VERSION), session.run(FIELD), session.run(CONSOLE))
        session.keys(["0", "Enter"])
        shown = ended(session)
    assert kept == (before, "1", "n=2\nm=")
    assert shown["console"] == ANSWERED

