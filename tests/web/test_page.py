"""The page as a person uses it, in a real browser engine: keystrokes and
pastes into the page, then exactly the console's text and the status once
the program has ended. #console is the current run's text; earlier runs
stay in #history."""

import os
import pathlib
import re
import time

import pytest

from pages import PROMPTED, WORKING

MESSAGE = "Introduceti numere intregi pozitive"

SHOWN = """
const text = (id) => document.getElementById(id).textContent;
return {console: text("console"), status: text("status"), history: text("history"),
        state: document.getElementById("terminal").dataset.state};
"""
STATE_IS = 'return document.getElementById("terminal").dataset.state === arguments[0];'
CLICK = "document.getElementById(arguments[0]).click();"
# A paste as the browser delivers it: the text rides on the event. (A real
# Ctrl-V needs the system clipboard, which headless engines do not share.)
# Firefox takes the text from the event's older dataType and data members.
PASTE = """
const data = new DataTransfer();
data.setData("text/plain", arguments[0]);
document.activeElement.dispatchEvent(new ClipboardEvent("paste", {
    clipboardData: data, dataType: "text/plain", data: arguments[0],
    bubbles: true, cancelable: true}));
"""


# The texts marked as Romanian in the console, which the page marks English.
ROMANIAN = """
return document.documentElement.lang === "en"
    ? [...document.querySelectorAll('#console [lang="ro"]')].map((node) => node.textContent)
    : null;
"""
# How long "Run again" takes no Enter after a run ends, and a little more.
AGAIN_HOLD_S = 1.2
LABEL = 'return document.getElementById("line").getAttribute("aria-label");'


def started(session, url):
    session.goto(url)
    session.wait(PROMPTED)


def ended(session):
    session.wait(STATE_IS, "ended")
    return session.run(SHOWN)


# What most tests type, and the console it gives.
TWO_TEN = ["2", "Enter", "10", "Enter"]
ANSWERED = "n=2\nm=10\n1024"


def answered(session):
    """Types 2 Enter 10 Enter at the first prompt, and gives the console
    once the run has ended."""
    session.keys(TWO_TEN)
    return ended(session)["console"]


def row(name, keys, console, two_digits=False):
    return pytest.param(keys, console, two_digits, id=name)


ROWS = [
    row("Power", TWO_TEN, ANSWERED),
    # m= and the message come at once: nothing more is read.
    row("UnreadableFirstNumber", ["abc", "Enter"], f"n=abc\nm={MESSAGE}"),
    row("BothOnOneLine", ["2.5 3", "Enter"], f"n=2.5 3\nm={MESSAGE}"),
    row("CtrlDAtTheFirstPrompt", ["Ctrl-D"], f"n=m={MESSAGE}"),
    row("BackspaceCorrects", ["3", "Backspace", "2", "Enter", "10", "Enter"], ANSWERED),
    row("Overflow", ["10", "Enter", "400", "Enter"], "n=10\nm=400\ninf"),
    row("TwoExponentDigits", ["10", "Enter", "6", "Enter"], "n=10\nm=6\n1e+06", two_digits=True),
    # Each character handed over alone (Ctrl-D after it), so that the
    # program waits in every place that takes one: a function that Asyncify
    # left out on the way there garbles the run or traps.
    row("EachCharacterAlone", [key for c in " +1.5e+1 2" for key in (c, "Ctrl-D")] + ["Enter"],
        "n= +1.5e+1 m=2\n225"),
]


@pytest.mark.parametrize("keys, console, two_digits", ROWS)
def test_the_page_answers_as_a_terminal_would(engine, site, keys, console, two_digits):
    with engine.open() as session:
        started(session, site.url)
        if two_digits:
            session.run(CLICK, "two-digits")
            session.wait(PROMPTED)
        session.keys(keys)
        shown = ended(session)
        romanian = session.run(ROMANIAN)
    assert (shown["console"], shown["status"]) == (console, "status 0")
    assert romanian == [MESSAGE] * console.count(MESSAGE)


def test_the_field_is_named_for_the_number_it_asks_for(engine, site):
    with engine.open() as session:
        started(session, site.url)
        first = session.run(LABEL)
        session.keys(["2", "Enter"])
        session.wait('return document.getElementById("console").textContent === "n=2\\nm=";')
        second = session.run(LABEL)
        session.keys(["10", "Enter"])
        session.wait(STATE_IS, "ended")
        anew = session.run(CLICK + LABEL, "again")  # before the new run's program asks
    assert (first, second, anew) == ("Answer for n", "Answer for m", "Your answer to the prompt")


