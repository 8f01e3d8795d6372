"""Start-up benchmark: power against the C floor program (floor.c).

hyperfine times both in one run, each warmed up and then measured, and this
prints the median time per run of each and their ratio. hyperfine starts each
run itself, with no shell (a shell's start-up would be most of what is
timed), and gives it /dev/null as standard input (version 1.15 has no
--input): a timed run is the program's start, its two prompts, the end of its
input and its message. Given valgrind, this also prints the instructions
callgrind counts for one run of each with "2 20" as input, through the
reading, the power and its formatting: unlike times, they repeat exactly.

Usage: startup.py --hyperfine=PATH [--valgrind=PATH] POWER FLOOR
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

INPUT = b"2 20"
ANSWER = b"n=m=1.04858e+0"  # the floor writes a two-digit exponent
WARM_UP_RUNS = 50
MEASURED_RUNS = 1000


def environment():
    variables = dict(os.environ)
    variables.pop("PRINTF_EXPONENT_DIGITS", None)
    return variables


def check(program):
    """A broken program would be timed for nothing."""
    answer = subprocess.run([program], input=INPUT, capture_output=True, env=environment(),
                            check=False, timeout=30)
    if answer.returncode != 0 or not answer.stdout.startswith(ANSWER):
        sys.exit(f"startup.py: {program} answered {answer.stdout!r}, status {answer.returncode}")


def median_times(hyperfine, programs):
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "hyperfine.json")
        command = [hyperfine, "--shell=none", "--style=basic", f"--warmup={WARM_UP_RUNS}",
                   f"--runs={MEASURED_RUNS}", f"--export-json={report}"]
        for name, path in programs:
            command += ["--command-name", name, shlex.quote(path)]
        subprocess.run(command, check=True, env=environment())
        with open(report, encoding="utf-8") as results:
            return [result["median"] for result in json.load(results)["results"]]


def instruction_count(valgrind, program, input_path):
    """From callgrind's summary line "==PID== Collected : N"."""
    with open(input_path, "rb") as stdin:
        run = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                              program], stdin=stdin, capture_output=True, env=environment(),
                             check=False, timeout=120)
    found = re.search(rb"Collected : (\d+)", run.stderr)
    return int(found.group(1)) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hyperfine", required=True)
    parser.add_argument("--valgrind")
    parser.add_argument("power")
    parser.add_argument("floor")
    arguments = parser.parse_args()
    programs = [("power", arguments.power), ("C floor", arguments.floor)]
    for _, path in programs:
        check(path)

    medians = median_times(arguments.hyperfine, programs)
    print(f"start-up, standard input at its end, {MEASURED_RUNS} runs of each (hyperfine)")
    for (name, _), median in zip(programs, medians):
        print(f"  {name:<8} median {median * 1e6:8.1f} us per run")
    print(f"  ratio    {medians[0] / medians[1]:.2f} (power / C floor)")

    if arguments.valgrind:
        with tempfile.NamedTemporaryFile(prefix="power-bench-input-") as stdin:
            stdin.write(INPUT)
            stdin.flush()
            counts = [instruction_count(arguments.valgrind, path, stdin.name)
                      for _, path in programs]
        if None in counts:
            print("instructions per run: callgrind gave no count")
        else:
            print(f'instructions per run, "{INPUT.decode()}" as input (callgrind)')
            for (name, _), count in zip(programs, counts):
                print(f"  {name:<8} {count:,}")
            print(f"  ratio    {counts[0] / counts[1]:.2f} (power / C floor)")


if __name__ == "__main__":
    main()
