#!/usr/bin/env bash
# The long fuzzing run: builds the libFuzzer targets (fuzz preset: clang, ASan, UBSan, leak checks) and
# runs each for a number of executions (default 1000000), several at once, then prints a table of
# executions, time and outcome. Logs go to build-fuzz/fuzz-long/. Not part of test.sh, which fuzzes
# each target for a few seconds only.
# Usage: scripts/fuzz-long.sh [executions per target] [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000000}"
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for src in tests/fuzz/*.cpp; do
        targets+=("$(basename "$src" .cpp)")
    done
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${POPCOMB_JOBS:-6}" --target "${targets[@]}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
logs=build-fuzz/fuzz-long
mkdir -p "$logs"

run_one() {
    local target=$1
    local corpus=build-fuzz/tests/fuzz-corpus/$target
    local seeds=tests/fuzz/corpus/$target
    mkdir -p "$corpus"
    [[ -d "$seeds" ]] || seeds=""
    local start=$SECONDS
    local status=ok
    build-fuzz/"$target" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" $seeds \
        >"$logs/$target.log" 2>&1 || status=FAILED
    echo "$target $status $((SECONDS - start))" >"$logs/$target.result"
}

parallel="${POPCOMB_FUZZ_PARALLEL:-4}"
for target in "${targets[@]}"; do
    while [[ $(jobs -rp | wc -l) -ge $parallel ]]; do
        wait -n || true
    done
    run_one "$target" &
done
wait

failed=0
printf '%-24s %12s %8s %10s %8s %s\n' target executions seconds exec/s rss_mb outcome
for target in "${targets[@]}"; do
    read -r _ status seconds <"$logs/$target.result"
    done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || echo 0)
    rss=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || echo '?')
    rate=$((done_runs / (seconds > 0 ? seconds : 1)))
    printf '%-24s %12s %8s %10s %8s %s\n' "$target" "$done_runs" "$seconds" "$rate" "$rss" "$status"
    [[ "$status" == ok ]] || failed=1
done
exit "$failed"
