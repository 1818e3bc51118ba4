#!/usr/bin/env bash
# The seam hunter for hours, under the sanitizers: random and timed input over both worlds and every
# kind of bubble, invariants checked after every frame, going on after a break (the first break of
# each invariant is shrunk to a short --input script in the output folder). Passes when nothing broke.
# Usage: scripts/seam-hunt.sh [build folder, default build-asan] [popcomb-seams flags...]
#   default flags: --shots 100000 --jobs 4 --seed 1 --out BUILD/seams-long --detailed
#   e.g. scripts/seam-hunt.sh build-asan --seconds 14400 --jobs 3 --seed 5000
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
shift || true
program="$build/popcomb-seams"
[[ -x "$program" ]] || { echo "seam-hunt: build $program first (cmake --build --preset asan --target popcomb-seams popcomb)" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The fast unwinder: whole allocation stacks make a sanitized run four times slower, and the hunt's
# runs have matched the leak suppressions without them (a leak would show as a break).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
flags=("$@")
[[ ${#flags[@]} -gt 0 ]] || flags=(--shots 100000 --jobs 4 --seed 1 --detailed)
has_out=0
for flag in "${flags[@]}"; do [[ "$flag" == --out ]] && has_out=1; done
[[ $has_out == 1 ]] || flags+=(--out "$build/seams-long")
exec "$program" --keep-going "${flags[@]}"
