#!/usr/bin/env bash
# Installs what the browser build needs: Debian packages (deps/web-packages.txt, node and npm among
# them), Debian's source package index (the wasm libraries are built from source packages), and the
# test tools from web/package-lock.json.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# deb-src entries for the mirror and suites of the machine's own Debian entries.
if ! apt-get source --print-uris --only-source zlib >/dev/null 2>&1; then
    uris="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -m1 debian.org/debian || true)"
    sources="/etc/apt/sources.list.d/popcomb-deb-src.sources"
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "${uris:-http://deb.debian.org/debian}" | "${sudo[@]}" tee "$sources" >/dev/null
    "${sudo[@]}" apt-get update -q
fi

"$here/scripts/install-deps.sh" "$here/deps/web-packages.txt"
if [ ! -d "$here/web/node_modules/puppeteer-core" ] ||
    [ "$here/web/package-lock.json" -nt "$here/web/node_modules/.package-lock.json" ]; then
    (cd "$here/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
