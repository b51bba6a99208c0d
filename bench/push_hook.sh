#!/usr/bin/env bash
# What the recording hook adds to `git push`: one commit pushed to a local bare remote, with the
# hook installed and without, with the server up (a loopback server that answers POSTs 201) and
# down (a port that refuses), the pushes of the three taking turns. Aim: with the hook, at most
# 1.2 times the push without it. A fourth repository's hook runs the tool through a stopwatch, for
# the hook's own process, git commands included (aim: under 15 ms).
#
#   bench/push_hook.sh [path/to/kestrove] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$root/build/release/cmd/kestrove/kestrove}"
runs="${2:-${KESTROVE_BENCH_RUNS:-30}}"
[[ -x "$tool" ]] || { echo "no kestrove binary at $tool (build it first)" >&2; exit 1; }
for needed in git python3 "${CC:-cc}"; do
  command -v "$needed" >/dev/null || { echo "push_hook: skipped, $needed is not installed" >&2; exit 0; }
done
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"

source "$root/bench/cleanup.sh"
"${CC:-cc}" -O2 -o "$work/proctimes" "$root/bench/proctimes.c"

cat > "$work/server.py" <<'PY'
import socket, sys, threading
answer = b"HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}"
def serve(conn):
    with conn:
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(65536)
            if not chunk: return
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-length:"): length = int(line.split(b":")[1])
        while len(body) < length:
            chunk = conn.recv(65536)
            if not chunk: return
            body += chunk
        conn.sendall(answer)
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0)); s.listen(64)
print(s.getsockname()[1], flush=True)
while True:
    c, _ = s.accept(); threading.Thread(target=serve, args=(c,), daemon=True).start()
PY
python3 "$work/server.py" > "$work/port" &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
up="http://127.0.0.1:$(cat "$work/port")"
# A port nothing listens on: connections are refused at once.
down="http://127.0.0.1:$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"

export HOME="$work/home" GIT_CONFIG_NOSYSTEM=1 TMPDIR="$work"
export GIT_AUTHOR_NAME=Bench GIT_AUTHOR_EMAIL=bench@example.test GIT_COMMITTER_NAME=Bench GIT_COMMITTER_EMAIL=bench@example.test
unset DBUS_SESSION_BUS_ADDRESS KESTROVE_HOOK
mkdir -p "$HOME"

# A repository with a bare remote and a configuration folder of its own, whose recording store
# names `server`; `hooked` decides whether its pre-push hook holds the block.
prepare() {
  local name="$1" server="$2" hooked="$3"
  export KESTROVE_CONFIG_DIR="$work/config-$name"
  git init -q --bare -b main "$work/$name.git"
  git clone -q "$work/$name.git" "$work/$name" 2>/dev/null
  (cd "$work/$name" && git checkout -q -B main && echo '{"project":"KV"}' > .kestrove.json &&
     git add -A && git commit -q -m first && git push -q origin main)
  if [[ "$hooked" == yes ]]; then
    (cd "$work/$name" && echo kvr_bench | KESTROVE_SERVER="$server" "$tool" setup --key-stdin --no-sync --json >/dev/null)
  fi
}

prepare plain "$up" no
prepare hook-up "$up" yes
prepare hook-down "$down" yes
# Its hook runs the tool under the stopwatch, which notes each run's time.
prepare hook-timed "$up" yes
sed -i "s|\"$tool\" hook pre-push|\"$work/proctimes\" --record \"$work/hook.times\" -- \"$tool\" hook pre-push|" \
  "$work/hook-timed/.git/hooks/pre-push"

# The detached flushers work in $work (their working folder). Each timed push waits for those of
# the pushes before it, which report a push once git has ended, so that none of them runs during a
# timed push it has nothing to do with: only what they do while their own push runs is measured.
wait_for_flushers() {
  local tries proc busy
  for tries in $(seq 200); do
    busy=no
    for proc in /proc/[0-9]*; do
      [[ "$(readlink "$proc/cwd" 2>/dev/null)" == "$work" ]] && { busy=yes; break; }
    done
    [[ "$busy" == no ]] && return 0
    sleep 0.05
  done
}

# One new commit in each repository (not timed), then each one's push, timed by the stopwatch.
for i in $(seq "$runs"); do
  for name in plain hook-up hook-down hook-timed; do
    wait_for_flushers
    echo "$i" > "$work/$name/n.txt"
    git -C "$work/$name" add n.txt
    git -C "$work/$name" commit -q -m "change $i"
    KESTROVE_CONFIG_DIR="$work/config-$name" \
      "$work/proctimes" --record "$work/$name.times" -- git -C "$work/$name" push -q origin main
  done
done
# Every background flusher has to be gone before the folder is removed.
wait_for_flushers

python3 - "$work" <<'PY'
import statistics, sys
def median(name):
    return statistics.median(float(line) for line in open(f"{sys.argv[1]}/{name}.times"))
base, up, down, hook = median("plain"), median("hook-up"), median("hook-down"), median("hook")
print(f"push_hook: git push of one commit to a local bare remote, median")
print(f"  without hook            {base:8.2f} ms")
print(f"  with hook, server up    {up:8.2f} ms  ({up/base:.2f}x, aim: at most 1.20)")
print(f"  with hook, server down  {down:8.2f} ms  ({down/base:.2f}x, aim: at most 1.20)")
print(f"  the hook's own process  {hook:8.2f} ms  (aim: under 15)")
PY
