#!/usr/bin/env bash
# cmake --install into a fresh prefix: the installed program finds its resources in share/popcomb
# with no --resources, the desktop entry, AppStream data, icons and manual page are where desktops
# look for them, and the uninstall target leaves nothing but the player's data.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
app_id="$2"
work="$(mktemp -d /tmp/popcomb-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for path in bin/popcomb share/popcomb/bub share/applications/$app_id.desktop \
            share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/$app_id.svg \
            share/man/man6/popcomb.6.gz; do
  [ -e "$prefix/$path" ] || fail "$path is not installed"
done
for size in 16 24 32 48 64 128 192 256 512; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size} px icon"
done
[ -e "$prefix/share/popcomb/icons" ] && fail "the icon sources are installed with the resources"

# Run from a folder with no resources beside the program.
(cd "$work" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/xdg" \
  "$prefix/bin/popcomb" --headless --frames 240 --screenshot "$work/menu.png" >"$work/run.log" 2>&1) ||
  { cat "$work/run.log"; fail "the installed program did not run"; }
grep -q "check\.\.\.\." "$work/run.log" || { cat "$work/run.log"; fail "no main menu"; }
grep -q "resource folder" "$work/run.log" && fail "resources not found"
[ -s "$work/menu.png" ] || fail "no screenshot"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null || fail "AppStream data"
fi

cmake --build "$build" --target uninstall >/dev/null
left="$(find "$prefix" -mindepth 1)"
[ -z "$left" ] || fail "left after uninstalling: $left"
[ -f "$work/xdg/popcomb/databases/bub" ] || fail "the player's data went too"
echo "1 passed, 0 failed"
