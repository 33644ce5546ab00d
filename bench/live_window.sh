#!/usr/bin/env bash
# The real program, with its window, side by side with a baseline build of it: both run at the
# same time, each under an X server of its own (xvfb-run -a) with a private home, D-Bus session
# and unlocked keyring, against the same three real daemons (scripts/daemons/) loaded with TASKS
# paused tasks each (load_tasks.py, which returns once the daemons have checked them all) and
# polled every second. Four phases, each sampled by
# live_sample.py (CPU of the whole process and per thread, resident memory; medians of 10 s
# windows), the empty and idle phases followed by where the resident memory goes
# (memory_map.py):
#   empty    no server stored: the window alone (EMPTY seconds, after 20 s to settle);
#   idle     the three servers, every task paused, the window idle (MINUTES);
#   editmode the idle window in four parts of EDIT seconds each (default 60; 0 leaves the phase
#            out), with frames per second from the frame log (qt.scenegraph.time.renderloop):
#            as the idle phase left it, in edit mode with the search field focused (Ctrl+F; its
#            cursor blinks), after edit mode left from that field (Escape; the lists dropped
#            meanwhile are reloaded first), and in edit mode again once the focus moved on (Tab);
#   changing the same, while change_tasks.py changes CHANGES tasks per second in each daemon
#            (CHANGE_MINUTES).
# NEW_BUILD and BASE_BUILD are Release build folders with src/morvik (bench/build_release.sh
# makes one of any revision); NEW_BUILD also needs bench/live_window_prefs. Stops everything it
# started, by PID.
#
# Usage: bench/live_window.sh NEW_BUILD BASE_BUILD [MINUTES] [CHANGE_MINUTES] [TASKS] [CHANGES]
#        (defaults 10, 5, 10000, 100; EMPTY=60 and EDIT=60 in the environment)
# With KEEP_DAEMONS=DIR the daemons live in DIR and outlast the run: a later run with the same DIR
# uses them as loaded (Transmission's checks of 10,000 new torrents take a quarter of an hour)
# and stops nothing of them; stop them with scripts/daemons/<kind>.sh stop DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: live_window.sh NEW_BUILD BASE_BUILD [MINUTES] [CHANGE_MINUTES] [TASKS] [CHANGES]"
new_build=$(cd "${1:?$usage}" && pwd)
base_build=$(cd "${2:?$usage}" && pwd)
minutes=${3:-10}
change_minutes=${4:-5}
tasks=${5:-10000}
changes=${6:-100}
empty=${EMPTY:-60}
edit=${EDIT:-60}
daemons=$root/scripts/daemons
# shellcheck source=bench/live_daemons.sh
source "$root/bench/live_daemons.sh"
for b in "$new_build" "$base_build"; do
  [ -x "$b/src/morvik" ] || { echo "no $b/src/morvik" >&2; exit 2; }
done
prefs_tool=$new_build/bench/live_window_prefs
[ -x "$prefs_tool" ] || { echo "no $prefs_tool" >&2; exit 2; }

state=$(mktemp -d "${TMPDIR:-/tmp}/morvik-window.XXXXXX")
daemon_state=${KEEP_DAEMONS:-$state}
mkdir -p "$daemon_state"
daemon_state=$(cd "$daemon_state" && pwd)
declare -A program_pid=()
changer_pid=
stop_programs() {
  local label pid
  for label in "${!program_pid[@]}"; do
    pid=${program_pid[$label]}
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  program_pid=()
  # The X servers, buses and keyrings end with the programs' wrappers.
  wait 2>/dev/null || true
}
cleanup() {
  if [ -n "$changer_pid" ]; then kill "$changer_pid" 2>/dev/null || true; fi
  stop_programs
  if [ -z "${KEEP_DAEMONS:-}" ]; then
    for d in transmission qbittorrent aria2; do bash "$daemons/$d.sh" stop "$state" || true; done
  fi
  rm -rf "$state"
}
trap cleanup EXIT

# A private home for LABEL with the preferences written by the prefs tool (servers from the
# fixtures with "servers", none with "empty").
make_home() {
  local home=$state/home-$1-$2
  rm -rf "$home"
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  if [ "$2" = servers ]; then
    XDG_CONFIG_HOME=$home/config "$prefs_tool" "$daemon_state"
  else
    XDG_CONFIG_HOME=$home/config "$prefs_tool"
  fi
  echo "$home"
}

