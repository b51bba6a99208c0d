#!/usr/bin/env python3
"""Counts the instructions of a start, from the process's first instruction to the first frame that
draws a Task card, under callgrind, for one build or for two side by side. The start's time drifts
with the machine's load and by several percent from set to set; this count does not, so a change of
a few percent in the start's work shows in one run. Starts as start_bench.py does (its fixture
workspace, its board, under one Xvfb); callgrind dumps its counts as the app is about to write its
"first-frame" line, and the app is then ended. All threads are counted. Work that waits on a timer
may run sooner or later under callgrind's slowdown than in a plain start.

    start_instructions.py --app KESTROVE [--before OTHER_KESTROVE] [--runs N] [--keep DIR]

With --keep, the dumps stay in DIR (app.N.callgrind, before.N.callgrind) for callgrind_annotate
--inclusive=yes.
"""

import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from start_bench import app_environment, start_xvfb  # noqa: E402


def counted(dump):
    for line in Path(dump).read_text(errors="replace").splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1])
    raise SystemExit(f"callgrind wrote no totals to {dump}")


def count_once(app, environment, output, timeout=900):
    command = ["valgrind", "--tool=callgrind", "--dump-before=kestrove::app::writeFirstFrameLine*",
               f"--callgrind-out-file={output}.%p", app]
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen = b""
    deadline = time.monotonic() + timeout
    try:
        # The dump is written before the line, which goes out once it is complete.
        while b"first-frame " not in seen:
            if time.monotonic() > deadline or process.poll() is not None:
                raise SystemExit(f"{app} drew no first frame under callgrind:\n" + seen.decode(errors="replace")[-2000:])
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if ready:
                seen += os.read(process.stderr.fileno(), 65536)
        return Path(f"{output}.{process.pid}.1")
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--before", help="another build of the app, counted beside --app")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--keep", help="a folder to keep the dumps in")
    arguments = parser.parse_args()
    programs = {"app": arguments.app}
    if arguments.before:
        programs["before"] = arguments.before

    scratch = Path(tempfile.mkdtemp(prefix="kestrove-start-count-"))
    keep = Path(arguments.keep) if arguments.keep else None
    if keep:
        keep.mkdir(parents=True, exist_ok=True)
    counts = {name: [] for name in programs}
    try:
        fixture = scratch / "fixture"
        board = subprocess.run([sys.executable, str(HERE / "make_workspace.py"), str(fixture)], check=True,
                               capture_output=True, text=True).stdout.strip()
        xvfb, display = start_xvfb(os.sched_getaffinity(0))
        try:
            for run in range(arguments.runs):
                for name, app in programs.items():
                    home = scratch / f"run-{run}-{name}"
                    shutil.copytree(fixture, home, symlinks=True)
                    dump = count_once(app, app_environment(home, display, board), scratch / f"{name}.{run}")
                    counts[name].append(counted(dump))
                    print(f"run {run} {name:6} {counts[name][-1] / 1e6:10.1f} M instructions to the first card",
                          flush=True)
                    if keep:
                        shutil.copy(dump, keep / f"{name}.{run}.callgrind")
                    shutil.rmtree(home, ignore_errors=True)
        finally:
            xvfb.terminate()
            xvfb.wait()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    medians = {name: statistics.median(values) for name, values in counts.items()}
    for name, value in medians.items():
        print(f"median {name:6} {value / 1e6:10.1f} M instructions")
    if arguments.before:
        print(f"app against before: {medians['app'] / medians['before'] - 1:+.1%}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
