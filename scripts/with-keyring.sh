#!/usr/bin/env bash
# Runs a command with a private D-Bus session and an unlocked gnome-keyring Secret Service, in a
# private home, so that nothing touches the user's own keyring. The login collection's password
# is in MORVIK_KEYRING_PASSWORD.
#
#   with-keyring.sh CMD...            no display: a prompt of the keyring cannot be shown
#   with-keyring.sh --prompt CMD...   on a private X display (Xvfb), where the keyring's unlock
#                                     prompt (gcr-prompter) appears and can be answered
set -euo pipefail
if [ "${1:-}" = "--prompt" ]; then
  shift
  if [ -z "${MORVIK_KEYRING_DISPLAY:-}" ]; then
    export MORVIK_KEYRING_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --prompt "$@"
  fi
else
  unset DISPLAY
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
export MORVIK_KEYRING_PASSWORD=morvik-test
# The prompter does not wait for an accessibility bus that is not there.
export NO_AT_BRIDGE=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  eval "$(printf %s "$MORVIK_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  "$@"
  status=$?
  kill "$GNOME_KEYRING_PID" 2>/dev/null || true
  exit $status' bash "$@"
