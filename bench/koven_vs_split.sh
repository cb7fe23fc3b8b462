#!/usr/bin/env bash
# koven against split -n 1000 on the same library of about 64 MB (1000
# sprites of the largest size), both writing 1000 files into an empty
# directory. Before each run, outside the times, the files of the run
# before are removed and written out (sync), so that neither meets the
# other's work still going on. Goal: koven takes at most 0.6 times split's
# time, and under 4 MB of memory. Times are the medians of alternating runs
# (PAIRS of them, default 7).
source "$(dirname "$0")/sprite_bench_common.sh"
lib="$work/BIG.LIB"
echo "library: $(stat -c %s "$lib") bytes"
prepare() { rm -rf "$work/out" && mkdir "$work/out" && sync; }
run_koven() { (cd "$work/out" && "$bin/koven" "$lib" >/dev/null); }
run_split() { (cd "$work/out" && split -n 1000 "$lib"); }
read -r k s r <<<"$(median_pairs "${PAIRS:-7}" run_koven run_split prepare)"
echo "koven: ${k} ms, split -n 1000: ${s} ms (medians)"
echo "ratio koven/split: $r (median of the runs' ratios; goal: at most 0.6)"
prepare
echo "koven peak memory: $(cd "$work/out" && peak_kb "$bin/koven" "$lib") KB  (goal: under 4096)"