# Whether the field shows all that is typed in it, and how wide it is
# against twenty characters of its font.
FIELD = """
const line = document.getElementById("line");
const probe = document.createElement("span");
probe.textContent = "0".repeat(20);
probe.style.font = getComputedStyle(line).font;
probe.style.position = "absolute";
document.body.append(probe);
const twenty = probe.getBoundingClientRect().width;
probe.remove();
return {width: line.clientWidth, twenty: twenty,
        whole: line.scrollWidth <= line.clientWidth && line.scrollHeight <= line.clientHeight + 1,
        overflow: document.documentElement.scrollWidth > document.documentElement.clientWidth};
"""


def test_the_field_shows_all_that_is_typed_at_a_phones_width(engine, site):
    number = "2." + "0" * 38  # 40 characters
    with engine.open() as session:
        session.viewport(360, 800)
        started(session, site.url)
        session.keys([number])
        field = session.run(FIELD)
        session.keys(["Enter", "10", "Enter"])
        shown = ended(session)
    assert field["width"] >= field["twenty"] and field["whole"] and not field["overflow"], field
    assert shown["console"] == f"n={number}\nm=10\n1024"


def test_a_pasted_number_of_a_million_digits_is_read_whole(engine, site):
    # 10^1000000 · 10^-1000000 is 1 exactly, however long: 1 cubed is 1.
    number = "1" + "0" * 1_000_000 + "e-1000000"
    with engine.open() as session:
        started(session, site.url)
        session.run(PASTE, number)
        session.keys(["Enter", "3", "Enter"])
        shown = ended(session)
        # Read aloud as how long it is, not digit by digit.
        aloud = session.run("""
            return [document.getElementById("announcer").textContent,
                    document.querySelector("#console .typed").getAttribute("aria-hidden")];""")
    # Drawn folded, its first and last thousand characters: the answer, 1,
    # shows that the program read every digit.
    folded = f"{number[:1000]} … 998,010 more characters … {number[-1000:]}"
    assert shown["console"] == f"n={folded}\nm=3\n1"
    assert shown["status"] == "status 0"
    assert aloud == ["pasted 1,000,010 characters", "true"]


# From the answer to the second frame after it, which has laid out and
# drawn it, in milliseconds; and whether anything is wider than the page.
TIMED_ANSWER = """
window.powerFrame = new Promise((done) => {
    const terminal = document.getElementById("terminal");
    new MutationObserver((_, observer) => {
        if (terminal.dataset.state !== "ended") {
            return;
        }
        observer.disconnect();
        const answered = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => done({
            frame: performance.now() - answered,
            overflow: document.documentElement.scrollWidth > document.documentElement.clientWidth})));
    }).observe(terminal, {attributes: true});
});
"""


def test_a_pasted_number_of_ten_million_digits_is_drawn_wrapped_and_at_once(engine, site):
    number = "1" + "0" * 10_000_000 + "e-10000000"
    with engine.open() as session:
        session.viewport(360, 800)
        started(session, site.url)
        session.run(TIMED_ANSWER)
        session.run(PASTE, number)
        session.keys(["Enter", "3", "Enter"])
        drawn = session.run("return window.powerFrame;")
        shown = session.run(SHOWN)
        typed = session.run('return document.querySelector("#console .typed").textContent.length;')
    assert shown["console"].endswith("\nm=3\n1") and shown["status"] == "status 0"
    assert drawn["frame"] < 1000 and not drawn["overflow"], drawn
    assert typed < 10_000, typed  # drawn folded: the program has every digit


def test_a_paste_of_lines_hands_each_over_and_keeps_the_rest_to_edit(engine, site):
    with engine.open() as session:
        started(session, site.url)
        session.run(PASTE, "2\r\n1")  # as copied on Windows
        session.keys(["0", "Enter"])
        shown = ended(session)
    assert shown["console"] == ANSWERED


def test_an_enter_too_many_keeps_the_answer_and_a_later_one_runs_again(engine, site):
    with engine.open() as session:
        started(session, site.url)
        session.keys(TWO_TEN)
        session.wait(STATE_IS, "ended")
        session.keys(["Enter"])  # at once, on "Run again", where the focus now is
        assert session.run(SHOWN) == {"console": ANSWERED, "status": "status 0",
                                      "history": "", "state": "ended"}
        time.sleep(AGAIN_HOLD_S)
        session.keys(["Enter"])  # once the answer has been read
        session.wait(PROMPTED)
        shown = session.run(SHOWN)
        assert shown["history"] == "n=2\nm=10\n1024\n[status 0]"
        session.run(CLICK, "clear")
        assert session.run(SHOWN)["history"] == ""
        session.keys(["3", "Enter", "2", "Enter"])  # the new run goes on
        assert ended(session)["console"] == "n=3\nm=2\n9"


