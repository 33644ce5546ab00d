#!/usr/bin/env bash
# bench_feed_parse of two Release builds side by side, in one run: in each repetition every form
# is read by the baseline build and then by the new one (a form that passed a limit in the
# baseline is not read by it again). Prints, per form, the outcome and the median time and peak
# memory of each build. bench/build_release.sh makes a build of any revision (with
# BENCH_FROM=<this checkout> for this benchmark's forms).
#
# Usage: bench/feed_parse.sh NEW_BUILD BASE_BUILD [REPETITIONS] [FORM...]   (default 5)
#        TIME_LIMIT (seconds, default 30) and MEMORY_LIMIT (MiB, default 3072) in the environment
set -euo pipefail
new=${1:?usage: feed_parse.sh NEW_BUILD BASE_BUILD [REPETITIONS] [FORM...]}
base=${2:?usage: feed_parse.sh NEW_BUILD BASE_BUILD [REPETITIONS] [FORM...]}
repetitions=${3:-5}
shift $(($# < 3 ? $# : 3))
limits=(--time-limit "${TIME_LIMIT:-30}" --memory-limit "${MEMORY_LIMIT:-3072}")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
forms=("$@")
[ ${#forms[@]} -gt 0 ] || mapfile -t forms < <("$new/bench/bench_feed_parse" --list)

declare -A stopped=()
for ((r = 1; r <= repetitions; r++)); do
  for form in "${forms[@]}"; do
    if [ -z "${stopped[$form]:-}" ]; then
      line=$("$base/bench/bench_feed_parse" "${limits[@]}" "$form")
      printf 'base\t%s\n' "$line" >>"$out"
      case "$line" in *$'\t-\t-') stopped[$form]=1 ;; esac
    fi
    printf 'new\t%s\n' "$("$new/bench/bench_feed_parse" "${limits[@]}" "$form")" >>"$out"
  done
done

python3 - "$out" <<'EOF'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    build, form, size, outcome, ms, peak = line.rstrip('\n').split('\t')
    runs.setdefault(form, {'size': int(size)}).setdefault(build, []).append((outcome, ms, peak))

def median(values):
    numbers = [float(v) for v in values if v != '-']
    return '-' if len(numbers) < len(values) else f'{statistics.median(numbers):.0f}'

print(f"{'form':28} {'MiB':>5}  {'base ms':>8} {'base MiB':>8}  {'new ms':>7} {'new MiB':>7}  outcome (base / new)")
for form, r in runs.items():
    base, new = r.get('base', []), r.get('new', [])
    cols = []
    for reads in (base, new):
        cols += [median([ms for _, ms, _ in reads]), median([p for _, _, p in reads])]
    outcomes = ' / '.join(reads[-1][0] for reads in (base, new) if reads)
    print(f"{form:28} {r['size'] / 2**20:5.1f}  {cols[0]:>8} {cols[1]:>8}  {cols[2]:>7} {cols[3]:>7}  {outcomes}")
print(f"medians of {max(len(r.get('new', [])) for r in runs.values())} reads; '-': past the limit")
EOF
