#!/usr/bin/env bash
# A long scripted soak of the real program under the sanitizers: a level of each world played headless
# by a generated script (half the shots each, a replay tap after every eighth shot so that a won or
# lost level starts again), resident memory sampled every 2 s. Passes when both runs end normally with
# no sanitizer report and no leak; prints the memory once settled (the first minute, or the first
# third of a shorter run) and the highest after it.
# Usage: scripts/soak.sh [build folder, default build-asan] [shots, default 12000]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
shots="${2:-12000}"
program="$build/popcomb"
[[ -x "$program" ]] || { echo "soak: build $program first" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Whole allocation stacks, so that the suppressions of system libraries match.
export ASAN_OPTIONS="${ASAN_OPTIONS:-fast_unwind_on_malloc=0:detect_leaks=1}" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
work="${POPCOMB_SOAK_DIR:-$(mktemp -d)}"
mkdir -p "$work"

# The script: a shot every 60 frames aimed into the upper board (clear of every dialog button), and
# after every eighth shot a tap on the win dialog's and the fail dialog's replay buttons.
write_script() {
    awk -v shots="$1" -v seed="$2" 'BEGIN {
        srand(seed); frame = 200
        for (i = 1; i <= shots; i++) {
            x = 60 + rand() * 600; y = 700 + rand() * 300
            printf "%d down %.1f %.1f\n%d move %.1f %.1f\n%d up %.1f %.1f\n", frame, x, y, frame + 3, x + 4, y, frame + 6, x + 4, y
            frame += 60
            if (i % 8 == 0) {
                printf "%d down 360 523\n%d up 360 523\n%d down 466 584\n%d up 466 584\n", frame, frame + 2, frame + 40, frame + 42
                frame += 80
            }
        }
        print frame > "/dev/stderr"
    }'
}

pids=()
for world in 1 2; do
    frames=$(write_script $((shots / 2)) "$world" 2>&1 >"$work/world$world.txt")
    "$program" --headless --frames "$((frames + 600))" --data-dir "$work/data$world" --level "$world:2" \
        --input "$work/world$world.txt" >"$work/world$world.log" 2>&1 &
    pids+=($!)
done

start=$SECONDS
: >"$work/rss.csv"
while kill -0 "${pids[0]}" 2>/dev/null || kill -0 "${pids[1]}" 2>/dev/null; do
    for i in 0 1; do
        rss=$(awk '/VmRSS/ { print $2 }' "/proc/${pids[$i]}/status" 2>/dev/null || true)
        [[ -n "$rss" ]] && echo "$((SECONDS - start)),world$((i + 1)),$rss" >>"$work/rss.csv"
    done
    sleep 2
done
# Memory is judged after a settling time: the first minute, or the first third of a shorter run.
duration=$((SECONDS - start))
settle=$((duration / 3 < 60 ? duration / 3 : 60))
failed=0
for i in 0 1; do
    wait "${pids[$i]}"
    rc=$?
    log="$work/world$((i + 1)).log"
    reports=$(grep -cE 'ERROR: AddressSanitizer|runtime error|ERROR: LeakSanitizer' "$log" || true)
    wins=$(grep -c '发射球的个数' "$log" || true)
    losses=$(grep -c 'game fail' "$log" || true)
    first=$(awk -F, -v w="world$((i + 1))" -v s="$settle" '$2 == w && $1 >= s { print $3; exit }' "$work/rss.csv")
    peak=$(awk -F, -v w="world$((i + 1))" -v s="$settle" '$2 == w && $1 >= s && $3 > m { m = $3 } END { print m + 0 }' "$work/rss.csv")
    last=$(awk -F, -v w="world$((i + 1))" '$2 == w { v = $3 } END { print v + 0 }' "$work/rss.csv")
    echo "world $((i + 1)): exit $rc, $((shots / 2)) shots scripted, $wins wins, $losses losses," \
         "$reports sanitizer reports; RSS kB at ${settle} s: ${first:-n/a}, highest after: $peak, last: $last"
    [[ $rc -eq 0 && $reports -eq 0 ]] || failed=1
done
echo "soak: $((SECONDS - start)) s; samples in $work/rss.csv"
exit "$failed"