def test_what_was_typed_is_set_apart_from_what_the_program_wrote(engine, site):
    with engine.open() as session:
        started(session, site.url)
        session.keys(["7", "Enter", "2"])
        session.run(CLICK, "end")
        shown = ended(session)
        parts = session.run("""
            const style = (node) => getComputedStyle(node);
            const console = document.getElementById("console");
            const typed = [...console.querySelectorAll(".typed")];
            return {typed: typed.map((span) => span.textContent),
                    looks: typed.map((span) => [style(span).color, style(span).fontWeight]),
                    program: [style(console).color, style(console).fontWeight]};""")
    assert shown["console"] == "n=7\nm=249"
    assert parts["typed"] == ["7\n", "2"]
    assert all(look != parts["program"] for look in parts["looks"])


def test_a_change_of_the_setting_while_a_run_waits_says_so_and_keeps_it(engine, site):
    with engine.open() as session:
        started(session, site.url)
        session.keys(["2", "Enter"])
        session.run(CLICK, "two-digits")
        session.wait(PROMPTED)
        during = session.run(SHOWN)
        session.keys(["10", "Enter", "6", "Enter"])
        shown = ended(session)
    assert during["status"] == \
        "A new run, with two exponent digits; the one before is kept above."
    assert during["history"] == "n=2\nm=\n[stopped: the setting changed]"
    assert (shown["console"], shown["status"]) == ("n=10\nm=6\n1e+06", "status 0")


def test_two_quick_changes_of_the_setting_leave_one_run(engine, site):
    with engine.open() as session:
        started(session, site.url)
        session.run("""
            const box = document.getElementById("two-digits");
            box.click();
            return Promise.resolve().then(() => box.click());""")
        session.wait(PROMPTED)
        session.keys(["10", "Enter", "6", "Enter"])
        shown = ended(session)
    assert (shown["console"], shown["history"]) == ("n=10\nm=6\n1e+006", "")


def test_two_quick_changes_after_typing_keep_the_typed_run_and_say_so(engine, site):
    with engine.open() as session:
        started(session, site.url)
        session.keys(["2", "Enter", "3"])  # 3 typed, not entered
        session.run("""
            const box = document.getElementById("two-digits");
            box.click();
            return Promise.resolve().then(() => box.click());""")
        session.wait(PROMPTED)
        during = session.run(SHOWN)
        in_the_field = session.run('return document.getElementById("line").value;')
        session.keys(["Enter", "2", "Enter"])
        shown = ended(session)
    assert during["status"] == \
        "A new run, with three exponent digits; the one before is kept above."
    assert during["history"] == "n=2\nm=\n[stopped: the setting changed]"
    assert in_the_field == "3"
    assert shown["console"] == "n=3\nm=2\n9"


def broken(name, fault, said):
    return pytest.param(fault, said, id=name)


# The module as the page names it, by its content.
MODULE = r"power\.[0-9a-f]{8}\.wasm"


@pytest.mark.parametrize("fault, said", [
    broken("Missing", lambda site: site.missing.add("power.wasm"),
           f"{MODULE} could not be loaded: the server answered 404"),
    broken("NotAModule", lambda site: site.bodies.update({"power.wasm": b"<!doctype html>"}),
           f"{MODULE} is damaged"),
    broken("Truncated", lambda site: site.bodies.update({"power.wasm": pathlib.Path(
        site.path("power.wasm")).read_bytes()[:100_000]}), f"{MODULE} is damaged"),
    broken("WrongModule", lambda site: site.bodies.update({"power.wasm": b"\0asm\1\0\0\0"}),
           f"{MODULE} does not fit this page"),
])
def test_a_module_that_cannot_run_is_said_and_nothing_takes_typing(engine, site, fault, said):
    fault(site)
    with engine.open() as session:
        session.goto(site.url)
        session.wait(STATE_IS, "failed")
        session.keys(["2", "Enter"])
        shown = session.run(SHOWN)
        controls = session.run("""
            return ["line", "end", "two-digits"].map((id) => document.getElementById(id).disabled)
                .concat(document.getElementById("again").disabled);""")
    assert re.match(said, shown["status"]), shown["status"]
    assert shown["console"] == ""
    assert controls == [True, True, True, True]


