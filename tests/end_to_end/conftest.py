"""Options that name the program under test, given by ctest:

    --power=PATH      the program
    --launcher=WORD   what runs it, one word at a time (wine, qemu), if anything
    --windows         it is a Windows program
    --examples=N      how many inputs each property test tries (fewer under
                      an emulator, where each run costs more)
"""

import os

import pytest
from hypothesis import HealthCheck, settings

from power_process import Program


def pytest_addoption(parser):
    parser.addoption("--power", required=True, help="the power program under test")
    parser.addoption("--launcher", action="append", default=[],
                     help="a word of the command that runs the program (repeat for each)")
    parser.addoption("--windows", action="store_true", help="the program is a Windows program")
    parser.addoption("--examples", type=int, default=200,
                     help="inputs each property test tries")


def pytest_configure(config):
    # The same examples on every run, none remembered from an earlier one,
    # and no limit on one example's time: a run under Wine may take long.
    settings.register_profile(
        "power", derandomize=True, database=None, deadline=None, print_blob=False,
        max_examples=config.getoption("--examples"),
        suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])
    settings.load_profile("power")


@pytest.fixture(scope="session")
def power(request):
    path = request.config.getoption("--power")
    if not os.path.isfile(path):
        pytest.exit(f"no program at {path}: build it first", returncode=2)
    return Program(request.config.getoption("--launcher") + [path],
                   windows=request.config.getoption("--windows"))
