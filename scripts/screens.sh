#!/usr/bin/env bash
# Renders every screen of the window in fixed states (light and dark, English and Chinese) into
# PNG files under Xvfb: scripts/screens.sh [OUT]   (default build/screens/)
# Needs no daemon and no network.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/screens}")
build=${MORVIK_BUILD_DIR:-$root/build/test}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --parallel "${MORVIK_JOBS:-3}" --target morvik_screens

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/cache" "$home/runtime" "$out"
chmod 700 "$home/runtime"
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime \
  QT_QPA_PLATFORM=xcb no_proxy='*' \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/screens/morvik_screens" "$out" "${2:-}"
