#!/usr/bin/env bash
# The program's resident memory against the three real daemons with 10,000 tasks each, polled
# every second: starts the daemons through scripts/daemons/, loads the tasks, runs the
# live_memory program for MINUTES (default 10) and prints its resident memory each minute, with
# the lowest and highest readings of the minute. At minute RESTART (default 5) the Transmission
# daemon is killed and started again on the same port and configuration. Stops every daemon it
# started, by PID.
#
# Usage: bench/live_memory.sh BUILD_DIR [MINUTES] [RESTART] [TASKS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: live_memory.sh BUILD_DIR [MINUTES] [RESTART] [TASKS]}" && pwd)
minutes=${2:-10}
restart=${3:-5}
tasks=${4:-10000}
daemons=$root/scripts/daemons
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
for v in $(env | grep -o '^QBT_[A-Za-z0-9_]*' || true); do unset "$v"; done

state=$(mktemp -d "${TMPDIR:-/tmp}/morvik-live.XXXXXX")
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  for d in transmission qbittorrent aria2; do bash "$daemons/$d.sh" stop "$state" || true; done
  rm -rf "$state"
}
trap cleanup EXIT

bash "$daemons/transmission.sh" start "$state"
bash "$daemons/qbittorrent.sh" start "$state" default
bash "$daemons/aria2.sh" start "$state"
echo "loading $tasks tasks into each daemon..."
python3 "$root/bench/load_tasks.py" "$state" "$tasks"

env_value() { sed -n "s/^$2=//p" "$state/$1.env"; }

QT_LOGGING_RULES="morvik.*.debug=false" "$build/bench/live_memory" "$state" "$minutes" &
program_pid=$!
if [ "$restart" -gt 0 ] && [ "$restart" -lt "$minutes" ]; then
  sleep $((restart * 60))
  pid=$(env_value transmission PID)
  config=$(env_value transmission CONFIG_DIR)
  log=$(env_value transmission LOG_FILE)
  echo "killing transmission-daemon (PID $pid) and starting it again"
  kill -KILL "$pid"
  while [ -e "/proc/$pid" ] && ! grep -q ') Z ' "/proc/$pid/stat" 2>/dev/null; do sleep 0.1; done
  transmission-daemon -f -g "$config" --log-error </dev/null >>"$log" 2>&1 &
  sed -i "s/^PID=.*/PID=$!/" "$state/transmission.env"
fi
wait "$program_pid"
program_pid=
