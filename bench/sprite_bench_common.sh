# Shared by the sprite tool benchmarks: builds the programs, makes the test
# library and measures commands. Sourced, not run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target keldrix koven spritegen >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# About 64 MB: 1000 sprites of the largest size.
"$bin/spritegen" "$work/BIG.LIB" 'max*1000'

source "$root/bench/timing.sh"


