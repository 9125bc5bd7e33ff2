#!/usr/bin/env bash
# Runs every benchmark executable of a build once in its short mode, only to check that it runs
# (its figures then mean nothing). Picks up every executable in the folder by itself:
#   - Google Benchmark binaries (they link libbenchmark) run with a tiny --benchmark_min_time;
#   - every other executable is a scenario and runs with CUBESHOT_BENCH_QUICK=1 in its
#     environment, which it must honour by running a few frames or rounds of each part.
# Each must exit 0 within CUBESHOT_BENCH_TIMEOUT seconds (default 300).
#
#   scripts/bench-quick.sh [BENCH_FOLDER]     (default: build/release/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build/release/bench}"
limit="${CUBESHOT_BENCH_TIMEOUT:-300}"
logs="$folder/quick-logs"
export CUBESHOT_BENCH_QUICK=1
mkdir -p "$logs"

is_google_benchmark() {
    readelf -d "$1" 2>/dev/null | grep -q 'NEEDED.*libbenchmark' || grep -qa -- 'benchmark_min_time' "$1"
}

failed=()
count=0
for bin in "$folder"/*; do
    [ -f "$bin" ] && [ -x "$bin" ] || continue
    name="$(basename "$bin")"
    args=()
    kind="scenario"
    if is_google_benchmark "$bin"; then
        kind="Google Benchmark"
        args=(--benchmark_min_time=0.001)
    fi
    start=$(date +%s%N)
    if timeout "$limit" "$bin" "${args[@]}" >"$logs/$name.log" 2>&1; then
        status="ok"
    else
        rc=$?
        status="FAILED (exit $rc$([ "$rc" -eq 124 ] && echo ", not done in ${limit} s: does it honour CUBESHOT_BENCH_QUICK?"))"
        failed+=("$name")
    fi
    ms=$((($(date +%s%N) - start) / 1000000))
    printf '  %-36s %-16s %4d.%d s  %s\n' "$name" "$kind" $((ms / 1000)) $((ms % 1000 / 100)) "$status"
    count=$((count + 1))
done
if [ "$count" -eq 0 ]; then
    echo "No benchmark executables in $folder" >&2
    exit 1
fi
if [ ${#failed[@]} -gt 0 ]; then
    for name in "${failed[@]}"; do
        echo "--- $name ($logs/$name.log, last lines)" >&2
        tail -n 20 "$logs/$name.log" >&2
    done
    exit 1
fi
