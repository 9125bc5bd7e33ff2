#!/usr/bin/env bash
# Runs the knock-down benchmark's rate scenario (seed 0) on each core in turn and prints its p95,
# to find the quiet cores before timing anything: on a shared machine some cores run far slower
# than others at times. Compare two builds one after the other on one quiet core.
#   scripts/knockdown-cores.sh [CORE...]    (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${KNOCKDOWN_BIN:-build/release/bench/cubeshot_bench_knockdown}"
if [ ! -x "$bin" ]; then
    echo "no $bin: build the release preset first" >&2
    exit 1
fi
cores=("$@")
if [ ${#cores[@]} -eq 0 ]; then
    mapfile -t cores < <(seq 0 $(($(nproc) - 1)))
fi
for core in "${cores[@]}"; do
    line="$(taskset -c "$core" "$bin" rate --seed 0 | grep '^knockdown rate:')"
    echo "core $core: ${line#knockdown rate: }"
done
