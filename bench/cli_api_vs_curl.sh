#!/usr/bin/env bash
# Whole-process cost of `kestrove api PATH` against curl fetching the same URL with the same
# headers, both talking to one loopback server. Aim: kestrove within 1.3 times curl's time.
#
#   bench/cli_api_vs_curl.sh [path/to/kestrove] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$root/build/release/cmd/kestrove/kestrove}"
runs="${2:-${KESTROVE_BENCH_RUNS:-50}}"
[[ -x "$tool" ]] || { echo "no kestrove binary at $tool (build it first)" >&2; exit 1; }
for needed in curl python3; do
  command -v "$needed" >/dev/null || { echo "cli_api_vs_curl: skipped, $needed is not installed" >&2; exit 0; }
done

source "$root/bench/cleanup.sh"

# A loopback server that answers every request with one small JSON body (as GET me gives) in a
# single write, so neither client waits on the server's own quirks.
mkdir -p "$work/config"
cat > "$work/server.py" <<'PY'
import socket, threading
body = (b'{"user":{"id":7,"name":"Ada Lovelace","initials":"AL","kind":"human",'
        b'"email_address":"ada@example.test","companies":[{"id":12,"name":"Acme","role":"admin"}]}}')
answer = (b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %d\r\n"
          b"Connection: close\r\n\r\n" % len(body)) + body
def serve(connection):
    with connection:
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = connection.recv(65536)
            if not chunk:
                return
            request += chunk
        connection.sendall(answer)
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(64)
print("port", listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
PY
python3 -u "$work/server.py" > "$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^port \([0-9][0-9]*\)$/\1/p' "$work/server.log" | head -n 1)"
  [[ -n "$port" ]] && break
  sleep 0.05
done
[[ -n "$port" ]] || { echo "the loopback server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
server="http://127.0.0.1:$port"
token="bench-token"
agent="kestrove-cli/0.1.0 (linux; amd64)"

export KESTROVE_CONFIG_DIR="$work/config" KESTROVE_SERVER="$server" KESTROVE_TOKEN="$token"
unset KESTROVE_COMPANY KESTROVE_PROJECT

run_tool() { "$tool" api me > /dev/null; }
run_curl() {
  curl -sS --fail -o /dev/null -H "Accept: application/json" -H "Authorization: Bearer $token" \
    -H "User-Agent: $agent" "$server/api/v1/me"
}

# Both must work before anything is timed.
run_tool || { echo "kestrove api me failed" >&2; exit 1; }
run_curl || { echo "curl failed" >&2; exit 1; }

# Mean wall-clock time of one run in microseconds, after three warm-up runs.
mean_micros() {
  local fn="$1" i start end
  for i in 1 2 3; do "$fn"; done
  start="$(date +%s%N)"
  for ((i = 0; i < runs; i++)); do "$fn"; done
  end="$(date +%s%N)"
  echo $(( (end - start) / runs / 1000 ))
}

if command -v hyperfine >/dev/null; then
  export -f run_tool run_curl
  export tool token agent server
  hyperfine --style none --warmup 3 --runs "$runs" --export-json "$work/times.json" \
    'bash -c run_tool' 'bash -c run_curl' > /dev/null
  read -r tool_us curl_us < <(python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print(*(round(r["mean"] * 1e6) for r in results))' "$work/times.json")
else
  tool_us="$(mean_micros run_tool)"
  curl_us="$(mean_micros run_curl)"
fi
awk -v t="$tool_us" -v c="$curl_us" -v n="$runs" 'BEGIN {
  printf "kestrove api me: %.2f ms a run (mean of %d)\n", t / 1000, n
  printf "curl:            %.2f ms a run (mean of %d)\n", c / 1000, n
  printf "ratio:           %.2f (aim: at most 1.30)\n", t / c
}'
