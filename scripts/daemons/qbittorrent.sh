#!/usr/bin/env bash
# Test fixture: qbittorrent-nox on 127.0.0.1 with WebUI authentication, no DHT/LSD/PeX, no UPnP,
# anonymous mode. Usage: qbittorrent.sh start|stop|down|up STATE_DIR [PROFILE]
#   default  fixture "qbittorrent": the IP ban is off, so wrong-password tests ban nobody;
#   ban      fixture "qbittorrent_ban": its own daemon that bans after MAX_FAIL_COUNT failed
#            logins for BAN_DURATION seconds;
#   outage   fixture "qbittorrent_outage": its own daemon with the daemon's default ban (5
#            failed logins, an hour), for tests that stop it or change its password.
# STATE_DIR/<fixture>.env: URL, USER, PASSWORD, PID, WEBUI_PORT, PEER_PORT, DOWNLOAD_DIR,
# WORK_DIR, PROFILE_DIR, LOG_FILE (qBittorrent's own log), OUTPUT_LOG (stdout/stderr),
# MAX_FAIL_COUNT, BAN_DURATION.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

profile=${3:-default}
case "$profile" in
  default) fx_fixture_name=qbittorrent max_fail=0 ban_duration=3600 ;;
  ban) fx_fixture_name=qbittorrent_ban max_fail=3 ban_duration=5 ;;
  outage) fx_fixture_name=qbittorrent_outage max_fail=5 ban_duration=3600 ;;
  *) echo "qbittorrent: unknown profile '$profile' (default, ban, outage)" >&2; exit 2 ;;
esac
fx_wait_kind=qbittorrent
fx_package=qbittorrent-nox

# From 5.0 the legal notice is confirmed by an option; 4.x reads it from the profile only.
fx_relaunch() {
  local args=(--profile="$fx_work/profile")
  case "$(fx_package_version qbittorrent-nox)" in [0-4].*) ;; *) args+=(--confirm-legal-notice) ;; esac
  fx_exec_daemon qbittorrent-nox "${args[@]}"
}

fx_attempt() {
  local ports webui_port peer_port user=morvik password hash
  local profile_dir=$fx_work/profile downloads=$fx_work/downloads logs=$fx_work/logs
  local conf=$fx_work/profile/qBittorrent/config/qBittorrent.conf
  ports=$(fx_util ports 2) || return 1
  webui_port=$(sed -n 1p <<<"$ports")
  peer_port=$(sed -n 2p <<<"$ports")
  password=$(fx_util secret) || return 1
  hash=$(FX_PASSWORD=$password fx_util qbt-hash) || return 1
  mkdir -p "$(dirname "$conf")" "$downloads" "$logs" || return 1
  cat >"$conf" <<CONF || return 1
[LegalNotice]
Accepted=true

[Application]
FileLogger\\Enabled=true
FileLogger\\Path=$logs
FileLogger\\Backup=false
FileLogger\\DeleteOld=false

[BitTorrent]
Session\\DHTEnabled=false
Session\\LSDEnabled=false
Session\\PeXEnabled=false
Session\\AnonymousModeEnabled=true
Session\\Interface=lo
Session\\InterfaceName=lo
Session\\InterfaceAddress=127.0.0.1
Session\\Port=$peer_port
Session\\UseRandomPort=false
Session\\DefaultSavePath=$downloads
Session\\TempPathEnabled=false
Session\\AddTrackersEnabled=false

[Network]
PortForwardingEnabled=false

[Preferences]
WebUI\\Enabled=true
WebUI\\Address=127.0.0.1
WebUI\\Port=$webui_port
WebUI\\Username=$user
WebUI\\Password_PBKDF2="$hash"
WebUI\\LocalHostAuth=true
WebUI\\AuthSubnetWhitelistEnabled=false
WebUI\\UseUPnP=false
WebUI\\HTTPS\\Enabled=false
WebUI\\MaxAuthenticationFailCount=$max_fail
WebUI\\BanDuration=$ban_duration
Connection\\ResolvePeerCountries=false
DynDNS\\Enabled=false
General\\Locale=en
CONF
  chmod 600 "$conf"
  fx_launch fx_relaunch
  fx_wait qbittorrent "http://127.0.0.1:$webui_port" "$user" "$password" "" || return 1
  fx_write_ready_env "URL=http://127.0.0.1:$webui_port" "USER=$user" "PASSWORD=$password" \
    "PID=$fx_pid" "WEBUI_PORT=$webui_port" "PEER_PORT=$peer_port" "DOWNLOAD_DIR=$downloads" \
    "WORK_DIR=$fx_work" "PROFILE_DIR=$profile_dir" "LOG_FILE=$logs/qbittorrent.log" \
    "OUTPUT_LOG=$fx_log" "MAX_FAIL_COUNT=$max_fail" "BAN_DURATION=$ban_duration"
}

fx_main "$@"
