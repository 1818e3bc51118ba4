#!/usr/bin/env bash
# Builds the Debian package and tries it as a player would on a fresh Debian 12: lintian on the
# package, then in a minbase root (debootstrap, chroot): apt-get install pulls in what it needs,
# the program answers --version and plays headless from PATH on the installed resources, the
# desktop entry and the AppStream data validate, and apt-get remove leaves none of its files.
# Slow (a bootstrap and package downloads), so it is not part of the test run. Needs root.
#
# Usage: scripts/check-deb.sh [--base DIR]
#   --base DIR   copy this bookworm minbase root instead of bootstrapping a new one
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base=""
if [ "${1:-}" = "--base" ]; then base="$2"; fi
mirror="http://deb.debian.org/debian"
build="$here/build-deb"

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

step "Building the package"
# The package target, as the README has it; the package puts the program in /usr/games itself.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOPCOMB_TESTS=OFF -DPOPCOMB_BENCH=OFF >/dev/null
app_id="$(sed -n 's/^POPCOMB_APP_ID:STRING=//p' "$build/CMakeCache.txt")"
rm -f "$build"/popcomb_*.deb
cmake --build "$build" -j6 --target package >/dev/null
deb="$(ls "$build"/popcomb_*_amd64.deb)"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends Installed-Size Section
echo "files: $(dpkg-deb -c "$deb" | grep -vc '/$')"
allowed='^\./(usr/(games/|share/|share/(icons|man|doc)/)?)?$|^\./usr/games/popcomb$|^\./usr/share/(popcomb|applications|metainfo|icons/hicolor|man/man6|doc/popcomb)(/|$)'
if dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev "$allowed"; then
  fail "files outside the installed layout"
fi

step "lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

step "A fresh Debian 12 minbase root"
root="$(mktemp -d /tmp/popcomb-deb-root.XXXXXX)"
cleanup() {
  umount "$root/dev/pts" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
if [ -n "$base" ]; then
  cp -a "$base/." "$root/"
else
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mkdir -p "$root/dev/pts" && mount -t devpts devpts "$root/dev/pts"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root \
  DEBIAN_FRONTEND=noninteractive "$@"; }

step "apt-get install ./$(basename "$deb")"
in_root apt-get update -q >/dev/null
before="$(in_root dpkg-query -W -f '${Package}\n' | sort)"
in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$(basename "$deb")" >/dev/null
after="$(in_root dpkg-query -W -f '${Package}\n' | sort)"
echo "packages pulled in with it: $(comm -13 <(echo "$before") <(echo "$after") | grep -vc '^popcomb$')"
in_root dpkg -L popcomb >"$root/tmp/popcomb.files"
echo "installed paths: $(wc -l <"$root/tmp/popcomb.files")"

step "popcomb from PATH"
in_root popcomb --version
in_root sh -c 'cd /tmp && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy popcomb --headless --frames 240 --screenshot /tmp/menu.png' \
  >"$root/tmp/run.log" 2>&1 || { cat "$root/tmp/run.log"; fail "the headless run failed"; }
grep -q 'check\.\.\.\.' "$root/tmp/run.log" || { cat "$root/tmp/run.log"; fail "no main menu"; }
grep -q 'the resource folder' "$root/tmp/run.log" && fail "the resources were not found"
[ -s "$root/tmp/menu.png" ] || fail "no screenshot"
echo "headless run: main menu reached, screenshot $(du -k "$root/tmp/menu.png" | cut -f1) KiB"
cp "$root/tmp/menu.png" "$build/installed-menu.png"
[ -d "$root/root/.local/share/popcomb/databases" ] || fail "no player data written"

step "desktop-file-validate and appstreamcli validate"
in_root apt-get install -y -q --no-install-recommends desktop-file-utils appstream >/dev/null
in_root desktop-file-validate "/usr/share/applications/$app_id.desktop" && echo "desktop entry: valid"
in_root appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"

step "apt-get remove popcomb"
in_root apt-get remove -y -q popcomb >/dev/null
left=0
while read -r path; do
  if [ -f "$root$path" ] || [ -L "$root$path" ]; then echo "left: $path"; left=$((left + 1)); fi
  case "$path" in /usr/share/popcomb | /usr/share/doc/popcomb)
    if [ -e "$root$path" ]; then echo "left: $path/"; left=$((left + 1)); fi ;;
  esac
done <"$root/tmp/popcomb.files"
[ "$left" -eq 0 ] || fail "$left paths of the package are left"
echo "nothing of the package is left; the player's data stays: $(find "$root/root/.local/share/popcomb" -type f | wc -l) files"
printf '\nAll checks passed.\n'
