"""Options that name the program under test, given by ctest:

    --power=PATH      the program
    --launcher=WORD   what runs it, one word at a time (wine, qemu), if anything
    --windows         it is a Windows program
    --wasi            it is a WASI program, run by node
    --examples=N      how many inputs each property test tries (fewer under
                      an emulator, where each run costs more); 1000 unless
                      given

The property tests run Hypothesis's profile "power", derandomized, unless
the environment's HYPOTHESIS_PROFILE names "explore": random, with 20,000
examples.
"""

import os

import pytest
from hypothesis import HealthCheck, settings
from hypothesis.configuration import set_hypothesis_home_dir

from power_process import Program

EXPLORED_EXAMPLES = 20_000


def pytest_addoption(parser):
    parser.addoption("--power", required=True, help="the power program under test")
    parser.addoption("--launcher", action="append", default=[],
                     help="a word of the command that runs the program (repeat for each)")
    parser.addoption("--windows", action="store_true", help="the program is a Windows program")
    parser.addoption("--wasi", action="store_true", help="the program is a WASI program")
    parser.addoption("--examples", type=int, default=1000,
                     help="inputs each property test tries (in the default profile)")


@pytest.hookimpl(tryfirst=True)  # before Hypothesis's own --hypothesis-profile
def pytest_configure(config):
    # "power", what ctest runs: the same examples on every run, none
    # remembered from an earlier one, and no limit on one example's time (a
    # run under Wine may take long).
    settings.register_profile(
        "power", derandomize=True, database=None, deadline=None, print_blob=False,
        max_examples=config.getoption("--examples"),
        suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])
    # "explore", for a long run by hand: new random examples on every run,
    # many more of them. Nothing is remembered in the tree either; a failure
    # prints its input, to be pinned with @example.
    settings.register_profile(
        "explore", parent=settings.get_profile("power"), derandomize=False,
        max_examples=EXPLORED_EXAMPLES)
    settings.load_profile(os.environ.get("HYPOTHESIS_PROFILE", "power"))
    # What Hypothesis keeps on disk (tables of Unicode it builds once) goes
    # beside the program under test, into its build folder, not the tree.
    set_hypothesis_home_dir(os.path.join(
        os.path.dirname(os.path.abspath(config.getoption("--power"))), ".hypothesis"))


@pytest.fixture(scope="session")
def power(request):
    path = os.path.abspath(request.config.getoption("--power"))
    if not os.path.isfile(path):
        pytest.exit(f"no program at {path}: build it first", returncode=2)
    return Program(request.config.getoption("--launcher") + [path],
                   windows=request.config.getoption("--windows"),
                   wasi=request.config.getoption("--wasi"))
