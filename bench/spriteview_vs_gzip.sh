#!/usr/bin/env bash
# spriteview --png against gzip -6 on the same library of about 64 MB (1000
# sprites of the largest size, about 65000 pixels each): both compress the
# same bytes with deflate, spriteview into 1000 PNG files. Goal: spriteview
# takes at most 0.9 times gzip's time, and under 8 MB of memory. Times are
# the medians of alternating runs (PAIRS of them, default 7); the PNG files
# of the run before are removed outside the times.
source "$(dirname "$0")/sprite_bench_common.sh"
cmake --build "$build" --target spriteview >/dev/null
lib="$work/BIG.LIB"
echo "library: $(stat -c %s "$lib") bytes"
prepare() { rm -rf "$work/png"; }
run_view() { "$bin/spriteview" --png "$work/png" "$lib" >/dev/null; }
run_gzip() { gzip -6 -c "$lib" >/dev/null; }
read -r v g r <<<"$(median_pairs "${PAIRS:-7}" run_view run_gzip prepare)"
echo "spriteview --png: ${v} ms, gzip -6: ${g} ms (medians)"
echo "ratio spriteview/gzip: $r (median of the runs' ratios; goal: at most 0.9)"
prepare
run_view
echo "PNG files: $(ls "$work/png" | wc -l), $(du -sb "$work/png" | cut -f1) bytes"
rm -rf "$work/png"
echo "spriteview peak memory: $(peak_kb "$bin/spriteview" --png "$work/png" "$lib") KB  (goal: under 8192)"
