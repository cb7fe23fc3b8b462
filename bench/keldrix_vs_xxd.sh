#!/usr/bin/env bash
# keldrix against xxd -i on the same library of about 64 MB (1000 sprites of
# the largest size), both writing to /dev/null. Goal: keldrix takes at most
# 0.05 times xxd's time, and under 4 MB of memory. Times are the medians of
# alternating runs (PAIRS of them, default 7).
source "$(dirname "$0")/sprite_bench_common.sh"
lib="$work/BIG.LIB"
echo "library: $(stat -c %s "$lib") bytes"
run_keldrix() { "$bin/keldrix" "$lib" >/dev/null; }
run_xxd() { xxd -i "$lib" >/dev/null; }
read -r k x r <<<"$(median_pairs "${PAIRS:-7}" run_keldrix run_xxd)"
echo "keldrix: ${k} ms, xxd -i: ${x} ms (medians)"
echo "ratio keldrix/xxd: $r (median of the runs' ratios; goal: at most 0.05)"
echo "keldrix output: $("$bin/keldrix" "$lib" | wc -c) bytes"
echo "keldrix peak memory: $(peak_kb "$bin/keldrix" "$lib") KB  (goal: under 4096)"
