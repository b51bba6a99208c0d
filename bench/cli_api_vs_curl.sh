#!/usr/bin/env bash
# Whole-process cost of `kestrove api PATH` against curl fetching the same URL with the same
# headers, both talking to one loopback server: median wall-clock time and peak memory, the two
# run in turn. Aim: kestrove within 1.2 times curl's time and 1.5 times its memory.
#
#   bench/cli_api_vs_curl.sh [path/to/kestrove] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$root/build/release/cmd/kestrove/kestrove}"
runs="${2:-${KESTROVE_BENCH_RUNS:-50}}"
[[ -x "$tool" ]] || { echo "no kestrove binary at $tool (build it first)" >&2; exit 1; }
for needed in curl python3 "${CC:-cc}"; do
  command -v "$needed" >/dev/null || { echo "cli_api_vs_curl: skipped, $needed is not installed" >&2; exit 0; }
done

source "$root/bench/cleanup.sh"
"${CC:-cc}" -O2 -o "$work/proctimes" "$root/bench/proctimes.c"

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

curl_args=(-sS --fail -o /dev/null -H "Accept: application/json" -H "Authorization: Bearer $token"
  -H "User-Agent: $agent" "$server/api/v1/me")

# Both must work before anything is timed.
"$tool" api me > /dev/null || { echo "kestrove api me failed" >&2; exit 1; }
curl "${curl_args[@]}" || { echo "curl failed" >&2; exit 1; }

"$work/proctimes" "$runs" 3 -- kestrove "$tool" api me ';;' curl curl "${curl_args[@]}" > "$work/times"
python3 - "$work/times" "$runs" <<'PY'
import sys
rows = {}
for line in open(sys.argv[1]):
    name, ms, kib, status = line.split()
    rows[name] = (float(ms), int(kib), int(status))
if any(status != 0 for _, _, status in rows.values()):
    sys.exit(f"a run failed: {rows}")
(tool_ms, tool_kib, _), (curl_ms, curl_kib, _) = rows["kestrove"], rows["curl"]
print(f"kestrove api me: {tool_ms:6.2f} ms  {tool_kib / 1024:5.1f} MiB (medians of {sys.argv[2]})")
print(f"curl:            {curl_ms:6.2f} ms  {curl_kib / 1024:5.1f} MiB")
print(f"ratio:           time {tool_ms / curl_ms:.2f} (aim: at most 1.20), "
      f"memory {tool_kib / curl_kib:.2f} (aim: at most 1.50)")
PY
