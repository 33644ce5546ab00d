#!/usr/bin/env bash
# Test fixture: a plain HTTP file server on 127.0.0.1 (python3 -m http.server, no Range support)
# serving generated files, for aria2 HTTP downloads. Usage: httpfiles.sh start|stop STATE_DIR
# STATE_DIR/httpfiles.env: URL (files at URL/NAME), PID, PORT, FILES_DIR, WORK_DIR, LOG_FILE and
# FILES (NAME:SIZE,... of the files served: small.bin 16 KiB, medium.bin 1 MiB, large.bin 8 MiB).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
fx_fixture_name=httpfiles
fx_in_root=0 # a file server of the machine for either generation

fx_attempt() {
  local port files=$fx_work/files list="" name size
  port=$(fx_util ports 1) || return 1
  mkdir -p "$files" || return 1
  for entry in small.bin:16384 medium.bin:1048576 large.bin:8388608; do
    name=${entry%%:*} size=${entry#*:}
    head -c "$size" /dev/urandom >"$files/$name" || return 1
    list+=${list:+,}$entry
  done
  fx_launch "$fx_python" -m http.server --bind 127.0.0.1 --directory "$files" "$port"
  fx_wait http "http://127.0.0.1:$port" "" "" "" || return 1
  fx_write_env "URL=http://127.0.0.1:$port" "PID=$fx_pid" "PORT=$port" "FILES_DIR=$files" \
    "WORK_DIR=$fx_work" "LOG_FILE=$fx_log" "FILES=$list"
}

fx_main "$@"
