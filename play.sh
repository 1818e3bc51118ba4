#!/usr/bin/env bash
# Builds the game (installing what is missing) and plays it. Extra arguments go to popcomb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" default
exec "$here/build/popcomb" "$@"
