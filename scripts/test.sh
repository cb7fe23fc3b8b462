#!/usr/bin/env bash
# Builds everything and runs every test: first the release build (build/),
# then the same suite under the address and undefined-behaviour sanitizers
# (build-sanitize/). With --release or --sanitize only that one build runs.
# Then the Debian package: built in build-deb/, checked with lintian,
# unpacked and run (tests/packaging/package_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" -DBUILD_TESTING=ON
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j2
}

mode=${1:-all}
if [ "$mode" = all ] || [ "$mode" = --release ]; then
  run_suite build -DCMAKE_BUILD_TYPE=Release -DSANITIZE=OFF
fi
if [ "$mode" = all ] || [ "$mode" = --sanitize ]; then
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
fi
scripts/fuzz.sh --regression  # each fuzz target a short run on its seeds and regression inputs
deb=$(scripts/package.sh | tail -n 1)
tests/packaging/package_test.sh "$deb"
