#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and
# the machine lacks. Safe to run again: installed packages are skipped.
set -euo pipefail
need=()
for pkg in g++ cmake ninja-build googletest libgtest-dev libgmock-dev libvterm-dev libpng-dev libstb-dev nasm fp-compiler binutils \
    fiu-utils clang libclang-rt-14-dev mandoc lintian dpkg-dev; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
