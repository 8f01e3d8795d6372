"""The page as a person uses it, in a real browser engine: keystrokes into
the page, then exactly the console's text and the status once the program
has ended."""

import os

import pytest

MESSAGE = "Introduceti numere intregi pozitive"


def row(name, keys, console, two_digits=False):
    return pytest.param(keys, console, two_digits, id=name)


ROWS = [
    row("Power", ["2", "Enter", "10", "Enter"], "n=2\nm=10\n1024"),
    # m= and the message come at once: nothing more is read.
    row("UnreadableFirstNumber", ["abc", "Enter"], f"n=abc\nm={MESSAGE}"),
    row("BothOnOneLine", ["2.5 3", "Enter"], f"n=2.5 3\nm={MESSAGE}"),
    row("CtrlDAtTheFirstPrompt", ["Ctrl-D"], f"n=m={MESSAGE}"),
    row("BackspaceCorrects", ["3", "Backspace", "2", "Enter", "10", "Enter"], "n=2\nm=10\n1024"),
    row("Overflow", ["10", "Enter", "400", "Enter"], "n=10\nm=400\ninf"),
    row("TwoExponentDigits", ["10", "Enter", "6", "Enter"], "n=10\nm=6\n1e+06", two_digits=True),
]


@pytest.mark.parametrize("keys, console, two_digits", ROWS)
def test_the_page_answers_as_a_terminal_would(engine, page_url, screenshots, keys, console,
                                              two_digits, request):
    first = request.node.callspec.id == "Power"
    screenshot = os.path.join(screenshots, f"{engine.name}.png") if first else None
    shown = engine.run(page_url, keys, two_digits=two_digits, screenshot=screenshot)
    assert shown == {"console": console, "status": "status 0"}
