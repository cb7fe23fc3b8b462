#!/usr/bin/env bash
# translate against sed on the same 10 MB Pascal source whose comments the
# dictionary covers completely: translate rewrites every comment with its
# transcript going to /dev/null, sed rewrites every brace comment and every
# line comment as itself (sed 's/{\([^}]*\)}/{\1}/g; s|//\(.*\)$|//\1|').
# Once in code page 437 and once in UTF-8 (source and dictionary), both
# with line comments. Prints the median times of alternating runs (PAIRS of
# them, default 7) and the median of their ratios. Goal: translate takes at
# most half of sed's time, and no more memory than before (an empty run's
# peak, printed beside it, is what the program and its libraries take).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target translate >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pairs=${PAIRS:-7}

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
# The same source and dictionary in UTF-8: a UTF-8 run, whose columns count
# characters.
iconv -f CP437 -t UTF-8 "$src" >"$work/big_utf8.pas"
iconv -f CP437 -t UTF-8 "$work/demo.dic" >"$work/demo_utf8.dic"
echo "source: $(stat -c %s "$src") bytes, $(grep -o '[{]' "$src" | wc -l) brace comments, $(grep -o '//' "$src" | wc -l) line comments"

source "$root/bench/timing.sh"

for name in big big_utf8; do
  dict="$work/demo.dic"
  [ "$name" = big_utf8 ] && dict="$work/demo_utf8.dic"
  cp "$dict" "$work/before.dic"
  run_translate() { "$bin/translate" "$work/$name.pas" "$work/out.pas" "$dict" </dev/null >/dev/null; }
  run_sed() { sed 's/{\([^}]*\)}/{\1}/g; s|//\(.*\)$|//\1|' "$work/$name.pas" >"$work/sed.pas"; }
  # One run first: the whole source must go through without a question (a
  # question would meet the end of input and stop the run).
  if ! run_translate; then
    echo "translate failed: the dictionary does not cover every comment?" >&2
    exit 1
  fi
  cmp -s "$work/before.dic" "$dict" || echo "warning: the dictionary was changed"
  read -r t_translate t_sed r <<<"$(median_pairs "$pairs" run_translate run_sed)"
  echo "$name.pas: $(stat -c %s "$work/$name.pas") bytes, $pairs alternating runs"
  echo "  translate: ${t_translate} ms, sed: ${t_sed} ms (medians)"
  echo "  ratio translate/sed: $r (median of the runs' ratios; goal: at most 0.5)"
  echo "  translate peak memory: $(peak_kb "$bin/translate" "$work/$name.pas" "$work/out.pas" "$dict" </dev/null) KB (an empty run: $(empty_peak_kb "$bin/translate") KB)"
done
