#!/usr/bin/env bash
# Installs what is needed, builds (Debug, as developers do, warnings are errors), and runs every test: unit, integration (real daemons on
# 127.0.0.1, started and stopped by the tests' fixtures), ui and the credential-store test; then
# the fuzz programs (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVIK_BUILD_DIR:-$root/build/test}

bash "$root/scripts/setup.sh"
# No test traffic leaves loopback: no proxies, no daemon options from the environment.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
for v in $(env | grep -o '^QBT_[A-Za-z0-9_]*' || true); do unset "$v"; done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --parallel
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
# The fuzz programs, over their corpora and then for a short budget each.
bash "$root/scripts/fuzz.sh"