# Starts the program of BUILD as LABEL in HOME; its PID goes to program_pid[LABEL].
start_program() {
  local label=$1 build=$2 home=$3 pidfile=$state/$1.pid
  rm -f "$pidfile"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime QT_LOGGING_RULES="morvik.*.debug=false;qt.scenegraph.time.renderloop.debug=true" \
    xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
      eval "$(printf %s morvik-bench | gnome-keyring-daemon --unlock --components=secrets)"
      "$1" </dev/null &
      echo $! >"$2"
      wait $!
      kill "$GNOME_KEYRING_PID" 2>/dev/null || true' bash "$build/src/morvik" "$pidfile" \
    >>"$state/$label.log" 2>&1 &
  for _ in $(seq 300); do [ -s "$pidfile" ] && break; sleep 0.1; done
  [ -s "$pidfile" ] || { echo "$label did not start; its output:" >&2; cat "$state/$label.log" >&2; exit 1; }
  program_pid[$label]=$(cat "$pidfile")
}

both() { echo "new=${program_pid[new]} base=${program_pid[base]}"; }

# Sends KEYS (xdotool's names) to the window of the program LABEL, on its own X server.
send_keys() {
  local pid=${program_pid[$1]} x=() wid
  shift
  mapfile -t x < <(tr '\0' '\n' <"/proc/$pid/environ" | grep -E '^(DISPLAY|XAUTHORITY)=')
  wid=$(env "${x[@]}" xdotool search --onlyvisible --pid "$pid" | head -1)
  env "${x[@]}" xdotool windowfocus --sync "$wid" key "$@"
}
# The frames the program LABEL has drawn so far, from its frame log.
frames_of() { grep -c "frame rendered in" "$state/$1.log" || true; }
# Samples the part PART of the edit-mode phase and prints each program's frames per second.
edit_part() {
  local label
  declare -A before=()
  for label in new base; do before[$label]=$(frames_of "$label"); done
  # shellcheck disable=SC2046
  python3 "$root/bench/live_sample.py" "$1" "$edit" $(both)
  for label in new base; do
    awk -v p="$1" -v l="$label" -v n=$(($(frames_of "$label") - ${before[$label]})) -v s="$edit" \
      'BEGIN { printf "%s: %s drew %d frames, %.2f per second\n", p, l, n, n / s }'
  done
}

echo "new:  $new_build ($(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "base: $base_build"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

loaded_daemons "$daemon_state" "$tasks"

# The empty window.
start_program new "$new_build" "$(make_home new empty)"
start_program base "$base_build" "$(make_home base empty)"
sleep 20
# shellcheck disable=SC2046
python3 "$root/bench/live_sample.py" empty "$empty" $(both)
# shellcheck disable=SC2046
python3 "$root/bench/memory_map.py" $(both)
stop_programs

# The three servers, idle and then changing.
start_program new "$new_build" "$(make_home new servers)"
start_program base "$base_build" "$(make_home base servers)"
echo "waiting 60 s for the first full lists..."
sleep 60
# shellcheck disable=SC2046
python3 "$root/bench/live_sample.py" idle $((minutes * 60)) $(both)
# shellcheck disable=SC2046
python3 "$root/bench/memory_map.py" --top 12 $(both)
if [ "$edit" -gt 0 ]; then
  edit_part editmode-before
  for label in new base; do send_keys "$label" ctrl+f; done
  sleep 5
  edit_part editmode-focused
  for label in new base; do send_keys "$label" Escape; done
  sleep 30
  edit_part editmode-after
  for label in new base; do send_keys "$label" ctrl+f; done
  sleep 5
  for label in new base; do send_keys "$label" Tab; done
  sleep 5
  edit_part editmode-unfocused
  for label in new base; do send_keys "$label" Escape; done
  sleep 30
fi
if [ "$change_minutes" -gt 0 ]; then
  python3 "$root/bench/change_tasks.py" "$daemon_state" "$changes" $((change_minutes * 60 + 30)) &
  changer_pid=$!
  sleep 15
  # shellcheck disable=SC2046
  python3 "$root/bench/live_sample.py" changing $((change_minutes * 60)) $(both)
  wait "$changer_pid" || true
  changer_pid=
fi
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
for label in new base; do
  if grep -qi "error\|fatal" "$state/$label.log"; then
    echo "--- $label output (errors):"
    grep -i "error\|fatal" "$state/$label.log" | sort | uniq -c | sort -rn | head -5
  fi
done
