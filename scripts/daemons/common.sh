# Shared part of the daemon fixture scripts (sourced, not run).
#
# Each fixture has in STATE_DIR: NAME.env (KEY=VALUE lines, no quoting, one per line) and NAME.log
# (the daemon's stdout and stderr). The daemon's config, data, download folder and home are in a
# temp folder morvik-NAME.XXXXXX (under $TMPDIR or /tmp) that stop removes. Stop only ever signals
# the PID recorded in NAME.env, and only while that process still runs with the fixture's own temp
# folder on its command line (and, for a daemon in a root, inside that root).
#
# Generations ($MORVIK_DAEMON_GENERATION): debian12 (the default) runs the machine's own daemons;
# debian13 runs Debian 13's from the root that debian13_root.sh made, with chroot. There the temp
# folder is made inside the root, and the same path outside the root is a symbolic link to it, so
# every path means the same file to the daemon and to the test.
set -euo pipefail

fx_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -x /usr/bin/python3 ]; then fx_python=/usr/bin/python3; else fx_python=python3; fi
# Work folders go to a short path: qBittorrent keeps a Unix socket in its profile folder.
fx_tmp_root=${MORVIK_FIXTURE_TMP:-${TMPDIR:-/tmp}}

fx_generation=${MORVIK_DAEMON_GENERATION:-debian12}
fx_root="" # the daemon's root folder; empty for the machine's own daemons

fx_util() { "$fx_python" "$fx_here/fixture_util.py" "$@"; }

fx_die() {
  echo "$fx_name: $*" >&2
  exit 1
}

# fx_init NAME STATE_DIR: sets fx_name, fx_state, fx_env_file, fx_log; stops a leftover daemon
# of the same fixture (a previous run that never reached its stop).
fx_init() {
  fx_name=$1
  [ -n "${2:-}" ] || fx_die "usage: start|stop STATE_DIR [PROFILE]"
  mkdir -p "$2"
  fx_state=$(cd "$2" && pwd)
  fx_env_file=$fx_state/$fx_name.env
  fx_log=$fx_state/$fx_name.log
  if [ -f "$fx_env_file" ]; then
    # A recorded daemon is stopped or started again in the root it was started in.
    fx_root=$(fx_env_value ROOT_DIR)
  else
    fx_root_of_generation
  fi
}

fx_root_of_generation() {
  if [ "${fx_in_root:-1}" = 0 ]; then
    fx_root=""
    return
  fi
  case "$fx_generation" in
    debian12) fx_root="" ;;
    debian13) fx_root=$(bash "$fx_here/debian13_root.sh" path) || fx_die "no Debian 13 root" ;;
    *) fx_die "unknown daemon generation '$fx_generation' (debian12, debian13)" ;;
  esac
}

# fx_exec_daemon CMD...: replaces the shell by CMD, inside the fixture's root where it has one.
# chroot executes CMD in its own process, so the PID stays the daemon's.
fx_exec_daemon() {
  if [ -n "$fx_root" ]; then exec chroot "$fx_root" "$@"; fi
  exec "$@"
}

# fx_package_version PACKAGE: the Debian version of the daemon's package, for the .env.
fx_package_version() {
  local admin=/var/lib/dpkg
  [ -z "$fx_root" ] || admin=$fx_root/var/lib/dpkg
  dpkg-query --admindir="$admin" -W -f='${Version}' "$1" 2>/dev/null || printf unknown
}

# The daemon's environment: a private home and temp folder, no proxies, no qBittorrent options.
fx_clean_environment() {
  local work=$1 v
  unset http_proxy https_proxy ftp_proxy all_proxy no_proxy \
    HTTP_PROXY HTTPS_PROXY FTP_PROXY ALL_PROXY NO_PROXY
  for v in $(env | grep -o '^QBT_[A-Za-z0-9_]*' || true); do unset "$v"; done
  mkdir -p "$work/home/config" "$work/home/cache" "$work/home/data" "$work/home/runtime" "$work/tmp"
  chmod 700 "$work/home/runtime"
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache \
    XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/home/runtime TMPDIR=$work/tmp \
    LC_ALL=C.UTF-8 LANG=C.UTF-8
}

fx_new_work_dir() {
  if [ -n "$fx_root" ]; then
    fx_new_work_dir_in_root
  else
    fx_work=$(mktemp -d "$fx_tmp_root/morvik-$fx_name.XXXXXX")
  fi
  fx_clean_environment "$fx_work"
}

