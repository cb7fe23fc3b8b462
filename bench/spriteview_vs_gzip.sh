#!/usr/bin/env bash
# spriteview --png against gzip -6 on the same library of about 64 MB (1000
# sprites of the largest size, about 65000 pixels each): both compress the
# same bytes with deflate, spriteview into 1000 PNG files. Goal: spriteview
# takes at most 1.5 times gzip's time, and under 8 MB of memory.
source "$(dirname "$0")/sprite_bench_common.sh"
cmake --build "$build" --target spriteview >/dev/null
lib="$work/BIG.LIB"
echo "library: $(stat -c %s "$lib") bytes"
run_view() { rm -rf "$work/png" && "$bin/spriteview" --png "$work/png" "$lib" >/dev/null; }
run_gzip() { gzip -6 -c "$lib" >/dev/null; }
v=$(best_of 3 run_view)
g=$(best_of 3 run_gzip)
echo "spriteview --png: ${v} s"
echo "gzip -6:          ${g} s"
echo "ratio spriteview/gzip: $(ratio "$v" "$g")  (goal: at most 1.5)"
echo "PNG files: $(ls "$work/png" | wc -l), $(du -sb "$work/png" | cut -f1) bytes"
rm -rf "$work/png"
echo "spriteview peak memory: $(peak_kb "$bin/spriteview" --png "$work/png" "$lib") KB  (goal: under 8192)"
