#!/usr/bin/env bash
# The window in use, side by side with a baseline build: both builds' live_use programs run at
# the same time, each under an X server of its own (xvfb-run -a), against the same three real
# daemons (scripts/daemons/) loaded with TASKS paused tasks each (load_tasks.py) and polled
# every second. Each measures its resident memory idle, replays ROUNDS rounds of use (detail
# pages of every kind with all their tabs, searches in edit mode, selections, filters; see
# live_use.cpp) and measures again after AFTER seconds of rest. While they replay, each daemon
# is stopped and started again once, in place (aria2 with its downloads saved to a session file
# and read back). Prints both programs' figures side by side. Stops everything it started, by
# PID.
#
# NEW_BUILD and BASE_BUILD are Release build folders with bench/live_use (bench/build_release.sh
# makes one of any revision; BENCH_FROM=DIR gives an older revision this benchmark).
#
# Usage: bench/live_use.sh NEW_BUILD BASE_BUILD [ROUNDS] [IDLE] [AFTER] [TASKS]
#        (defaults 200 rounds, 120 s, 300 s, 10000); KEEP_DAEMONS=DIR as for live_window.sh;
#        RESTART_EVERY=SECONDS between the restarts (default 180: keep it within the replay)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: live_use.sh NEW_BUILD BASE_BUILD [ROUNDS] [IDLE] [AFTER] [TASKS]"
new_build=$(cd "${1:?$usage}" && pwd)
base_build=$(cd "${2:?$usage}" && pwd)
rounds=${3:-200}
idle=${4:-120}
after=${5:-300}
tasks=${6:-10000}
daemons=$root/scripts/daemons
# shellcheck source=bench/live_daemons.sh
source "$root/bench/live_daemons.sh"
for b in "$new_build" "$base_build"; do
  [ -x "$b/bench/live_use" ] || { echo "no $b/bench/live_use" >&2; exit 2; }
done

state=$(mktemp -d "${TMPDIR:-/tmp}/morvik-use.XXXXXX")
daemon_state=${KEEP_DAEMONS:-$state}
mkdir -p "$daemon_state"
daemon_state=$(cd "$daemon_state" && pwd)
declare -A program_pid=()
cleanup() {
  local pid
  for pid in "${program_pid[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -z "${KEEP_DAEMONS:-}" ]; then
    for d in transmission qbittorrent aria2; do bash "$daemons/$d.sh" stop "$state" || true; done
  fi
  rm -rf "$state"
}
trap cleanup EXIT

env_value() { sed -n "s/^$2=//p" "$daemon_state/$1.env"; }
echo "new:  $new_build"
echo "base: $base_build"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
loaded_daemons "$daemon_state" "$tasks"

# aria2 keeps its downloads only in a session file: it saves one, and reads it at its next start.
restart_aria2() {
  local work session
  work=$(env_value aria2 WORK_DIR)
  session=$work/session
  python3 - "$(env_value aria2 URL)" "$(env_value aria2 SECRET)" "$session" <<'PY'
import json, sys, urllib.request
url, secret, session = sys.argv[1:]
opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
for method, params in (("aria2.changeGlobalOption", [{"save-session": session}]),
                       ("aria2.saveSession", [])):
    body = {"jsonrpc": "2.0", "id": "use", "method": method, "params": ["token:" + secret] + params}
    opener.open(urllib.request.Request(url + "/jsonrpc", json.dumps(body).encode()), timeout=60)
PY
  grep -q '^input-file=' "$(env_value aria2 CONF_FILE)" ||
    printf 'input-file=%s\nsave-session=%s\n' "$session" "$session" >>"$(env_value aria2 CONF_FILE)"
  bash "$daemons/aria2.sh" down "$daemon_state"
  bash "$daemons/aria2.sh" up "$daemon_state"
}

for label in new base; do
  build=$new_build
  [ "$label" = base ] && build=$base_build
  QT_LOGGING_RULES="morvik.*.debug=false" xvfb-run -a -s "-screen 0 1280x900x24" \
    "$build/bench/live_use" "$daemon_state" "$rounds" "$idle" "$after" \
    </dev/null >"$state/$label.log" 2>&1 &
  program_pid[$label]=$!
done

# The restarts: every RESTART_EVERY seconds of the replay, one daemon after the other.
for _ in $(seq 1800); do
  grep -q '^use:' "$state/new.log" && grep -q '^use:' "$state/base.log" && break
  sleep 1
done
for d in transmission qbittorrent aria2; do
  sleep "${RESTART_EVERY:-180}"
  echo "$(date +%T) restarting $d"
  if [ "$d" = aria2 ]; then restart_aria2; else
    bash "$daemons/$d.sh" down "$daemon_state"
    bash "$daemons/$d.sh" up "$daemon_state"
  fi
done
for label in new base; do wait "${program_pid[$label]}" || echo "$label ended with $?"; done
program_pid=()
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
for label in new base; do
  echo "--- $label"
  grep -E '^(==|lists|use|tasks|no )' "$state/$label.log" || tail -20 "$state/$label.log"
done
