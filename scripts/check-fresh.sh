#!/usr/bin/env bash
# Runs the README's test command (./test.sh) in a fresh Debian 12 minbase root: debootstrap, a clone
# of this repository's checked-out commit, nothing else installed, so every package the run needs
# must come from the scripts and the deps/ lists. Reports the time and the result; the run's output
# is kept in build-fresh/run.log. Slow (a bootstrap, every package, the full build, the browser
# libraries from source), so it is not part of the test run. Needs root.
#
# Usage: scripts/check-fresh.sh [--base DIR] [--cpus N] [--keep] [COMMAND...]
#   --base DIR   copy this bookworm minbase root instead of bootstrapping a new one
#   --cpus N     run on N processors (the scripts build with nproc jobs; default: all)
#   --keep       leave the root in place afterwards (its path is printed)
#   COMMAND      what to run in the clone instead of ./test.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base=""
cpus=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) break ;;
  esac
done
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(./test.sh)
[ "$(id -u)" -eq 0 ] || { echo "check-fresh: needs root (debootstrap, chroot)" >&2; exit 2; }
mirror="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -m1 'debian.org/debian$' || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
results="$here/build-fresh"
mkdir -p "$results"
log="$results/run.log"

step() { printf '\n== %s\n' "$*"; }

root="$(mktemp -d /tmp/popcomb-fresh-root.XXXXXX)"
cleanup() {
  for mount in dev/shm dev/pts sys proc; do umount "$root/$mount" 2>/dev/null || true; done
  if [ "$keep" -eq 1 ]; then echo "root kept: $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT
started=$(date +%s)

step "A Debian 12 minbase root"
if [ -n "$base" ]; then
  cp -a "$base/." "$root/"
else
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$results/debootstrap.log" 2>&1 ||
    { tail -20 "$results/debootstrap.log"; echo "FAILED: debootstrap"; exit 1; }
fi
printf 'deb %s bookworm main\ndeb %s bookworm-updates main\n' "$mirror" "$mirror" >"$root/etc/apt/sources.list"
# The registries as this machine reaches them: its name servers, and the certificate authorities it
# adds to Debian's (node is told of them; the root's ca-certificates takes them in when it installs).
cp /etc/resolv.conf "$root/etc/resolv.conf"
authorities=/usr/local/share/ca-certificates/workplace.crt
extra_ca=()
if ls /usr/local/share/ca-certificates/*.crt >/dev/null 2>&1; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cat /usr/local/share/ca-certificates/*.crt >"$root$authorities"
  extra_ca=(NODE_EXTRA_CA_CERTS="$authorities")
fi
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mkdir -p "$root/dev/pts" "$root/dev/shm"
mount -t devpts devpts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
echo "packages in the root: $(chroot "$root" dpkg-query -W -f '${Package}\n' | wc -l)"

step "A clone of $(git -C "$here" rev-parse --short HEAD)"
git clone -q --no-hardlinks "$here" "$root/root/popcomb"
git -C "$root/root/popcomb" checkout -q "$(git -C "$here" rev-parse HEAD)"

step "${command[*]} (output in $log)"
affinity=()
[ -z "$cpus" ] || affinity=(taskset -c "0-$((cpus - 1))")
ran=$(date +%s)
status=0
"${affinity[@]}" chroot "$root" env -i HOME=/root TERM=dumb "${extra_ca[@]}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  sh -c 'cd /root/popcomb && exec "$@"' sh "${command[@]}" >"$log" 2>&1 </dev/null || status=$?
finished=$(date +%s)
tail -15 "$log"

minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
echo
echo "command: $(minutes $((finished - ran))); in all, with the root: $(minutes $((finished - started)))"
if [ "$status" -eq 0 ]; then
  echo "result: passed"
else
  echo "result: FAILED (exit $status)"
fi
exit "$status"
