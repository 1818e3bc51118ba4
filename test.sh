#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" default
cd "$here"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --preset default -j "$(nproc)"