# The folder is made inside the root; its path without the root prefix becomes a link to it.
fx_new_work_dir_in_root() {
  local tmp_root inner real i
  tmp_root=$(mkdir -p "$fx_tmp_root" && cd "$fx_tmp_root" && pwd -P)
  mkdir -p "$fx_root$tmp_root"
  for ((i = 0; i < 10; i++)); do
    real=$(mktemp -d "$fx_root$tmp_root/morvik-$fx_name.XXXXXX")
    inner=${real#"$fx_root"}
    if ln -s "$real" "$inner" 2>/dev/null; then
      fx_work=$inner
      return 0
    fi
    rmdir "$real" # the name is taken outside the root: another one
  done
  fx_die "no free work folder name in $tmp_root"
}

# fx_launch CMD...: starts CMD in the background, stdin from /dev/null, output to the log, and
# records PID and WORK_DIR at once, so a start that is killed while waiting still leaves enough
# for stop (or the next start) to end the daemon.
fx_launch() {
  "$@" </dev/null >"$fx_log" 2>&1 &
  fx_pid=$!
  fx_write_env "PID=$fx_pid" "WORK_DIR=$fx_work" "ROOT_DIR=$fx_root"
}

# fx_write_ready_env KEY=VALUE...: the .env of a daemon that answers, with its generation, the
# root it runs in and its package version.
fx_write_ready_env() {
  fx_write_env "$@" "ROOT_DIR=$fx_root" "GENERATION=$fx_generation" \
    "VERSION=$fx_package $(fx_package_version "$fx_package")"
}

# fx_wait KIND URL USER PASSWORD SECRET: polls until ready; the secrets go by environment.
fx_wait() {
  FX_URL=$2 FX_USER=$3 FX_PASSWORD=$4 FX_SECRET=$5 FX_PID=$fx_pid FX_LOG=$fx_log \
    FX_DEADLINE=${MORVIK_FIXTURE_DEADLINE:-20} fx_util wait "$1"
}

# fx_write_env KEY=VALUE...: written to a temp file and renamed, readable by the owner only.
fx_write_env() {
  local tmp=$fx_env_file.tmp kv
  (umask 077 && : >"$tmp")
  for kv in "$@"; do printf '%s\n' "$kv" >>"$tmp"; done
  mv -f "$tmp" "$fx_env_file"
}

# fx_env_value KEY: reads one value from the fixture's .env without sourcing it.
fx_env_value() {
  local key value
  while IFS='=' read -r key value; do
    if [ "$key" = "$1" ]; then
      printf '%s' "$value"
      return 0
    fi
  done <"$fx_env_file"
  return 0
}

fx_pid_state() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  printf '%s' "${stat%% *}"
}

fx_pid_running() {
  local st
  st=$(fx_pid_state "$1") || return 1
  [ "$st" != Z ] && [ "$st" != X ]
}

# True while PID runs a command line naming the work folder, inside the fixture's root where it
# has one (guards against a reused PID).
fx_pid_is_ours() {
  local pid=$1 work=$2 cmd
  [ -n "$work" ] || return 1
  cmd=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || return 1
  case "$cmd" in *"$work"*) ;; *) return 1 ;; esac
  [ -z "$fx_root" ] || [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$fx_root" ]
}

# A stopped daemon is a zombie until its parent (init, after the start script left) reaps it;
# a short wait for that keeps process listings clean right after a stop.
fx_await_reaped() {
  local i
  for ((i = 0; i < 40; i++)); do
    [ -e "/proc/$1" ] || return 0
    sleep 0.05
  done
  return 0
}

# fx_stop_pid PID WORK: stops PID if it still runs this fixture. Nothing but PID is signalled.
fx_stop_pid() {
  local pid=$1 work=$2
  [[ "$pid" =~ ^[0-9]+$ ]] || return 0
  fx_pid_running "$pid" || return 0
  fx_pid_is_ours "$pid" "$work" || {
    echo "$fx_name: PID $pid no longer runs this fixture; not signalled" >&2
    return 0
  }
  fx_signal_pid "$pid" || return 1
  fx_await_reaped "$pid"
}

# fx_signal_pid PID: SIGTERM, a bounded wait, then SIGKILL; the caller checked PID is ours.
fx_signal_pid() {
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < ${MORVIK_FIXTURE_STOP_TICKS:-300}; i++)); do # 50 ms ticks: 15 s
    fx_pid_running "$pid" || return 0
    sleep 0.05
  done
  echo "$fx_name: PID $pid ignored SIGTERM; sending SIGKILL" >&2
  kill -KILL "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 100; i++)); do
    fx_pid_running "$pid" || return 0
    sleep 0.05
  done
  echo "$fx_name: PID $pid still running after SIGKILL" >&2
  return 1
}

# Removes a work folder, but only one this fixture made (in a root: the folder and its link).
fx_remove_work_dir() {
  local work=$1 real
  case "$work" in
    */morvik-"$fx_name".??????) ;;
    "") return 0 ;;
    *)
      echo "$fx_name: not removing unexpected folder $work" >&2
      return 0
      ;;
  esac
  if [ -L "$work" ]; then
    real=$(readlink "$work")
    if [ -n "$fx_root" ] && [ "$real" = "$fx_root$work" ]; then
      rm -rf -- "$real"
    else
      echo "$fx_name: $work links outside the fixture's root; only the link is removed" >&2
    fi
    rm -f -- "$work"
  else
    rm -rf -- "$work"
  fi
}

