#!/usr/bin/env bash
# What the recording hook adds to `git push`: one commit pushed to a local bare remote, with the
# hook installed and without, with the server up (a loopback server that answers POSTs 201) and
# down (a port that refuses). Aim: with the hook, at most 1.2 times the push without it.
#
#   bench/push_hook.sh [path/to/kestrove] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$root/build/release/cmd/kestrove/kestrove}"
runs="${2:-${KESTROVE_BENCH_RUNS:-30}}"
[[ -x "$tool" ]] || { echo "no kestrove binary at $tool (build it first)" >&2; exit 1; }
for needed in git python3; do
  command -v "$needed" >/dev/null || { echo "push_hook: skipped, $needed is not installed" >&2; exit 0; }
done
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"

source "$root/bench/cleanup.sh"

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

export HOME="$work/home" GIT_CONFIG_NOSYSTEM=1 TMPDIR="$work" KESTROVE_CONFIG_DIR="$work/config"
export GIT_AUTHOR_NAME=Bench GIT_AUTHOR_EMAIL=bench@example.test GIT_COMMITTER_NAME=Bench GIT_COMMITTER_EMAIL=bench@example.test
unset DBUS_SESSION_BUS_ADDRESS KESTROVE_HOOK
mkdir -p "$HOME"

# A repository with a bare remote; `hooked` decides whether its pre-push hook holds the block.
prepare() {
  local name="$1" server="$2" hooked="$3"
  git init -q --bare -b main "$work/$name.git"
  git clone -q "$work/$name.git" "$work/$name" 2>/dev/null
  (cd "$work/$name" && git checkout -q -B main && echo '{"project":"KV"}' > .kestrove.json &&
     git add -A && git commit -q -m first && git push -q origin main)
  if [[ "$hooked" == yes ]]; then
    (cd "$work/$name" && echo kvr_bench | KESTROVE_SERVER="$server" "$tool" setup --key-stdin --no-sync --json >/dev/null)
  fi
}

# Milliseconds per push of one new commit (the commit itself is not timed), as the median.
measure() {
  local name="$1" start end i
  : > "$work/$name.times"
  for i in $(seq "$runs"); do
    (cd "$work/$name" && echo "$i" > n.txt && git add n.txt && git commit -q -m "change $i")
    start=$(date +%s%N)
    (cd "$work/$name" && git push -q origin main)
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 )) >> "$work/$name.times"
  done
  python3 -c "import statistics,sys; print(statistics.median(float(l) for l in open(sys.argv[1])) / 1000)" "$work/$name.times"
}

prepare plain "$up" no
prepare hook-up "$up" yes
base=$(measure plain)
with_up=$(measure hook-up)
# The same store now points at the refusing port.
prepare hook-down "$down" yes
with_down=$(measure hook-down)
# Every background flusher has to be gone before the folder is removed.
sleep 2

python3 - "$base" "$with_up" "$with_down" <<'PY'
import sys
base, up, down = map(float, sys.argv[1:])
print(f"push_hook: git push of one commit to a local bare remote, median")
print(f"  without hook            {base:8.2f} ms")
print(f"  with hook, server up    {up:8.2f} ms  ({up/base:.2f}x)")
print(f"  with hook, server down  {down:8.2f} ms  ({down/base:.2f}x)")
PY
