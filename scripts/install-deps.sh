#!/usr/bin/env bash
# Installs the Debian packages of a list (default: deps/debian-packages.txt) that are missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="${1:-$here/deps/debian-packages.txt}"
# Present: installed, or its program is already in /usr/bin from another package (a nodejs build that
# carries npm conflicts with Debian's npm package).
present() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" = "install ok installed" ] && return 0
  [ -x "/usr/bin/$1" ] && dpkg -S "/usr/bin/$1" >/dev/null 2>&1
}
missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  present "$pkg" || missing+=("$pkg")
done <"$list"
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
