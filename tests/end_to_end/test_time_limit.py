"""The harness's own promise: a run is stopped at its time limit even while
the program keeps writing, and the test fails showing the output so far."""

import sys
import time

import pytest

from power_process import Program


def test_a_program_that_keeps_writing_is_stopped_at_the_limit():
    chatter = Program([sys.executable, "-c", "while True: print('y', flush=True)"])
    start = time.monotonic()
    with pytest.raises(pytest.fail.Exception) as failure:
        chatter.run(b"", time_limit=0.5)
    assert time.monotonic() - start < 5
    assert "stopped at its time limit of 0.5 s" in str(failure.value)
    assert "y\\n" in str(failure.value)
