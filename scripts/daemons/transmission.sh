#!/usr/bin/env bash
# Test fixture: transmission-daemon on 127.0.0.1 with RPC authentication, no DHT/LPD/PEX/uTP and
# no port forwarding. Usage: transmission.sh start|stop|down|up STATE_DIR [PROFILE]
#   default  fixture "transmission";
#   outage   fixture "transmission_outage": a daemon of its own, for tests that stop it.
# STATE_DIR/<fixture>.env: URL (RPC at URL/rpc), USER, PASSWORD, PID, RPC_PORT, PEER_PORT,
# DOWNLOAD_DIR, WORK_DIR, CONFIG_DIR, LOG_FILE.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
case "${3:-default}" in
  default) fx_fixture_name=transmission ;;
  outage) fx_fixture_name=transmission_outage ;;
  *) echo "transmission: unknown profile '$3' (default, outage)" >&2; exit 2 ;;
esac
fx_wait_kind=transmission
fx_package=transmission-daemon

fx_relaunch() {
  local level=--log-level=error
  case "$(fx_package_version transmission-daemon)" in [0-3].*) level=--log-error ;; esac
  fx_exec_daemon transmission-daemon -f -g "$fx_work/config" "$level"
}

fx_attempt() {
  local ports rpc_port peer_port user=morvik password config=$fx_work/config downloads=$fx_work/downloads
  ports=$(fx_util ports 2) || return 1
  rpc_port=$(sed -n 1p <<<"$ports")
  peer_port=$(sed -n 2p <<<"$ports")
  password=$(fx_util secret) || return 1
  mkdir -p "$config" "$downloads" || return 1
  FX_USER=$user FX_PASSWORD=$password RPC_PORT=$rpc_port PEER_PORT=$peer_port \
    DOWNLOADS=$downloads WORK=$fx_work "$fx_python" - >"$config/settings.json" <<'PY' || return 1
import json, os
e = os.environ
print(json.dumps({
    "rpc-enabled": True,
    "rpc-bind-address": "127.0.0.1",
    "rpc-port": int(e["RPC_PORT"]),
    "rpc-url": "/transmission/",
    "rpc-authentication-required": True,
    "rpc-username": e["FX_USER"],
    "rpc-password": e["FX_PASSWORD"],
    "rpc-whitelist-enabled": True,
    "rpc-whitelist": "127.0.0.1,::1",
    "rpc-host-whitelist-enabled": True,
    "rpc-host-whitelist": "",
    "bind-address-ipv4": "127.0.0.1",
    "bind-address-ipv6": "::1",
    "peer-port": int(e["PEER_PORT"]),
    "peer-port-random-on-start": False,
    "port-forwarding-enabled": False,
    "dht-enabled": False,
    "lpd-enabled": False,
    "pex-enabled": False,
    "utp-enabled": False,
    "blocklist-enabled": False,
    "download-dir": e["DOWNLOADS"],
    "incomplete-dir-enabled": False,
    "watch-dir-enabled": False,
    "start-added-torrents": True,
    "message-level": 2,
}, indent=1))
PY
  fx_launch fx_relaunch
  fx_wait transmission "http://127.0.0.1:$rpc_port/transmission" "$user" "$password" "" || return 1
  fx_write_ready_env "URL=http://127.0.0.1:$rpc_port/transmission" "USER=$user" "PASSWORD=$password" \
    "PID=$fx_pid" "RPC_PORT=$rpc_port" "PEER_PORT=$peer_port" "DOWNLOAD_DIR=$downloads" \
    "WORK_DIR=$fx_work" "CONFIG_DIR=$config" "LOG_FILE=$fx_log"
}

fx_main "$@"
