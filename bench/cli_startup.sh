#!/usr/bin/env bash
# What starting the tool costs before it does any work of its own: commands that end before any
# request (an unknown flag; a command that needs a session when there is none) against
# /bin/true, the cost of starting any process at all. Aim: each under 5 ms more than /bin/true.
#
#   bench/cli_startup.sh [path/to/kestrove] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$root/build/release/cmd/kestrove/kestrove}"
runs="${2:-${KESTROVE_BENCH_RUNS:-200}}"
[[ -x "$tool" ]] || { echo "no kestrove binary at $tool (build it first)" >&2; exit 1; }
command -v "${CC:-cc}" >/dev/null || { echo "cli_startup: skipped, no C compiler" >&2; exit 0; }

source "$root/bench/cleanup.sh"
"${CC:-cc}" -O2 -o "$work/proctimes" "$root/bench/proctimes.c"

# No configuration, session or server: nothing is read but an empty folder.
mkdir -p "$work/config"
export KESTROVE_CONFIG_DIR="$work/config"
unset KESTROVE_SERVER KESTROVE_TOKEN KESTROVE_COMPANY KESTROVE_PROJECT

"$work/proctimes" "$runs" 5 -- \
  true /bin/true ';;' \
  unknown-flag "$tool" --version ';;' \
  signed-out "$tool" status > "$work/times"

python3 - "$work/times" <<'PY'
import sys
rows = {}
for line in open(sys.argv[1]):
    name, ms, kib, status = line.split()
    rows[name] = (float(ms), int(kib), int(status))
base = rows["true"][0]
print("cli_startup: median wall-clock time of a whole process")
print(f"  /bin/true                       {base:7.2f} ms")
for name, label in (("unknown-flag", "kestrove --version"), ("signed-out", "kestrove status (signed out)")):
    ms, kib, status = rows[name]
    print(f"  {label:30}  {ms:7.2f} ms  {kib / 1024:5.1f} MiB  exit {status}  "
          f"start-up {ms - base:5.2f} ms (aim: under 5)")
PY
