#!/usr/bin/env bash
# Runs the real program once per fault: each resource file missing in turn, and a folder in place of
# each resource and each file the game keeps (preferences, database and its backup, award file,
# leaderboard, the input script). Each fault is played twice, headless: the menu with the back key,
# and a level with a shot, the back key, the pause dialog's home button and the back key again. A run passes when it exits normally (no crash, no
# sanitizer report), answers the back key, and its log names the faulty file.
# Usage: scripts/resource-faults.sh [build folder, default build-asan]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
program="$build/popcomb"
[[ -x "$program" && -d "$build/resources" ]] || { echo "resource-faults: build $program first" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-fast_unwind_on_malloc=0:detect_leaks=1}" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '400 key back\n' >"$work/menu.txt"
# A shot, the back key (the pause dialog), its home button (the menu), the back key again (quit).
printf '300 down 360 600\n310 move 300 700\n320 up 300 700\n700 key back\n740 down 195 568\n742 up 195 568\n900 key back\n' \
    >"$work/level.txt"

# One fault: $1 kind (missing|folder), $2 where (resource|data), $3 the file's path below that root.
run_case() {
    local kind=$1 where=$2 name=$3
    local dir="$work/case-$kind-${name//\//_}"
    mkdir -p "$dir/data/files" "$dir/data/databases"
    cp -al "$build/resources" "$dir/res"
    local input_menu="$work/menu.txt" input_level="$work/level.txt"
    local target
    case "$where" in
    resource) target="$dir/res/$name" ;;
    data) target="$dir/data/$name" ;;
    esac
    rm -rf "$target"
    [[ "$kind" == folder ]] && mkdir -p "$target/inside"
    local verdict=pass notes=""
    for run in menu level; do
        local args=(--headless --frames 1000 --data-dir "$dir/data" --resources "$dir/res")
        local input="$work/$run.txt"
        [[ "$name" == input-script ]] && input="$target"
        [[ "$run" == level ]] && args+=(--level 1:2)
        "$program" "${args[@]}" --input "$input" >"$dir/$run.log" 2>&1
        local rc=$?
        if [[ "$name" == input-script ]]; then
            # A script that cannot be read stops the program with a message, before anything runs.
            [[ $rc -eq 2 ]] && grep -q "cannot read the input script" "$dir/$run.log" || { verdict=FAIL; notes+=" $run:rc=$rc"; }
            continue
        fi
        if [[ $rc -ne 0 ]] || grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' "$dir/$run.log"; then
            verdict=FAIL
            notes+=" $run:rc=$rc"
        fi
        grep -q 'back clicked' "$dir/$run.log" || { verdict=FAIL; notes+=" $run:back-key-unanswered"; }
    done
    local base
    base="$(basename "$name")"
    grep -qF "$base" "$dir/menu.log" "$dir/level.log" || notes+=" not-named-in-log"
    printf '%-7s %-8s %-45s %s%s\n' "$verdict" "$kind" "$name" "" "$notes"
    rm -rf "$dir/res"
}
export -f run_case
export work build program

{
    (cd "$build/resources" && find . -type f ! -path './levels/*' | sed 's|^\./||')
    for level in levels/world1/level_2.xml levels/world2/level_2.xml; do echo "$level"; done
} | sort >"$work/resources.txt"

{
    while read -r name; do
        echo "missing resource $name"
        echo "folder resource $name"
    done <"$work/resources.txt"
    for name in files/preferences.xml databases/bub databases/bub.bak award_coins leaderboard input-script; do
        echo "folder data $name"
    done
} | xargs -P "${POPCOMB_JOBS:-4}" -L 1 bash -c 'run_case "$0" "$1" "$2"' | sort -k3 >"$work/results.txt"

cat "$work/results.txt"
total=$(wc -l <"$work/results.txt")
failed=$(grep -c '^FAIL' "$work/results.txt" || true)
echo "resource faults: $total cases, $failed failed"
[[ "$failed" -eq 0 ]]
