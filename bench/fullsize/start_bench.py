#!/usr/bin/env python3
"""Start to a usable board from the snapshot cache, against a bare Qt Widgets window.

Under one Xvfb, starts the bare window and Kestrove one after the other, RUNS times each (the order
alternating), each pinned to the benchmark cores. Each writes "first-frame <CLOCK_MONOTONIC ns>"
on its first frame (the app on the first frame that draws a Task card of the large workspace's
board); the start is the time from just before the process was created to that line. Once a
program has drawn and settled, its resident memory (VmRSS, VmHWM) is read. Prints every run, the
medians side by side, and both targets: start at most 2 times the bare window's, resident memory
at most the bare window's plus 3 times the workspace's JSON.

    start_bench.py --app build/release/Kestrove/Kestrove --bare build/release/bench/KestroveBareWindow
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
    return (frame - started) / 1e6, used


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--bare", required=True)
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
    results = {"bare": [], "app": []}
    try:
        for run in range(arguments.runs):
            order = ["bare", "app"] if run % 2 == 0 else ["app", "bare"]
            for which in order:
                home = scratch / f"run-{run}-{which}"
                shutil.copytree(fixture, home, symlinks=True)
                (home / "config").mkdir(mode=0o700)
                environment = {k: v for k, v in os.environ.items()
                               if k not in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY")}
                environment.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=str(home), TMPDIR=str(home),
                                   XDG_DATA_HOME=str(home / "data"), XDG_CONFIG_HOME=str(home / "config"),
                                   XDG_CACHE_HOME=str(home / "cache"), KESTROVE_FIRST_FRAME="1",
                                   KESTROVE_START_BOARD=board)
                command = [arguments.app] if which == "app" else [arguments.bare]
                start, used = run_once(command, environment, cores, arguments.settle)
                results[which].append((start, used["VmRSS"], used["VmHWM"]))
                print(f"run {run} {which:4}  start {start:8.1f} ms  VmRSS {used['VmRSS'] / 2**20:7.1f} MiB"
                      f"  VmHWM {used['VmHWM'] / 2**20:7.1f} MiB", flush=True)
                shutil.rmtree(home, ignore_errors=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    def median(which, index):
        return statistics.median(entry[index] for entry in results[which])

    bare_start, app_start = median("bare", 0), median("app", 0)
    bare_rss, app_rss = median("bare", 1), median("app", 1)
    bare_hwm, app_hwm = median("bare", 2), median("app", 2)
    mib = 2**20
    print(f"medians over {arguments.runs} runs (workspace JSON {workspace_bytes / mib:.1f} MiB)")
    print(f"  start to first frame   bare {bare_start:8.1f} ms   app {app_start:8.1f} ms   ratio {app_start / bare_start:5.2f}"
          f"  (target <= 2.00: {'met' if app_start <= 2 * bare_start else 'NOT met'})")
    budget = bare_rss + 3 * workspace_bytes
    print(f"  resident (VmRSS)       bare {bare_rss / mib:8.1f} MiB  app {app_rss / mib:8.1f} MiB  budget {budget / mib:.1f} MiB"
          f"  (target: {'met' if app_rss <= budget else 'NOT met'})")
    print(f"  peak resident (VmHWM)  bare {bare_hwm / mib:8.1f} MiB  app {app_hwm / mib:8.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
