# Sourced by the benchmark scripts: a work folder and, once started, a loopback server, both
# gone when the script exits. The script keeps its own exit status: the server ends by the TERM
# sent here, so `wait` reports 143, and under `set -e` that status would otherwise become the
# script's.
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
