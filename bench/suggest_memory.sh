#!/usr/bin/env bash
# The translation memory on 600,000 German-like phrases (about the side 1 of
# a 50 MB dictionary): the time to build its index on two threads (the first
# question waits for it; bench/translate_suggestions.sh sets it against the
# dictionary's reading), the bytes it holds (goal: at most 1.5 times the
# phrases' bytes), the time of a query (goal: at most 5 ms), and how often
# it finds what measuring every phrase finds.
# Usage: [BUILD_DIR=dir] bench/suggest_memory.sh [PHRASES [QUERIES [CHECKED]]]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target suggest_memory_bench >/dev/null
"$build/bin/suggest_memory_bench" "$@"
