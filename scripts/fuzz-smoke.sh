#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang, ASan, UBSan) and runs each for a bounded time.
# Usage: scripts/fuzz-smoke.sh [seconds per fuzzer, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz -DPOPCOMB_FUZZ_SECONDS="$seconds" >/dev/null
targets=()
for src in tests/fuzz/*.cpp; do
    targets+=("$(basename "$src" .cpp)")
done
cmake --build --preset fuzz -j "${POPCOMB_JOBS:-6}" --target "${targets[@]}"
ctest --preset fuzz
