#!/usr/bin/env bash
# keldrix against xxd -i on the same library of about 64 MB (1000 sprites of
# the largest size), both writing to /dev/null. Goal: keldrix takes at most
# a quarter of xxd's time, and under 4 MB of memory.
source "$(dirname "$0")/sprite_bench_common.sh"
lib="$work/BIG.LIB"
echo "library: $(stat -c %s "$lib") bytes"
run_keldrix() { "$bin/keldrix" "$lib" >/dev/null; }
run_xxd() { xxd -i "$lib" >/dev/null; }
k=$(best_of 3 run_keldrix)
x=$(best_of 3 run_xxd)
echo "keldrix: ${k} s"
echo "xxd -i:  ${x} s"
echo "ratio keldrix/xxd: $(ratio "$k" "$x")  (goal: at most 0.25)"
echo "keldrix output: $("$bin/keldrix" "$lib" | wc -c) bytes"
echo "keldrix peak memory: $(peak_kb "$bin/keldrix" "$lib") KB  (goal: under 4096)"