def test_a_script_that_never_runs_leaves_a_page_that_says_what_to_do(engine, site):
    site.missing.add("power.js")
    with engine.open() as session:
        session.goto(site.url)
        session.wait('return document.readyState === "complete";')
        status = " ".join(session.run(SHOWN)["status"].split())
    assert re.fullmatch(r"power has not started: its script, power\.[0-9a-f]{8}\.js, could not "
                        r"be loaded\. Serve it beside index\.html, or unpack the page again, and "
                        r"reload\.", status), status


# A page that holds the page in a frame and notes each status the frame
# shows, from before its script has run to its load event, which the
# outer page's own load waits for.
WATCHED = b"""<!doctype html>
<iframe src="index.html"></iframe>
<script>
const frame = document.querySelector("iframe");
window.seen = [];
const look = () => {
    const status = frame.contentDocument?.getElementById("status");
    if (status && window.seen.at(-1) !== status.textContent) {
        window.seen.push(status.textContent);
    }
};
const timer = setInterval(look, 5);
frame.addEventListener("load", () => { look(); clearInterval(timer); });
</script>
"""


def test_a_slow_script_is_waited_for_and_never_called_missing(engine, site):
    site.delays["power.js"] = 1.5
    site.bodies["watched.html"] = WATCHED
    with engine.open() as session:
        session.goto(site.url.replace("index.html", "watched.html"))
        seen = session.run("return window.seen;")
    # Empty until the script runs; then it loads, and has the module at
    # once or soon after.
    assert seen[0] == "" and set(seen) <= {"", "Loading power…"}, seen


@pytest.mark.parametrize("fault, said", [
    broken("NoWorker", lambda site: site.missing.add("service-worker.js"),
           r"No offline copy: its service worker did not start \("),
    broken("AFileMissing", lambda site: site.missing.add("icon.svg"),
           r"No offline copy: its service worker could not keep icon\.svg \(the server "
           r"answered 404"),
    # Other bytes than the release's: the worker fetches the manifest
    # itself, with the hash it was built with.
    broken("AFileChanged", lambda site: site.bodies.update({"manifest.webmanifest": b"{}"}),
           r"No offline copy: its service worker could not keep manifest\.webmanifest \(it is not "
           r"this release's"),
])
def test_a_worker_that_cannot_keep_the_page_is_said_and_the_page_still_runs(engine, site, fault,
                                                                           said):
    fault(site)
    with engine.open() as session:
        started(session, site.url)
        shown_said = session.wait("""
            const offline = document.getElementById("offline");
            return !offline.hidden && offline.textContent;""")
        session.keys(TWO_TEN)
        shown = ended(session)
    assert re.match(said, shown_said), shown_said
    assert shown["console"] == ANSWERED


def test_a_module_served_with_another_type_still_runs(engine, site):
    site.types["power.wasm"] = "application/octet-stream"
    with engine.open() as session:
        started(session, site.url)
        assert answered(session) == ANSWERED


def test_what_is_typed_while_it_loads_is_read_when_the_program_asks(engine, site):
    site.delays["power.wasm"] = 2
    with engine.open() as session:
        session.goto(site.url)
        loading = session.run(SHOWN)
        in_the_field = session.run('return document.getElementById("line").placeholder;')
        session.keys(["7", "Enter", "2", "Enter"])
        typed_ahead = session.run(SHOWN)
        shown = ended(session)
    assert (loading["state"], loading["status"], in_the_field) == \
        ("loading", "Loading power…", "Loading power…")
    # Echoed at once, as a terminal echoes what is typed ahead, and read by
    # the program as if typed at its prompts.
    assert (typed_ahead["state"], typed_ahead["console"]) == ("loading", "7\n2\n")
    assert (shown["console"], shown["status"]) == ("7\n2\nn=m=49", "status 0")


def test_a_trap_ends_the_run_with_its_reason(engine, site, request):
    site.bodies["power.wasm"] = pathlib.Path(request.config.getoption("--trap-module")).read_bytes()
    with engine.open() as session:
        session.goto(site.url)
        shown = ended(session)
    assert shown["console"] == "n="
    assert shown["status"].startswith("power stopped: RuntimeError"), shown["status"]


