#!/usr/bin/env python3
"""Counts the instructions that the frame benchmark's steps run, under callgrind, for one build or
for two side by side. Frame times drift with a shared machine's load; these counts do not, so two
builds can be compared on a busy machine. Only the steps are counted: not the start, not the
settling between steps. The entrance passes are timed, so the count of frames (printed with it)
may still differ a little between runs of the same code.

    frame_instructions.py FRAME_BENCH [--before FRAME_BENCH] [--only NAME] [--cores A,B]

FRAME_BENCH is a Release KestroveFrameBench; --only is its ONLY argument ("switch" by default);
with --before, both run at once, each on its own core.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent


def start(bench, home, only, core, output):
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    command = ["taskset", "-c", str(core), "valgrind", "--tool=callgrind", "--collect-atstart=no",
               "--toggle-collect=(anonymous namespace)::frame*", f"--callgrind-out-file={output}",
               str(bench), str(home), "1", only]
    return subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def counted(output):
    for line in Path(output).read_text(errors="replace").splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1])
    raise SystemExit(f"callgrind wrote no totals to {output}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench")
    parser.add_argument("--before")
    parser.add_argument("--only", default="switch")
    parser.add_argument("--cores", default="0,1")
    arguments = parser.parse_args()
    cores = arguments.cores.split(",")
    builds = [("after" if arguments.before else "build", arguments.bench)]
    if arguments.before:
        builds.append(("before", arguments.before))
    work = Path(tempfile.mkdtemp())
    try:
        fixture = work / "fixture"
        subprocess.run([sys.executable, str(HERE / "make_workspace.py"), str(fixture)], check=True,
                       stdout=subprocess.DEVNULL)
        runs = []
        for index, (name, bench) in enumerate(builds):
            home = work / name
            shutil.copytree(fixture, home)
            output = work / f"{name}.callgrind"
            runs.append((name, output, start(bench, home, arguments.only, cores[index % len(cores)], output)))
        counts = {}
        for name, output, process in runs:
            printed, _ = process.communicate()
            if process.returncode != 0:
                raise SystemExit(f"{name}: the frame benchmark ended with {process.returncode}")
            frames = sum(int(found) for found in re.findall(r"^\s+shown\s+(\d+)", printed, re.MULTILINE))
            counts[name] = counted(output)
            print(f"{name:7s} {counts[name] / 1e6:10.1f} M instructions in the steps of \"{arguments.only}\""
                  f" ({frames} shown frames)")
        if arguments.before:
            change = counts["after"] / counts["before"] - 1
            print(f"after against before: {change:+.1%}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