# Stops the daemon recorded in the .env (if any) and removes its folders.
fx_stop_recorded() {
  [ -f "$fx_env_file" ] || return 0
  local pid work status=0
  pid=$(fx_env_value PID)
  work=$(fx_env_value WORK_DIR)
  fx_stop_pid "$pid" "$work" || status=1
  fx_remove_work_dir "$work"
  rm -f -- "$fx_env_file"
  return $status
}

# A start interrupted (e.g. by a CTest time-out) ends the daemon it launched.
fx_abort() {
  trap - INT TERM HUP
  if [ -n "${fx_pid:-}" ] && fx_pid_running "$fx_pid"; then fx_signal_pid "$fx_pid" || true; fi
  fx_remove_work_dir "${fx_work:-}"
  rm -f -- "$fx_env_file"
  echo "$fx_name: start interrupted" >&2
  exit 1
}

# fx_start ATTEMPT_FUNCTION: runs the daemon-specific attempt (which makes its work folder,
# config and process and waits for readiness) up to twice: a port picked as free can, rarely,
# be taken by someone else before the daemon binds it.
fx_start() {
  local attempt
  fx_stop_recorded || true
  fx_root_of_generation
  fx_pid="" fx_work=""
  trap fx_abort INT TERM HUP
  for attempt in 1 2; do
    fx_new_work_dir
    if "$1"; then
      trap - INT TERM HUP
      return 0
    fi
    if fx_pid_running "$fx_pid"; then fx_signal_pid "$fx_pid" || true; fi
    wait "$fx_pid" 2>/dev/null || true # our own child here: reap it
    fx_remove_work_dir "$fx_work"
    [ "$attempt" = 2 ] || echo "$fx_name: start attempt $attempt failed; retrying" >&2
  done
  rm -f -- "$fx_env_file"
  fx_die "could not start (log: $fx_log)"
}

# Stops the recorded daemon but keeps its folders and .env, for `up` to start it again.
fx_down() {
  [ -f "$fx_env_file" ] || fx_die "not started"
  local pid work
  pid=$(fx_env_value PID)
  work=$(fx_env_value WORK_DIR)
  if [ "${MORVIK_FIXTURE_KILL:-0}" = 1 ] && fx_pid_running "$pid" && fx_pid_is_ours "$pid" "$work"; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  fx_stop_pid "$pid" "$work"
}

# fx_up CMD...: starts the recorded daemon again after `down`, in its own folders (same ports,
# config and data), waits until it answers and records its new PID. A password changed on the
# daemon meanwhile is given as MORVIK_FIXTURE_PASSWORD: the daemon is asked with it (the old
# one would count as failed logins) and it is recorded.
fx_up() {
  [ -f "$fx_env_file" ] || fx_die "not started"
  local old kv lines=() password=${MORVIK_FIXTURE_PASSWORD:-}
  old=$(fx_env_value PID)
  fx_work=$(fx_env_value WORK_DIR)
  ! fx_pid_running "$old" || fx_die "PID $old still runs"
  fx_clean_environment "$fx_work"
  "$@" </dev/null >>"$fx_log" 2>&1 &
  fx_pid=$!
  while IFS= read -r kv; do
    case "$kv" in
      PID=*) lines+=("PID=$fx_pid") ;;
      PASSWORD=*) lines+=("PASSWORD=${password:-${kv#PASSWORD=}}") ;;
      *) lines+=("$kv") ;;
    esac
  done <"$fx_env_file"
  fx_write_env "${lines[@]}"
  fx_wait "$fx_wait_kind" "$(fx_env_value URL)" "$(fx_env_value USER)" \
    "$(fx_env_value PASSWORD)" "$(fx_env_value SECRET)"
}

# fx_main "$@" with start_attempt defined by the daemon script. `down` and `up` (tests of
# outages) stop the daemon and start it again in place; MORVIK_FIXTURE_KILL=1 makes `down` a
# SIGKILL.
fx_main() {
  local cmd=${1:-}
  shift || true
  case "$cmd" in
    start)
      fx_init "$fx_fixture_name" "${1:-}"
      fx_start fx_attempt
      echo "$fx_name: ready (PID $fx_pid, env $fx_env_file)"
      ;;
    stop)
      fx_init "$fx_fixture_name" "${1:-}"
      fx_stop_recorded
      echo "$fx_name: stopped"
      ;;
    down)
      fx_init "$fx_fixture_name" "${1:-}"
      fx_down
      echo "$fx_name: down"
      ;;
    up)
      fx_init "$fx_fixture_name" "${1:-}"
      fx_up fx_relaunch
      echo "$fx_name: up again (PID $fx_pid)"
      ;;
    *) echo "usage: $0 start|stop|down|up STATE_DIR [PROFILE]" >&2; exit 2 ;;
  esac
}