def test_opened_as_a_file_it_runs_without_a_server(engine, request):
    url = pathlib.Path(request.config.getoption("--page"), "index.html").resolve().as_uri()
    with engine.open() as session:
        started(session, url)
        assert answered(session) == ANSWERED
        # No manifest, which browsers refuse to load from a file.
        assert session.run(MANIFEST) is None
        errors = session.errors()
    assert not errors, errors  # None: the engine's driver gives no console


MANIFEST = 'return document.querySelector(\'link[rel="manifest"]\')?.href ?? null;'


def test_after_one_visit_it_runs_offline(engine, site):
    with engine.open() as session:
        started(session, site.url)
        assert session.run(MANIFEST).endswith("/manifest.webmanifest")
        session.wait(WORKING)
        site.stop()
        session.reload()
        session.wait(PROMPTED)
        assert answered(session) == ANSWERED
        # The page's other address, its folder, is the page too.
        started(session, site.url.removesuffix("index.html"))


def test_another_address_in_the_pages_folder_is_the_servers_not_the_page(engine, site):
    site.bodies["other.html"] = b"<!doctype html><title>other</title><p>Another page."
    with engine.open() as session:
        started(session, site.url)
        session.wait(WORKING)
        session.goto(site.url.replace("index.html", "other.html"))
        shown = session.run("return document.body.innerText;")
    assert shown == "Another page.", shown


# Caches of the origin before the page's first visit: an earlier release's
# of this page, as releases named them before and since, another copy's at
# another address, and one that is no page's.
PLANT = """
const scope = new URL("./", location.href).href;
return Promise.all(["power-1.0.0", `power-0123456789abcdef ${scope}`,
                    "power-0123456789abcdef http://127.0.0.1:1/elsewhere/", "someone-else"]
    .map((name) => caches.open(name))).then(() => true);
"""


def test_a_worker_that_takes_over_deletes_the_earlier_caches_of_its_page_alone(engine, site):
    site.bodies["blank.html"] = b"<!doctype html>"
    with engine.open() as session:
        session.goto(site.url.replace("index.html", "blank.html"))
        session.run(PLANT)
        started(session, site.url)
        session.wait(WORKING)
        names = session.run("return caches.keys();")
    scope = site.url.removesuffix("index.html")
    ours = [name for name in names if re.fullmatch(rf"power-[0-9a-f]{{16}} {re.escape(scope)}", name)]
    assert len(ours) == 1 and sorted(set(names) - set(ours)) == [
        "power-0123456789abcdef http://127.0.0.1:1/elsewhere/", "someone-else"], names


# The terminal, its edge against the page, the typed text and the status.
LOOKS = """
document.documentElement.style.zoom = arguments[0];
const style = (id) => getComputedStyle(document.getElementById(id));
return {dark: matchMedia("(prefers-color-scheme: dark)").matches,
        overflow: document.documentElement.scrollWidth > document.documentElement.clientWidth,
        page: getComputedStyle(document.body).backgroundColor,
        edge: style("terminal").borderTopColor,
        terminal: style("terminal").backgroundColor,
        typed: getComputedStyle(document.querySelector(".typed")).color,
        text: style("terminal").color};
"""


def contrast(first, second):
    """WCAG's contrast ratio of two colours given as rgb(...) or rgba(...)."""
    def luminance(colour):
        channels = [int(part) / 255 for part in colour[colour.index("(") + 1:-1].split(",")[:3]]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


@pytest.mark.parametrize("scheme", ["light", "dark"])
@pytest.mark.parametrize("width, zoom", [(1280, 1), (360, 1), (1280, 2)])
def test_it_fits_the_screen_and_shows_its_parts_in_either_scheme(engine, site, screenshots,
                                                                  scheme, width, zoom):
    with engine.open(dark=scheme == "dark") as session:
        session.viewport(width, 800)
        started(session, site.url)
        session.keys(TWO_TEN)
        session.wait(STATE_IS, "ended")
        session.keys(["Enter", "7", "Enter"])  # one run above, one waiting
        looks = session.run(LOOKS, str(zoom))
        session.screenshot(os.path.join(screenshots, f"{engine.name}-{width}-{zoom}x-{scheme}.png"))
    if looks["dark"] != (scheme == "dark"):
        pytest.skip(f"{engine.name} here does not take the {scheme} scheme from its driver")
    assert not looks["overflow"]
    assert contrast(looks["edge"], looks["page"]) >= 3, looks
    assert contrast(looks["text"], looks["terminal"]) >= 7, looks
    assert contrast(looks["typed"], looks["terminal"]) >= 7, looks
