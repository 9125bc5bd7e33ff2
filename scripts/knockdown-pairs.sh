#!/usr/bin/env bash
# Compares the rate p95 of two knock-down bench binaries on a shared machine: on each given core,
# for MINUTES, runs A and B one right after the other (their order swapped each time), seed = the
# core's place in the list mod 3. Other tenants move a run's time by tens of percent within
# minutes, so only the ratio within a pair means something. Prints the geometric mean of B/A over
# all pairs and binned by the pair's mean time: the least loaded bin is the nearest to a quiet
# machine (a gain from fetching memory ahead grows with the load).
#   scripts/knockdown-pairs.sh A B MINUTES CORE...    (PAIRS_OUT=FILE keeps the pairs: seed, A, B)
# e.g. scripts/knockdown-pairs.sh /tmp/before build/release/bench/cubeshot_bench_knockdown 10 1 2 3
set -euo pipefail
if [ $# -lt 4 ]; then
    sed -n '2,9p' "$0" >&2
    exit 1
fi
a="$1"
b="$2"
minutes="$3"
shift 3
for bin in "$a" "$b"; do
    if [ ! -x "$bin" ]; then
        echo "no $bin" >&2
        exit 1
    fi
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
p95() { taskset -c "$1" "$2" rate --seed "$3" | awk '/^knockdown rate:/ { print $6 }'; }
end=$(($(date +%s) + minutes * 60))
place=0
for core in "$@"; do
    seed=$((place % 3))
    place=$((place + 1))
    (
        round=0
        while [ "$(date +%s)" -lt "$end" ]; do
            round=$((round + 1))
            if [ $((round % 2)) -eq 0 ]; then
                first="$(p95 "$core" "$a" "$seed")"
                second="$(p95 "$core" "$b" "$seed")"
                echo "$seed $first $second"
            else
                second="$(p95 "$core" "$b" "$seed")"
                first="$(p95 "$core" "$a" "$seed")"
                echo "$seed $first $second"
            fi
        done >"$out/$core.txt"
    ) &
done
wait
if [ -n "${PAIRS_OUT:-}" ]; then cat "$out"/*.txt >"$PAIRS_OUT"; fi
cat "$out"/*.txt | awk '
    NF == 3 && $2 > 0 && $3 > 0 {
        mean = ($2 + $3) / 2
        bin = mean < 3.6 ? 1 : mean < 4.0 ? 2 : mean < 4.5 ? 3 : 4
        r = log($3 / $2)
        n[bin]++; s[bin] += r
        seedN[$1]++; seedS[$1] += r
        if (!($1 in bestA) || $2 < bestA[$1]) bestA[$1] = $2
        if (!($1 in bestB) || $3 < bestB[$1]) bestB[$1] = $3
        total++; sum += r
    }
    END {
        if (total == 0) { print "no pairs finished"; exit 1 }
        printf "rate p95 B/A over %d pairs: x%.3f\n", total, exp(sum / total)
        split("under 3.6 ms,3.6 to 4.0 ms,4.0 to 4.5 ms,4.5 ms and more", name, ",")
        for (k = 1; k <= 4; ++k)
            if (n[k] > 0) printf "  pairs averaging %s: %d, x%.3f\n", name[k], n[k], exp(s[k] / n[k])
        for (k in seedN) printf "  seed %s: %d pairs, x%.3f, best A %.3f B %.3f ms\n", k, seedN[k], exp(seedS[k] / seedN[k]), bestA[k], bestB[k]
    }'
