#!/bin/bash
# The game in a real window (Xvfb, SDL's opengl renderer on Mesa's software GL) beside raw SDL
# yardsticks, in one run. Reports, side by side: CPU at 60 fps on the main menu and on a busy level
# against a reference program (the leanest SDL_Renderer drawing of a busy frame: what it draws is
# printed first), with the pixels each frame asks to fill; the worst frame of a scripted minute of the busiest level; peak
# resident memory over levels of both worlds and over ten levels in a row; start to main menu
# against the SDL + GL floor; the sprite benchmark's engine/raw ratios. A measurement, not a test:
# it never fails on a figure. The machine may be shared, so CPU is CPU time consumed (cores used,
# all threads), repeated, with the spread shown.
#
# Usage: scripts/measure-window.sh [BUILD_DIR] [--repeats N] [--quick] [--baseline POPCOMB] [--only PART]
#   --baseline  also measure another popcomb binary (same resources) in the same rounds
#   --quick     short runs, to check the script itself
#   --only      one part alone: cpu, play, memory, start or sprites
# Environment: LP_NUM_THREADS (Mesa's rasteriser threads, default 2) is fixed for every program.
set -euo pipefail

build=build
repeats=3
quick=0
baseline=""
only=""
while [ $# -gt 0 ]; do
    case "$1" in
    --repeats) repeats=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --baseline) baseline=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
    esac
done
game=$build/popcomb
reference=$build/popcomb-gl-reference
bench=$build/popcomb-bench
for program in "$game" "$reference" "$bench" ${baseline:+"$baseline"}; do
    [ -x "$program" ] || { echo "missing $program (build first)" >&2; exit 2; }
done
for tool in Xvfb xdotool awk; do
    command -v $tool >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 2; }
done

if [ $quick = 1 ]; then
    warmup=2 window=3 play=12 rss_seconds=3 restarts=3 starts=2
else
    warmup=4 window=10 play=60 rss_seconds=8 restarts=10 starts=11
fi
busy_level=2:294
rss_levels="1:2 1:100 1:200 1:300 2:2 2:100 2:200 2:294 2:300"

export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
clock_ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    for number in $(seq 90 140); do
        [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$number" ] && { export DISPLAY=":$number"; return; }
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
    done
    echo "no free X display" >&2
    exit 1
}

# utime + stime of every thread of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kb() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
spread() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s-%s", lo, hi}'; }
stop() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# The largest pixels-per-frame figure of a --stats file (after the first second).
most_pixels() { awk -F'\t' 'NR > 2 && !/^scene/ && $9 > most {most = $9} END {printf "%d", most}' "$1"; }

# Cores a program uses after its warm-up, over the measuring window.
cores_of() {
    "$@" >/dev/null 2>&1 &
    local pid=$! before after
    sleep "$warmup"
    before=$(cpu_ticks $pid)
    sleep "$window"
    after=$(cpu_ticks $pid)
    stop $pid
    awk -v t=$((after - before)) -v hz="$clock_ticks" -v s="$window" 'BEGIN {printf "%.3f", t / hz / s}'
}

game_data() { echo "$work/data-$(basename "$1")"; }
prepare_data() { "$1" --headless --frames 5 --data-dir "$(game_data "$1")" >/dev/null 2>&1; }

# Window pixel of a design point (the window shows the 720 x 1280 design area at 450 x 800).
window_x() { awk -v x="$1" 'BEGIN {printf "%d", x * 450 / 720}'; }
window_y() { awk -v y="$1" 'BEGIN {printf "%d", (1280 - y) * 800 / 1280}'; }
game_window() { xdotool search --sync --onlyvisible --name '^Popcomb$' 2>/dev/null | head -1; }
# A shot: press below the board at design x, drag a little, release.
shoot() {
    local id=$1 x=$2
    xdotool mousemove --window "$id" "$(window_x "$x")" "$(window_y 700)" mousedown 1 \
        mousemove --window "$id" "$(window_x $((x + 2)))" "$(window_y 704)" mouseup 1 2>/dev/null || true
}
# The pause dialog (any key), then its replay button at design (525, 568).
replay() {
    local id=$1
    xdotool key --window "$id" Escape 2>/dev/null || true
    sleep 0.5
    xdotool mousemove --window "$id" "$(window_x 525)" "$(window_y 568)" click 1 2>/dev/null || true
}

section() { printf '\n== %s ==\n' "$1"; }

