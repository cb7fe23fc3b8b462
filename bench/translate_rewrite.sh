#!/usr/bin/env bash
# translate against sed on the same 10 MB Pascal source whose comments the
# dictionary covers completely: translate rewrites every comment with its
# transcript going to /dev/null, sed rewrites every brace comment and every
# line comment as itself (sed 's/{\([^}]*\)}/{\1}/g; s|//\(.*\)$|//\1|'). Goal: translate takes at most twice sed's
# time, and under 8 MB of memory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target translate >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The bundled example program again and again, to 10 MB, each copy with a
# few line comments besides its brace comments; its dictionary translates
# every comment of it.
src="$work/big.pas"
size=$((10 * 1024 * 1024))
demo_size=$(stat -c %s "$root/examples/demo.pas")
copies=$(((size + demo_size - 1) / demo_size))
for ((i = 0; i < 64; i++)); do
  cat "$root/examples/demo.pas"
  printf '  Zeile := Zeile; // Zeile lesen\r\n//   Zeile lesen\r\n  n := n div 2; x := x / 2;\r\n'
done >"$work/block.pas"
for ((i = 0; i < (copies + 63) / 64; i++)); do cat "$work/block.pas"; done >"$src"
cp "$root/examples/demo.dic" "$work/demo.dic"
echo "source: $(stat -c %s "$src") bytes, $(grep -o '[{]' "$src" | wc -l) brace comments, $(grep -o '//' "$src" | wc -l) line comments"

source "$root/bench/timing.sh"

run_translate() { "$bin/translate" "$src" "$work/out.pas" "$work/demo.dic" </dev/null >/dev/null; }
run_sed() { sed 's/{\([^}]*\)}/{\1}/g; s|//\(.*\)$|//\1|' "$src" >"$work/sed.pas"; }

# One run first: the whole source must go through without a question (a
# question would meet the end of input and stop the run).
if ! run_translate; then
  echo "translate failed: the dictionary does not cover every comment?" >&2
  exit 1
fi
cmp -s "$root/examples/demo.dic" "$work/demo.dic" || echo "warning: the dictionary was changed"

tr_time=$(best_of 3 run_translate)
sed_time=$(best_of 3 run_sed)
echo "translate: ${tr_time} s"
echo "sed:       ${sed_time} s"
echo "ratio translate/sed: $(awk -v a="$tr_time" -v b="$sed_time" 'BEGIN { printf "%.3f", a / b }')  (goal: at most 2)"

# Peak memory, from /usr/bin/time when it is there, else from getrusage.
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o "$work/peak" "$bin/translate" "$src" "$work/out.pas" "$work/demo.dic" \
    </dev/null >/dev/null 2>&1 || true
  peak=$(cat "$work/peak")
else
  peak=$(python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin/translate" "$src" "$work/out.pas" "$work/demo.dic")
fi
echo "translate peak memory: ${peak} KB  (goal: under 8192)"
