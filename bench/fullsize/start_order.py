#!/usr/bin/env python3
"""Writes the functions of the app that a start runs, for the linker to place side by side.

The kernel maps a program's code in blocks around each page a run touches, so start-up code
spread over the whole program keeps nearly all of it resident. Runs a Release build of the app
under callgrind, on the large workspace's board as start_bench.py starts it, until its first frame
and SETTLE seconds more (the cards below the first screen, the entrance, the failed refresh), and
writes every function of the program it ran, one symbol a line, sorted, to OUT. Needs valgrind and
Xvfb. Run it again when the start's code has changed much; a function missing from the list only
costs its block of resident code. The Release build with unity batches (KESTROVE_UNITY) inlines
otherwise than the plain one, so their starts run functions of other names: with --add, the
functions are added to those OUT already holds, and one list serves both builds (a name the program
lacks costs nothing).

    start_order.py --app build/release/cmd/kestrove/Kestrove [--out Kestrove/start-functions.txt] [--add]
"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from start_bench import app_environment, start_xvfb  # noqa: E402


def run_under_callgrind(app, environment, output, settle_seconds, timeout=600):
    command = ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no", "--compress-pos=no",
               "--dump-line=no", f"--callgrind-out-file={output}.%p", app]
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen = b""
    deadline = time.monotonic() + timeout
    try:
        while b"first-frame " not in seen:
            if time.monotonic() > deadline or process.poll() is not None:
                raise SystemExit("the app drew no first frame under callgrind:\n" + seen.decode(errors="replace")[-2000:])
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if ready:
                seen += os.read(process.stderr.fileno(), 65536)
        end = time.monotonic() + settle_seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if ready and not os.read(process.stderr.fileno(), 65536):
                raise SystemExit("the app ended under callgrind before it had settled")
        # callgrind_control finds the run through the temporary folder the app was given.
        subprocess.run(["callgrind_control", "--dump", str(process.pid)], env=environment, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        dump = Path(f"{output}.{process.pid}.1")
        # Written in pieces: done once its size holds still.
        size = 0
        while True:
            if time.monotonic() > deadline:
                raise SystemExit("callgrind wrote no dump")
            current = dump.stat().st_size if dump.exists() else 0
            if current > 0 and current == size:
                return dump
            size = current
            time.sleep(1)
    finally:
        process.kill()
        process.wait()


def functions_run(dump, program):
    """The functions of `program` that the dump counts, by their symbols."""
    names = set()
    current = None
    with open(dump, errors="replace") as lines:
        for line in lines:
            if line.startswith("ob="):
                current = line[3:].strip()
            elif line.startswith("fn=") and current == program:
                # callgrind tells apart functions of one name with "'2" and on.
                names.add(re.sub(r"'\d+$", "", line[3:].strip()))
    return names


def defined_functions(program):
    listing = subprocess.run(["nm", "--defined-only", program], check=True, capture_output=True, text=True).stdout
    return {fields[2] for fields in (line.split() for line in listing.splitlines())
            if len(fields) == 3 and fields[1] in "tTwW"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--out", default=str(HERE.parent.parent / "Kestrove" / "start-functions.txt"))
    parser.add_argument("--settle", type=float, default=20.0, help="seconds under callgrind after the first frame")
    parser.add_argument("--add", action="store_true", help="keep the functions OUT already names")
    arguments = parser.parse_args()
    program = os.path.realpath(arguments.app)

    scratch = Path(tempfile.mkdtemp(prefix="kestrove-order-"))
    try:
        fixture = scratch / "fixture"
        board = subprocess.run([sys.executable, str(HERE / "make_workspace.py"), str(fixture)], check=True,
                               capture_output=True, text=True).stdout.strip()
        xvfb, display = start_xvfb(os.sched_getaffinity(0))
        try:
            home = scratch / "home"
            shutil.copytree(fixture, home, symlinks=True)
            dump = run_under_callgrind(program, app_environment(home, display, board), scratch / "callgrind",
                                       arguments.settle)
        finally:
            xvfb.terminate()
            xvfb.wait()
        names = functions_run(dump, program) & defined_functions(program)
        if arguments.add and Path(arguments.out).exists():
            names |= set(Path(arguments.out).read_text().split())
        names = sorted(names)
        Path(arguments.out).write_text("".join(name + "\n" for name in names))
        print(f"{len(names)} functions written to {arguments.out}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
