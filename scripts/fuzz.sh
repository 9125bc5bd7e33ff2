#!/usr/bin/env bash
# The fuzz targets of fuzz/ (built by the fuzz preset into build/fuzz/fuzz/).
#
#   scripts/fuzz.sh replay    runs every input of each target's seed corpus once
#   scripts/fuzz.sh run       also runs a fixed number of new inputs per target (CI does this)
#
# A run starts from the seed corpus (never changed: new inputs go to build/fuzz/work/<target>),
# with the target's dictionary of tokens (fuzz/<target>/*.dict) when it has one,
# and a fixed seed (CUBESHOT_FUZZ_SEED, default 1), so a CI run is repeatable. A crash, a leak,
# a sanitizer report, a broken check or an input slower than 10 s stops the target; the input is
# kept as build/fuzz/artifacts/<target>-crash-... (or -leak-, -timeout-, ...) and the script
# fails. Replay one with: build/fuzz/fuzz/cubeshot_fuzz_<target> FILE (CUBESHOT_FUZZ_LOG=1 shows
# the log and why inputs are rejected). Targets run CUBESHOT_FUZZ_JOBS at a time (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-replay}"
bin=build/fuzz/fuzz

# Inputs per target for `run`, sized to take a minute or a few on one core of a CI machine.
# A target without a line here gets the default.
declare -A RUNS=([save]=200000 [record]=500000 [picture]=200000 [content]=100000 [box]=200000)
default_runs=20000
# A run stops at this many seconds even when it has not reached its count (reported, not failed).
max_seconds="${CUBESHOT_FUZZ_MAX_SECONDS:-900}"

targets=()
for folder in fuzz/*/; do
    name="$(basename "$folder")"
    [ -f "$folder/CMakeLists.txt" ] || continue
    if [ ! -x "$bin/cubeshot_fuzz_$name" ]; then
        echo "fuzz/$name has no executable $bin/cubeshot_fuzz_$name (build the fuzz preset)" >&2
        exit 1
    fi
    if [ -z "$(ls -A "$folder/corpus" 2>/dev/null)" ]; then
        echo "fuzz/$name has no seed corpus (fuzz/$name/corpus)" >&2
        exit 1
    fi
    targets+=("$name")
done

fuzz_one() {
    local name="$1" mode="$2" runs="$3"
    local exe="$bin/cubeshot_fuzz_$name" log="build/fuzz/logs/$name.$mode.log"
    local common=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="build/fuzz/artifacts/$name-")
    if [ "$mode" = replay ]; then
        if ! "$exe" "${common[@]}" fuzz/"$name"/corpus/* >"$log" 2>&1; then
            echo "  $name: replaying the seed corpus FAILED; see $log" >&2
            tail -n 30 "$log" >&2
            return 1
        fi
        echo "  $name: replayed $(ls fuzz/"$name"/corpus | wc -l) seed inputs"
        return 0
    fi
    local dict=()
    for file in fuzz/"$name"/*.dict; do [ -f "$file" ] && dict=(-dict="$file"); done
    rm -rf "build/fuzz/work/$name"
    mkdir -p "build/fuzz/work/$name"
    local start=$SECONDS
    if ! "$exe" "${common[@]}" "${dict[@]}" -runs="$runs" -seed="${CUBESHOT_FUZZ_SEED:-1}" -max_total_time="$max_seconds" \
        -print_final_stats=1 "build/fuzz/work/$name" "fuzz/$name/corpus" >"$log" 2>&1; then
        echo "  $name: FAILED after $((SECONDS - start)) s; see $log, the input is under build/fuzz/artifacts/" >&2
        grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|artifact_prefix|Test unit written)' "$log" >&2 || tail -n 30 "$log" >&2
        return 1
    fi
    local done_runs
    done_runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)"
    local coverage
    coverage="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed -n 's/.*cov: \([0-9]*\).*corp: \([0-9]*\).*/coverage \1, corpus \2/p' | tail -n 1)"
    local note=""
    [ "${done_runs:-0}" -lt "$runs" ] && note="  (stopped at ${max_seconds} s before ${runs})"
    echo "  $name: ${done_runs:-?} inputs in $((SECONDS - start)) s, nothing found; $coverage$note"
}
export -f fuzz_one
export bin max_seconds

mkdir -p build/fuzz/logs build/fuzz/artifacts
run_all() {
    local name
    for name in "${targets[@]}"; do echo "$name ${RUNS[$name]:-$default_runs}"; done |
        xargs -P "${CUBESHOT_FUZZ_JOBS:-2}" -n 2 bash -c 'fuzz_one "$1" '"$1"' "$2"' _
}
case "$mode" in
    replay) run_all replay ;;
    run) run_all replay && run_all run ;;
    *)
        echo "usage: scripts/fuzz.sh replay|run" >&2
        exit 2
        ;;
esac
