#!/bin/sh
# Instructions per rating over the random balanced duties of random_duty_bench: one callgrind run
# that dumps its counters after each duty's rating, then per family the median, the 90th
# percentile and the dearest duty (of the duties rated to the end).
#   bench/ratings/random_duty_instructions.sh build/bench/random_duty_bench
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
valgrind --tool=callgrind --dump-instr=no --dump-line=no --callgrind-out-file="$dir/cg.out" "$bench" --instructions >/dev/null 2>&1
for family in evaporator condenser; do
  for f in "$dir"/cg.out.*; do
    grep -q "^desc: Trigger: Client Request: $family duty" "$f" || continue
    sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$f"
  done | sort -n | awk -v family="$family" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print family ": no duty rated"; exit }
      m = int((NR + 1) / 2); p = int(0.9 * NR + 0.999999); if (p < 1) p = 1
      printf "%s: %d duties, instructions per rating median %d, p90 %d, dearest %d\n", family, NR, v[m], v[p], v[NR]
    }'
done
