#!/usr/bin/env bash
# Builds the program of one revision of this repository as a Release, in a tree of its own, for
# a side-by-side run (live_window.sh): the revision's files are exported to OUT/src and built in
# OUT/build (with ccache when it is installed). Prints the build folder. With BENCH_FROM=DIR the
# bench folder is DIR's bench folder instead of the revision's, so that a benchmark newer than
# the revision measures it too.
#
# Usage: bench/build_release.sh REV OUT [TARGET...]   (default target: morvik)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:?usage: build_release.sh REV OUT [TARGET...]}
out=${2:?usage: build_release.sh REV OUT [TARGET...]}
shift 2
targets=("${@:-morvik}")
mkdir -p "$out"
out=$(cd "$out" && pwd)
commit=$(git -C "$root" rev-parse "$rev^{commit}")
if [ "$(cat "$out/commit" 2>/dev/null)" != "$commit" ]; then
  rm -rf "$out/src"
  mkdir -p "$out/src"
  git -C "$root" archive "$commit" | tar -x -C "$out/src"
  echo "$commit" >"$out/commit"
fi
if [ -n "${BENCH_FROM:-}" ]; then
  rm -rf "$out/src/bench"
  cp -r "$BENCH_FROM/bench" "$out/src/bench"
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$out/src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$out/build" --parallel "${MORVIK_BUILD_JOBS:-4}" --target "${targets[@]}" >/dev/null
echo "$out/build"
