#!/usr/bin/env bash
# Runs the knock-down benchmark once per seed, in parallel (one core each), and sums each
# scenario's p95 and counts over the seeds: one run of a chaotic heap compares nothing.
#   scripts/knockdown-seeds.sh [SEEDS] [SCENARIO...] [--set NAME=VALUE...]    (default: 8 seeds, 0 to 7; the bench's default set)
# Figures of parallel runs are noisier than those of a quiet machine; compare sums taken alike.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-8}"
shift || true
bin="${KNOCKDOWN_BIN:-build/release/bench/cubeshot_bench_knockdown}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for ((seed = 0; seed < seeds; ++seed)); do
    "$bin" "$@" --seed "$seed" >"$out/$seed.txt" &
done
wait
cat "$out"/*.txt | awk '
    /^knockdown [a-z]+: median/ { s = $2; sub(":", "", s); p95[s] += $6; n[s]++ }
    /^knockdown [a-z]+ checks:/ { s = $2; knocked[s] += $5; holes[s] += $7; hanging[s] += $9; lost[s] += $11; contacts[s] += $13; creep[s] += $15 }
    END {
        for (s in n)
            printf "knockdown %s over %d seeds: p95-sum %.3f ms hanging %d in-holes %d knocked %d lost %d contacts-p95-sum %d creep %d\n",
                   s, n[s], p95[s], hanging[s], holes[s], knocked[s], lost[s], contacts[s], creep[s]
    }'
