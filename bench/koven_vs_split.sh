#!/usr/bin/env bash
# koven against split -n 1000 on the same library of about 64 MB (1000
# sprites of the largest size), both writing 1000 files into a fresh
# directory. Goal: koven takes at most 1.2 times split's time, and under
# 4 MB of memory.
source "$(dirname "$0")/sprite_bench_common.sh"
lib="$work/BIG.LIB"
echo "library: $(stat -c %s "$lib") bytes"
run_koven() { rm -rf "$work/k" && mkdir "$work/k" && (cd "$work/k" && "$bin/koven" "$lib" >/dev/null); }
run_split() { rm -rf "$work/s" && mkdir "$work/s" && (cd "$work/s" && split -n 1000 "$lib"); }
k=$(best_of 5 run_koven)
s=$(best_of 5 run_split)
echo "koven:         ${k} s"
echo "split -n 1000: ${s} s"
echo "ratio koven/split: $(ratio "$k" "$s")  (goal: at most 1.2)"
echo "koven peak memory: $(cd "$work/k" && peak_kb "$bin/koven" "$lib") KB  (goal: under 4096)"