measure_cpu() {
    section "CPU at 60 fps, cores used (LP_NUM_THREADS=$LP_NUM_THREADS; warm-up ${warmup}s, window ${window}s; $repeats rounds)"
    local header="round\treference\tmenu\tlevel $busy_level"
    [ -n "$baseline" ] && header="$header\tbaseline menu\tbaseline level"
    printf '%b\n' "$header"
    : >"$work/cpu.txt"
    for round in $(seq "$repeats"); do
        local ref menu level line
        ref=$(cores_of "$reference" quads $((warmup + window + 5)))
        menu=$(cores_of "$game" --data-dir "$(game_data "$game")" --stats "$work/menu.tsv")
        level=$(cores_of "$game" --level $busy_level --data-dir "$(game_data "$game")" --stats "$work/level.tsv")
        line="$round\t$ref\t$menu\t$level"
        if [ -n "$baseline" ]; then
            local bmenu blevel
            bmenu=$(cores_of "$baseline" --data-dir "$(game_data "$baseline")")
            blevel=$(cores_of "$baseline" --level $busy_level --data-dir "$(game_data "$baseline")")
            line="$line\t$bmenu\t$blevel"
        fi
        printf '%b\n' "$line"
        printf '%b\n' "$line" >>"$work/cpu.txt"
    done
    local columns=4
    [ -n "$baseline" ] && columns=6
    local ref_median
    ref_median=$(cut -f2 "$work/cpu.txt" | median)
    printf 'median (spread)'
    for c in $(seq 2 $columns); do
        printf '\t%s (%s)' "$(cut -f$c "$work/cpu.txt" | median)" "$(cut -f$c "$work/cpu.txt" | spread)"
    done
    printf '\n× reference (median of rounds, spread)'
    for c in $(seq 3 $columns); do
        local ratios
        ratios=$(awk -v c=$c -F'\t' '{printf "%.2f\n", $c / $2}' "$work/cpu.txt")
        printf '\t%s (%s)' "$(echo "$ratios" | median)" "$(echo "$ratios" | spread)"
    done
    printf '\npixels asked to fill per frame (largest, last round): reference %s, menu %s, level %s\n' \
        "$("$reference" pixels)" "$(most_pixels "$work/menu.tsv")" "$(most_pixels "$work/level.tsv")"
    printf '(goal: menu ≤ 0.9 × reference, level ≤ 1.2 ×; reference median %s cores)\n' "$ref_median"
}

# Worst frame after the level's first second, from a --stats file of a scripted play.
worst_frames() {
    awk -F'\t' '
        /^scene / { split($0, w, " "); if (w[5] == "second") first = w[8]; next }
        NR == 1 { next }
        { if ($7 > 0) level = $1; rows[$1] = $4; frames[$1] = $2; cpu[$1] = $8; n = $1 }
        END {
            worst = 0; over = 0; total = 0; worstCpu = 0; idle = 0
            for (s = level + 1; s <= n; ++s) {
                if (rows[s] > worst) { worst = rows[s]; worstCpu = cpu[s] }
                if (rows[s] > 16.7) { ++over; if (cpu[s] < rows[s]) ++idle }
                total += frames[s]
            }
            printf "worst frame %.1f ms (%.1f ms of processor time, all threads) after the level'"'"'s first second; ", worst, worstCpu
            printf "%d of %d seconds with a frame over 16.7 ms (in %d of them that frame had less processor time than its length); %.1f fps; ", over, n - level, idle, total / (n - level)
            printf "the level'"'"'s first second: worst %.1f ms", rows[level]
            if (first != "") printf ", its first frame %.1f ms", first
            printf "\n"
        }' "$1"
}

measure_play() {
    section "Scripted play of $busy_level in a window, ${play}s, a shot every 2s"
    for program in "$game" ${baseline:+"$baseline"}; do
        local stats="$work/play-$(basename "$program").tsv" id
        "$program" --level $busy_level --data-dir "$(game_data "$program")" --stats "$stats" >/dev/null 2>&1 &
        local pid=$!
        id=$(game_window)
        for shot in $(seq 0 $((play / 2 - 1))); do
            sleep 2
            shoot "$id" $((120 + (shot * 97) % 480))
        done
        stop $pid
        if [ "$program" = "$game" ]; then printf '%s: ' "$(basename "$program")"; else printf 'baseline: '; fi
        worst_frames "$stats"
        awk -F'\t' 'NR > 1 && !/^scene/ {if ($5 > calls) calls = $5; if ($6 > quads) quads = $6} END {printf "  most in one frame: %d draw calls, %d quads\n", calls, quads}' "$stats"
    done
    echo "(goal: no frame over 16.7 ms after the first second, the first frame included; a frame with less processor"
    echo " time, all threads together, than its length spent part of it with no thread of the game running: waiting"
    echo " for a processor on a loaded machine, or for the X server)"
}

peak_rss_mb() {
    "$@" >/dev/null 2>&1 &
    local pid=$! peak
    sleep "$rss_seconds"
    peak=$(status_kb $pid VmHWM)
    stop $pid
    echo $((peak / 1024))
}

