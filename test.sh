#!/usr/bin/env bash
# Builds everything (installing what is missing), runs the tests, then runs each fuzzer for a short
# bounded time (POPCOMB_FUZZ_SECONDS, default 10). The browser build and its tests in headless
# chromium run after the native tests; POPCOMB_SKIP_WEB=1 leaves them out.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" default
cd "$here"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --preset default -j "$(nproc)"

if [ "${POPCOMB_SKIP_WEB:-0}" != 1 ]; then
    "$here/web.sh" --test
fi

fuzzers=()
for source in tests/fuzz/*.cpp; do
    fuzzers+=("$(basename "$source" .cpp)")
done
cmake --preset fuzz -DPOPCOMB_FUZZ_SECONDS="${POPCOMB_FUZZ_SECONDS:-10}" >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${fuzzers[@]}"
ctest --preset fuzz -j "$(nproc)"

# What every build found and every script runs comes from the packages deps/ lists.
web_build=()
[ "${POPCOMB_SKIP_WEB:-0}" = 1 ] || web_build=(--web "$here/build-web")
"$here/scripts/check-dependency-origins.py" "$here" "$here/build" "$here/build-fuzz" "${web_build[@]}"
