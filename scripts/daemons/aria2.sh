#!/usr/bin/env bash
# Test fixture: aria2c with JSON-RPC on 127.0.0.1 and an rpc-secret kept in a --conf-path file,
# no DHT/LPD/PEX. Usage: aria2.sh start|stop|down|up STATE_DIR [PROFILE]
#   default  fixture "aria2";
#   outage   fixture "aria2_outage": a daemon of its own, for tests that stop it.
# STATE_DIR/<fixture>.env: URL (RPC at URL/jsonrpc), SECRET (calls take "token:SECRET" first), PID,
# RPC_PORT, PEER_PORT, DOWNLOAD_DIR, WORK_DIR, CONF_FILE, LOG_FILE (aria2's own log),
# OUTPUT_LOG (stdout/stderr).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
case "${3:-default}" in
  default) fx_fixture_name=aria2 ;;
  outage) fx_fixture_name=aria2_outage ;;
  *) echo "aria2: unknown profile '$3' (default, outage)" >&2; exit 2 ;;
esac
fx_wait_kind=aria2
fx_package=aria2

fx_relaunch() { fx_exec_daemon aria2c --conf-path="$fx_work/aria2.conf"; }

fx_attempt() {
  local ports rpc_port peer_port secret conf=$fx_work/aria2.conf downloads=$fx_work/downloads
  local log=$fx_work/aria2.log
  ports=$(fx_util ports 2) || return 1
  rpc_port=$(sed -n 1p <<<"$ports")
  peer_port=$(sed -n 2p <<<"$ports")
  secret=$(fx_util secret) || return 1
  mkdir -p "$downloads" || return 1
  (umask 077 && cat >"$conf") <<CONF || return 1
enable-rpc=true
rpc-listen-all=false
rpc-listen-port=$rpc_port
rpc-secret=$secret
rpc-allow-origin-all=false
dir=$downloads
listen-port=$peer_port
dht-listen-port=$peer_port
interface=127.0.0.1
enable-dht=false
enable-dht6=false
bt-enable-lpd=false
enable-peer-exchange=false
check-integrity=true
disk-cache=0
always-resume=false
no-netrc=true
async-dns=false
auto-save-interval=0
console-log-level=warn
log=$log
log-level=info
summary-interval=0
CONF
  fx_launch fx_relaunch
  fx_wait aria2 "http://127.0.0.1:$rpc_port" "" "" "$secret" || return 1
  fx_write_ready_env "URL=http://127.0.0.1:$rpc_port" "SECRET=$secret" "PID=$fx_pid" \
    "RPC_PORT=$rpc_port" "PEER_PORT=$peer_port" "DOWNLOAD_DIR=$downloads" "WORK_DIR=$fx_work" \
    "CONF_FILE=$conf" "LOG_FILE=$log" "OUTPUT_LOG=$fx_log"
}

fx_main "$@"
