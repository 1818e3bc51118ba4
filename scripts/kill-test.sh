#!/usr/bin/env bash
# Kills the game's save paths with SIGKILL at random moments, restarts, and checks what each kill left:
# wins and reward claims (the database must pass integrity_check and hold every win whole or not at
# all), then preference flushes (the store must stay readable). Not part of the normal test run.
# Usage: scripts/kill-test.sh [build folder, default build] [win kills, default 200] [flush kills, default 100]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
win_kills="${2:-200}"
flush_kills="${3:-100}"
tests="$build/game_tests"
[[ -x "$tests" ]] || { echo "kill-test: build $tests first" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"

stress() {
    POPCOMB_KILL_DATA="$data" "$tests" --gtest_also_run_disabled_tests --gtest_filter="KillStress.DISABLED_$1"
}

# Runs a stress loop and kills it after a random 0.15 - 1.0 s (start-up takes about 0.1 s).
run_and_kill() {
    # The program itself in the background (not a function, whose subshell would take the kill).
    POPCOMB_KILL_DATA="$data" "$tests" --gtest_also_run_disabled_tests --gtest_filter="KillStress.DISABLED_$1" \
        >/dev/null 2>&1 &
    local pid=$!
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.15 + r / 32767 * 0.85 }')"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

failures=0
temporaries=0
last_level=0
saved_wins=0
check() {
    local out
    if ! out="$(stress CheckAfterKill 2>&1)"; then
        failures=$((failures + 1))
        echo "$out" | grep -E 'Failure|Expected|Which is|partial|integrity' | head -8 >&2
    fi
    local line
    line="$(echo "$out" | grep -o 'KILLCHECK.*' || true)"
    local level="${line#*level=}"
    level="${level%% *}"
    local left="${line##*temporaries=}"
    [[ -n "$line" ]] && temporaries=$((temporaries + left))
    if [[ -n "$line" ]]; then
        [[ "$level" -gt "$last_level" ]] && saved_wins=$((saved_wins + level - last_level))
        last_level="$level"
    fi
    # Near the last level a fresh data folder keeps the wins coming.
    if [[ -n "$line" && "$level" -ge 280 ]]; then
        rm -rf "$data"
        last_level=0
    fi
}

for ((i = 1; i <= win_kills; i++)); do
    run_and_kill WinsAndRewardsUntilKilled
    check
done
win_failures=$failures
echo "wins and rewards: $win_kills kills, $saved_wins wins saved, $win_failures failed checks (integrity or partial)"

failures=0
temporaries=0
rm -rf "$data"
for ((i = 1; i <= flush_kills; i++)); do
    run_and_kill PreferenceFlushesUntilKilled
    check
done
echo "preference flushes: $flush_kills kills, $failures unreadable stores or failed checks," \
     "$temporaries temporaries left by kills (all removed at the next start)"
[[ "$win_failures" -eq 0 && "$failures" -eq 0 ]]
