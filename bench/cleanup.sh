# Sourced by the benchmark scripts: a work folder and, once started, a loopback server, both
# gone when the script exits. The script keeps its own exit status: the server ends by a signal
# sent here, so `wait` reports 143 or 137, and under `set -e` that status would otherwise become
# the script's.
# A TERM sent while the background child has not yet reached exec can be swallowed by the
# forked shell's own handler, so the server is given a moment and then killed outright.
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    for _ in $(seq 1 40); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
