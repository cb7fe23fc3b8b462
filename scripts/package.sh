#!/usr/bin/env bash
# Builds the Debian package of the programs in build-deb/ (or the directory
# given) with Debian's own compiler flags, all hardening on, and checks it
# with lintian: any error fails. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSANITIZE=OFF -DFUZZ=OFF >/dev/null
cmake --build "$dir"
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/*.deb)
# Warnings and notes are shown, not fatal; the README tells why those that
# remain stay.
status=0
lintian -I --fail-on error "$deb" >"$dir/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$dir/lintian.txt" >&2 || true
if [ "$status" -ne 0 ]; then
  echo "lintian reports errors on $deb" >&2
  exit 1
fi
echo "$deb"
