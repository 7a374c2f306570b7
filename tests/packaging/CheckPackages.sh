#!/usr/bin/env bash
# The Debian packages on this machine as a user gets them: installed with apt-get, checked as an
# installed tree (CheckInstall.sh), then removed, leaving nothing of theirs behind in /usr.
# Needs root. CheckPackages.sh <folder with plexaro_*.deb, libkorvu1_*.deb, libkorvu-dev_*.deb>
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "$1" && pwd)
packages=(plexaro libkorvu1 libkorvu-dev)
debs=()
for p in "${packages[@]}"; do
  deb=$(find "$folder" -maxdepth 1 -name "${p}_*.deb" | sort | tail -1)
  [ -n "$deb" ] || { echo "no ${p}_*.deb in $folder"; exit 1; }
  debs+=("$deb")
done

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${debs[@]}" >/dev/null
# Whatever happens below, the packages go again.
remove() { rm -f "${listed:-}"; DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "${packages[@]}" >/dev/null 2>&1 || true; }
trap remove EXIT
listed=$(mktemp)
dpkg -L "${packages[@]}" | sort -u >"$listed"
status=0
bash "$src/tests/packaging/CheckInstall.sh" "$src" /usr "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" || status=1

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "${packages[@]}" >/dev/null
trap - EXIT
# Removed, a package with a postrm (libkorvu1's ldconfig call) stays known to dpkg until purged.
for p in "${packages[@]}"; do
  state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  case "$state" in ""|"un "*|"rc "*) ;; *) echo "FAIL: $p is still installed ('$state')"; status=1 ;; esac
done
# Folders the system shares (/usr/share/applications, ...) stay; nothing of the packages' own does.
left=$(while read -r f; do
  case "$f" in
    /usr/share/plexaro* | /usr/include/korvu* | /usr/share/doc/plexaro* | /usr/share/doc/libkorvu* | */cmake/Korvu*)
      if [ -e "$f" ]; then echo "$f"; fi ;;
    *) if [ -e "$f" ] && [ ! -d "$f" ]; then echo "$f"; fi ;;
  esac
done <"$listed")
rm -f "$listed"
if [ -n "$left" ]; then
  echo "FAIL: left behind after removal:"
  echo "$left"
  status=1
fi
dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
[ "$status" -eq 0 ] && echo "the packages install, work and remove cleanly"
exit "$status"
