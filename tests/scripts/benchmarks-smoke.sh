#!/usr/bin/env bash
# Every benchmark once, briefly: each must run to the end without an error. The figures
# mean nothing here; they come from ./test --bench. The renderer's needs a display.
#   benchmarks-smoke.sh BENCHMARKS_BINARY WORK_DIR
set -euo pipefail
readonly binary=$1 work=$2
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
[ -x "$binary" ] || { echo "no benchmark binary at $binary: ./test builds it" >&2; exit 1; }
mkdir -p "$work"
"$binary" --benchmark_list_tests=true >"$work/listed"
"$binary" --benchmark_min_time=0 --benchmark_out="$work/results.json" --benchmark_out_format=json
listed=$(wc -l <"$work/listed")
ran=$(grep -c '"run_name"' "$work/results.json" || true)
if [ "$ran" -ne "$listed" ]; then
  echo "$listed benchmarks listed, $ran ran" >&2
  exit 1
fi
if grep -q '"error_occurred": true' "$work/results.json"; then
  echo "a benchmark reported an error (above)" >&2
  exit 1
fi
echo "all $listed benchmarks ran"
