#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and
# the machine lacks. Safe to run again: installed packages are skipped.
#
#   scripts/install-deps.sh              the build's and the tests' packages
#   scripts/install-deps.sh glossaries   and the German-English glossaries
#                                        that translate suggests from (the demo
#                                        and the benchmarks use them; the tests
#                                        make their own)
set -euo pipefail
packages=(g++ cmake ninja-build googletest libgtest-dev libgmock-dev libvterm-dev libpng-dev libstb-dev nasm
  fp-compiler binutils fiu-utils clang libclang-rt-14-dev mandoc lintian dpkg-dev zlib1g-dev dictzip dictfmt
  libgettextpo-dev gettext)
if [ "${1:-}" = glossaries ]; then
  packages+=(dict-de-en dict-freedict-deu-eng dict-freedict-eng-deu)
fi
need=()
for pkg in "${packages[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
