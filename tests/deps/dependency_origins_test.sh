#!/usr/bin/env bash
# The dependency-origin check passes on the project's lists, and fails, naming the program and its
# package, on the native list without fonttools (pyftsubset cuts the fonts in the .
# Usage: dependency_origins_test.sh SOURCE NATIVE_BUILD [WEB_BUILD]
set -euo pipefail
source="$1"
native="$2"
web=()
if [ -n "${3:-}" ] && [ -f "$3/CMakeCache.txt" ]; then web=(--web "$3"); fi
check="$source/scripts/check-dependency-origins.py"
fail() { echo "FAILED: $*" >&2; exit 1; }

python3 "$check" "$source" "$native" "${web[@]}" || fail "the project's lists do not hold what the build uses"

lists="$(mktemp -d /tmp/popcomb-deps.XXXXXX)"
trap 'rm -rf "$lists"' EXIT
cp "$source"/deps/*.txt "$lists/"
grep -vx fonttools "$source/deps/debian-packages.txt" >"$lists/debian-packages.txt"
status=0
report="$(python3 "$check" "$source" "$native" --lists "$lists")" || status=$?
echo "$report"
[ "$status" -eq 1 ] || fail "without fonttools the check exits $status"
grep -q 'PYFTSUBSET: /usr/bin/pyftsubset is in fonttools,' <<<"$report" || fail "the report does not name pyftsubset and fonttools"
echo "passed"
