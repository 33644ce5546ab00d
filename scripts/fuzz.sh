#!/usr/bin/env bash
# Builds the fuzz programs (Clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each:
# first once over its corpus, fuzz/corpus/<family>/, and the recorded replies of tests/fixtures/,
# then for a budget of MORVIK_FUZZ_SECONDS seconds (default 30). The programs run side by side.
# An input that fails is copied into the program's corpus, so that every later run tries it again.
# Usage: scripts/fuzz.sh [FAMILY...]   (default: every fuzz/fuzz_*.cpp)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVIK_FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${MORVIK_FUZZ_SECONDS:-30}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DMORVIK_FUZZ=ON >/dev/null
cmake --build "$build" --target morvik_fuzz --parallel "${MORVIK_FUZZ_JOBS:-$(nproc)}"

families=("$@")
if [ ${#families[@]} -eq 0 ]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    [ "$name" = fuzz_support ] || families+=("${name#fuzz_}")
  done
fi

# The recorded replies each family starts from.
seeds_of() {
  case "$1" in
    list_tr) ls "$root"/tests/fixtures/transmission-*torrent-get*.json ;;
    list_qb) ls "$root"/tests/fixtures/qbittorrent-*maindata*.json ;;
    list_aria2) ls "$root"/tests/fixtures/aria2-*multicall*.json ;;
    totals) ls "$root"/tests/fixtures/*.json ;;
    detail_tr) ls "$root"/tests/fixtures/transmission-*torrent-get*.json ;;
    detail_qb) ls "$root"/tests/fixtures/qbittorrent-*torrents-*.json \
      "$root"/tests/fixtures/qbittorrent-*torrentPeers*.json ;;
    detail_aria2) ls "$root"/tests/fixtures/aria2-*detail*.json ;;
    feeds | html_clean) ls "$root"/tests/fixtures/rss/* ;;
    clipboard) ls "$root"/fuzz/corpus/stored/* ;;
    *) true ;;
  esac
}

run_family() {
  local family=$1
  local program=$build/fuzz/fuzz_$family
  local corpus=$root/fuzz/corpus/$family
  local work=$build/fuzz-work/$family
  rm -rf "$work"
  mkdir -p "$work/new" "$work/seeds" "$work/artifacts" "$corpus"
  local seed
  for seed in $(seeds_of "$family"); do cp "$seed" "$work/seeds/"; done
  local status=0
  local inputs=("$corpus"/* "$work"/seeds/*)
  local existing=()
  for seed in "${inputs[@]}"; do [ -f "$seed" ] && existing+=("$seed"); done
  if [ ${#existing[@]} -gt 0 ]; then
    "$program" -artifact_prefix="$work/artifacts/" "${existing[@]}" >"$work/corpus.log" 2>&1 ||
      status=$?
  fi
  if [ $status -eq 0 ]; then
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
      "$work/new" "$corpus" "$work/seeds" >"$work/fuzz.log" 2>&1 || status=$?
  fi
  local runs
  runs=$(grep -ho 'stat::number_of_executed_units: [0-9]*' "$work/fuzz.log" 2>/dev/null |
    awk '{print $2}' || true)
  if [ $status -ne 0 ]; then
    local failed
    for failed in "$work"/artifacts/*; do
      [ -f "$failed" ] && cp "$failed" "$corpus/"
    done
    echo "fuzz_$family: FAILED (the failing input is now in fuzz/corpus/$family/):"
    tail -n 40 "$work/corpus.log" "$work/fuzz.log" 2>/dev/null || true
    return 1
  fi
  echo "fuzz_$family: ${runs:-0} executions in ${seconds} s, no failure"
}

pids=()
for family in "${families[@]}"; do
  [ -x "$build/fuzz/fuzz_$family" ] || { echo "no fuzz program fuzz_$family" >&2; exit 2; }
  run_family "$family" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
