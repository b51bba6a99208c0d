#!/usr/bin/env python3
"""Start to a usable board from the snapshot cache, against a bare Qt Widgets window.

Under one Xvfb, starts the bare window and Kestrove one after the other (and, with --before, a
second build of Kestrove beside them), RUNS times each (the order turning), each pinned to the
benchmark cores. The app writes "board-ready <CLOCK_MONOTONIC ns>" on the first frame in which the
large workspace's board has its first screen laid out and takes input (its entrance may still be
playing), and "first-frame <ns>" on the first frame that draws a Task card; the bare window writes
"first-frame" on its first frame, which stands for both. A start is the time from just before the
process was created to the line. Once a program has drawn and settled, its resident memory
(VmRSS, VmHWM) is read. Prints every run, the medians side by side, and the targets: the board
laid out at most 2 times the bare window's start, the first card at most 3 times, resident
memory at most 75 MiB.

    start_bench.py --app build/release/cmd/kestrove/Kestrove --bare build/release/bench/KestroveBareWindow \
        [--before OTHER_BUILD/cmd/kestrove/Kestrove]
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def start_xvfb(cores):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=lambda: os.sched_setaffinity(0, cores))
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def app_environment(home, display, board):
    """The environment of a start on the copy of the fixture in `home`, on `display`, landing on `board`."""
    (home / "config").mkdir(mode=0o700)
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY")}
    environment.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=str(home), TMPDIR=str(home),
                       XDG_DATA_HOME=str(home / "data"), XDG_CONFIG_HOME=str(home / "config"),
                       XDG_CACHE_HOME=str(home / "cache"), KESTROVE_FIRST_FRAME="1", KESTROVE_START_BOARD=board)
    return environment


def memory(pid):
    values = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        name, _, rest = line.partition(":")
        if name in ("VmRSS", "VmHWM"):
            values[name] = int(rest.split()[0]) * 1024
    return values


def run_once(command, environment, cores, settle_seconds, timeout=60):
    started = time.monotonic_ns()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=lambda: os.sched_setaffinity(0, cores))
    frame = None
    ready_at = None
    output = b""
    deadline = time.monotonic() + timeout
    try:
        while frame is None and time.monotonic() < deadline:
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if not ready:
                if process.poll() is not None:
                    break
                continue
            chunk = os.read(process.stderr.fileno(), 65536)
            if not chunk:
                break
            output += chunk
            for line in output.decode(errors="replace").splitlines():
                if line.startswith("first-frame "):
                    frame = int(line.split()[1])
                elif line.startswith("board-ready "):
                    ready_at = int(line.split()[1])
        if frame is None:
            raise RuntimeError(f"{command[0]} drew no first frame:\n{output.decode(errors='replace')[-2000:]}")
        # The rest of the start-up work (the cards below the first screen, the failed refresh).
        end = time.monotonic() + settle_seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([process.stderr], [], [], 0.1)
            if ready and not os.read(process.stderr.fileno(), 65536):
                break
        used = memory(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    # A program that writes no board-ready line (the bare window) is ready with its first frame.
    ready = (ready_at if ready_at is not None else frame) - started
    return (frame - started) / 1e6, ready / 1e6, used


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--before", help="another build of the app, run beside --app")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--settle", type=float, default=3.0)
    arguments = parser.parse_args()
    cores = {int(core) for core in arguments.cores.split(",")}

    scratch = Path(tempfile.mkdtemp(prefix="kestrove-start-"))
    fixture = scratch / "fixture"
    board = subprocess.run([sys.executable, str(HERE / "make_workspace.py"), str(fixture)], check=True,
                           capture_output=True, text=True).stdout.strip()
    workspace_bytes = int((fixture / "workspace-bytes").read_text())
    xvfb, display = start_xvfb(cores)
    programs = {"bare": arguments.bare, "app": arguments.app}
    if arguments.before:
        programs["before"] = arguments.before
    names = list(programs)
    results = {name: [] for name in names}
    try:
        for run in range(arguments.runs):
            shift = run % len(names)
            order = names[shift:] + names[:shift]
            for which in order:
                home = scratch / f"run-{run}-{which}"
                shutil.copytree(fixture, home, symlinks=True)
                environment = app_environment(home, display, board)
                start, ready, used = run_once([programs[which]], environment, cores, arguments.settle)
                results[which].append((start, ready, used["VmRSS"], used["VmHWM"]))
                print(f"run {run} {which:6}  board laid out {ready:8.1f} ms  first card {start:8.1f} ms"
                      f"  VmRSS {used['VmRSS'] / 2**20:7.1f} MiB  VmHWM {used['VmHWM'] / 2**20:7.1f} MiB", flush=True)
                shutil.rmtree(home, ignore_errors=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    def median(which, index):
        return statistics.median(entry[index] for entry in results[which])

    mib = 2**20
    apps = [name for name in names if name != "bare"]
    print(f"medians over {arguments.runs} runs (workspace JSON {workspace_bytes / mib:.1f} MiB)")
    print(f"  {'':26}{'bare':>12}" + "".join(f"{name:>12}" for name in apps))
    rows = [("board laid out (ms)", 1, 1), ("first card drawn (ms)", 0, 1), ("resident VmRSS (MiB)", 2, mib),
            ("peak VmHWM (MiB)", 3, mib)]
    for label, index, unit in rows:
        print(f"  {label:26}{median('bare', index) / unit:12.1f}" +
              "".join(f"{median(name, index) / unit:12.1f}" for name in apps))
    bare = median("bare", 0)
    for name in apps:
        ready, first, rss = median(name, 1) / bare, median(name, 0) / bare, median(name, 2) / mib
        print(f"  {name}: board laid out {ready:.2f}x the bare window (target <= 2: {'met' if ready <= 2 else 'NOT met'}),"
              f" first card {first:.2f}x (target <= 3: {'met' if first <= 3 else 'NOT met'}),"
              f" resident {rss:.1f} MiB (target <= 75: {'met' if rss <= 75 else 'NOT met'})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
