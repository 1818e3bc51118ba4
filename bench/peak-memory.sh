#!/bin/bash
# Peak memory of the program playing a level headless: fires a shot every two seconds for a minute
# of game time and reads the maximum resident set size from /usr/bin/time -v. Fails above the limit.
# Usage: bench/peak-memory.sh [BUILD_DIR] [LIMIT_MB]
set -euo pipefail
build=${1:-build}
limit_mb=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for shot in $(seq 0 29); do
    frame=$((300 + shot * 120))
    x=$((120 + (shot * 97) % 480))
    printf '%d down %d 700\n%d move %d 704\n%d up %d 704\n' \
        "$frame" "$x" "$((frame + 4))" "$((x + 2))" "$((frame + 8))" "$((x + 2))"
done >"$work/input.txt"

/usr/bin/time -v -o "$work/time.txt" "$build/popcomb" --headless --level 1:2 --frames 4000 --seed 7 \
    --data-dir "$work/data" --input "$work/input.txt" --screenshot "$work/last.png" >"$work/log.txt" 2>&1
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
peak_mb=$((peak_kb / 1024))
echo "peak resident memory in a level: ${peak_mb} MB (limit ${limit_mb} MB)"
[ "$peak_mb" -le "$limit_mb" ]
