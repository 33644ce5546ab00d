#!/usr/bin/env bash
# Installs what is needed, builds (Debug, as developers do, warnings are errors), and runs every test: unit, integration (real daemons on
# 127.0.0.1 of two generations, Debian 12's and Debian 13's, started and stopped by the tests'
# fixtures), ui and the credential-store test; then the ui tests again against a Release build,
# as scripts/run.sh gives users; then the fuzz programs (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVIK_BUILD_DIR:-$root/build/test}

bash "$root/scripts/setup.sh"
# The Debian 13 root of the second daemon generation (made once per machine, then reused) is
# made while the program builds.
mkdir -p "$build"
bash "$root/scripts/daemons/debian13_root.sh" ensure >"$build/debian13-root.log" 2>&1 &
root_job=$!
# No test traffic leaves loopback: no proxies, no daemon options from the environment.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY
for v in $(env | grep -o '^QBT_[A-Za-z0-9_]*' || true); do unset "$v"; done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --parallel
cd "$build"
# The tests that need no root run at once; the root's fixture waits for the build above (a
# failed one is tried again there, and reported).
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" || status=$?
wait "$root_job" || echo "test: making the Debian 13 root failed; see $build/debian13-root.log" >&2
[ "$status" = 0 ] || exit "$status"
# The ui tests in an optimised build, in a tree of its own: a window that runs faster meets
# orders of events that the Debug build hides. Only their programs are built.
release=${MORVIK_RELEASE_BUILD_DIR:-$root/build/test-release}
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$release" --parallel --target ui_test_programs
cd "$release"
ctest -L ui --output-on-failure --parallel "$(nproc)" --timeout 600
# The fuzz programs, over their corpora and then for a short budget each.
bash "$root/scripts/fuzz.sh"
