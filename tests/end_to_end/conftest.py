"""Options that name the program under test, given by ctest:

    --power=PATH      the program
    --launcher=WORD   what runs it, one word at a time (wine, qemu), if anything
    --windows         it is a Windows program
"""

import os

import pytest

from power_process import Program


def pytest_addoption(parser):
    parser.addoption("--power", required=True, help="the power program under test")
    parser.addoption("--launcher", action="append", default=[],
                     help="a word of the command that runs the program (repeat for each)")
    parser.addoption("--windows", action="store_true", help="the program is a Windows program")


@pytest.fixture(scope="session")
def power(request):
    path = request.config.getoption("--power")
    if not os.path.isfile(path):
        pytest.exit(f"no program at {path}: build it first", returncode=2)
    return Program(request.config.getoption("--launcher") + [path],
                   windows=request.config.getoption("--windows"))
