#!/usr/bin/env bash
# Installs what is needed (once), builds a Release and starts MORVIK.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVIK_BUILD_DIR:-$root/build/release}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" --parallel --target morvik
exec "$build/src/morvik" "$@"
