# What the live benchmarks share, sourced by them: no proxy between the program and the daemons
# on loopback, and the three daemons of scripts/daemons/ loaded with paused tasks.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
for v in $(env | grep -o '^QBT_[A-Za-z0-9_]*' || true); do unset "$v"; done

# Whether the daemons recorded in DIR still run.
daemons_running() {
  local d pid
  for d in transmission qbittorrent aria2; do
    pid=$(sed -n 's/^PID=//p' "$1/$d.env" 2>/dev/null)
    [ -n "$pid" ] && [ -e "/proc/$pid" ] || return 1
  done
}

# The three daemons in DIR with TASKS tasks each (load_tasks.py): those of a kept DIR
# (KEEP_DAEMONS) as they were loaded, otherwise started and loaded now.
loaded_daemons() {
  local dir=$1 tasks=$2 bench daemons
  bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  daemons=$bench/../scripts/daemons
  if [ -n "${KEEP_DAEMONS:-}" ] && [ -f "$dir/loaded" ] && daemons_running "$dir"; then
    echo "using the daemons of $dir, loaded with $(cat "$dir/loaded") tasks each"
    return
  fi
  rm -f "$dir/loaded"
  bash "$daemons/transmission.sh" start "$dir"
  bash "$daemons/qbittorrent.sh" start "$dir" default
  bash "$daemons/aria2.sh" start "$dir"
  echo "loading $tasks tasks into each daemon..."
  python3 "$bench/load_tasks.py" "$dir" "$tasks"
  echo "$tasks" >"$dir/loaded"
}