measure_memory() {
    section "Peak resident memory in a window, MB (each run ${rss_seconds}s)"
    local header="what\t$(basename "$game")"
    [ -n "$baseline" ] && header="$header\tbaseline"
    printf '%b\n' "$header"
    printf 'reference GL program\t%s\n' "$(peak_rss_mb "$reference" quads 30)"
    for target in menu $rss_levels; do
        local args=(--data-dir)
        local line="$target"
        for program in "$game" ${baseline:+"$baseline"}; do
            args=(--data-dir "$(game_data "$program")")
            [ "$target" != menu ] && args+=(--level "$target")
            line="$line\t$(peak_rss_mb "$program" "${args[@]}")"
        done
        printf '%b\n' "$line"
    done
    for program in "$game" ${baseline:+"$baseline"}; do
        "$program" --level $busy_level --data-dir "$(game_data "$program")" >/dev/null 2>&1 &
        local pid=$! id samples=""
        id=$(game_window)
        for round in $(seq "$restarts"); do
            sleep 3
            samples="$samples $(($(status_kb $pid VmRSS) / 1024))"
            replay "$id"
        done
        sleep 3
        local peak=$(($(status_kb $pid VmHWM) / 1024))
        stop $pid
        printf '%s, %d levels in a row (pause, replay), resident MB after each:%s; peak %d\n' \
            "$(basename "$program")" "$restarts" "$samples" "$peak"
    done
    echo "(goal: ≤ 130 MB in any level, flat over ten levels in a row)"
}

# The first frame of the main menu in a run without input: the last scene change of its --stats file
# (the loading screen, when it shows at all, comes first), in ms after `t0`.
main_menu_ms() { awk -v a="$1" '/^scene / {t = $4} END {printf "%.0f", (t - a) * 1000}' "$2"; }

measure_start() {
    section "Start to the first frame of the main menu, ms ($starts runs each)"
    : >"$work/start.txt"
    for run in $(seq "$starts"); do
        local t0 floor line
        t0=$(date +%s.%N)
        floor=$("$reference" floor 2>/dev/null)
        line=$(awk -v a="$t0" -v b="$floor" 'BEGIN {printf "%.0f", (b - a) * 1000}')
        for program in "$game" ${baseline:+"$baseline"}; do
            local stats="$work/start.tsv"
            t0=$(date +%s.%N)
            "$program" --frames 100 --data-dir "$(game_data "$program")" --stats "$stats" >/dev/null 2>&1 || true
            line="$line\t$(main_menu_ms "$t0" "$stats")"
        done
        printf '%b\n' "$line" >>"$work/start.txt"
    done
    local columns=2
    [ -n "$baseline" ] && columns=3
    printf 'SDL + GL floor\t%s (%s)\n' "$(cut -f1 "$work/start.txt" | median)" "$(cut -f1 "$work/start.txt" | spread)"
    printf '%s\t%s (%s)\n' "$(basename "$game")" "$(cut -f2 "$work/start.txt" | median)" "$(cut -f2 "$work/start.txt" | spread)"
    [ -n "$baseline" ] && printf 'baseline\t%s (%s)\n' "$(cut -f3 "$work/start.txt" | median)" "$(cut -f3 "$work/start.txt" | spread)"
    for c in $(seq 2 $columns); do
        printf '× floor, column %d: median %s (spread %s)\n' $c \
            "$(awk -F'\t' -v c=$c '{printf "%.2f\n", $c / $1}' "$work/start.txt" | median)" \
            "$(awk -F'\t' -v c=$c '{printf "%.2f\n", $c / $1}' "$work/start.txt" | spread)"
    done
    printf 'shared libraries loaded before main(): %s %d, reference %d\n' "$(basename "$game")" \
        "$(ldd "$game" | wc -l)" "$(ldd "$reference" | wc -l)"
    echo "(goal: ≤ 1.3 × the floor; runs interleaved, floor first)"
}

measure_sprites() {
    section "Sprite benchmark, engine/raw (2000 sprites)"
    "$bench" --benchmark_filter=Sprites --benchmark_repetitions="$repeats" --benchmark_report_aggregates_only=true \
        2>/dev/null |
        awk -v single=$((repeats < 2)) '$1 ~ /^BM_/ && ($1 ~ /_median$/ || (single && $1 !~ /_(mean|stddev|cv)$/)) {
            for (i = 1; i <= NF; ++i) if ($i ~ /^(ratio|engine_ms|raw_ms)=/) printf "%s ", $i
            print "  " $1
        }'
    echo "(goal: ratio ≤ 1.15 on the small frame (frame_width:90), ≤ 1.1 on GL)"
}

start_display
renderer_line=$("$reference" floor 2>&1 >/dev/null | head -1)
echo "display $DISPLAY, $renderer_line, LP_NUM_THREADS=$LP_NUM_THREADS, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "reference program: $("$reference" describe)"
prepare_data "$game"
[ -n "$baseline" ] && prepare_data "$baseline"
for part in cpu play memory start sprites; do
    [ -z "$only" ] || [ "$only" = $part ] && "measure_$part"
done
printf '\nload average at the end: %s (%s cores)\n' "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)"
