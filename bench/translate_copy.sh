#!/usr/bin/env bash
# Copying program text: translate on a 20 MB Pascal source without comments,
# against cat of the same file, both writing a file in the same directory,
# once in code page 437 and once in UTF-8. Prints the median times of
# alternating runs (PAIRS of them, default 9) and the median of their
# ratios. Goal: at most 1.5 times cat, and no more memory than before
# (the peak of a run on an empty source and dictionary, printed beside it,
# is what the program and its libraries take in any case).
# Usage: bench/translate_copy.sh [build dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
bin="$build/bin/translate"
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pairs=${PAIRS:-9}

# About 20 MB of program text as it is typically written: indented
# statements, calls with parentheses, divisions, some string literals (one
# with "//" in it), CR LF line ends.
python3 - "$work/src.pas" <<'PY'
import sys
body = b"""procedure ShowTable(var table: TTable; count: Integer);
var
  i, j: Integer;
  total: LongInt;
begin
  total := 0;
  for i := 1 to count do
  begin
    for j := 1 to table.width do
      total := total + table.cells[i, j] div 2 + Round(table.cells[i, j] / 3);
    if total > table.limit then
    begin
      WriteLn('Row ', i, ' exceeds the limit: ', total);
      total := table.limit
    end
    else if total < 0 then
      total := 0;
    table.sums[i] := total
  end;
  GotoXY(1, 25); Write('Done: see http://example.org/table')
end;

""".replace(b"\n", b"\r\n")
n = 20 * 1024 * 1024 // len(body)
with open(sys.argv[1], "wb") as f:
    f.write(b"program bench;\r\n" + body * n + b"begin\r\nend.\r\n")
# The same in UTF-8: a string literal with German letters in every block
# makes it a UTF-8 run, whose columns count characters.
utf8 = body.replace(b"Write('Done:", "Write('Größe:".encode())
with open(sys.argv[1].replace(".pas", "_utf8.pas"), "wb") as f:
    f.write(b"program bench;\r\n" + utf8 * n + b"begin\r\nend.\r\n")
PY
: > "$work/words.dic"

source "$root/bench/timing.sh"

for name in src src_utf8; do
  run_translate() { (cd "$work" && "$bin" "$name.pas" out.pas words.dic </dev/null >/dev/null); }
  run_cat() { cat "$work/$name.pas" > "$work/cat.pas"; }
  cat "$work/$name.pas" > /dev/null  # into the page cache
  run_translate
  cmp -s "$work/$name.pas" "$work/out.pas" || { echo "translate's copy differs from the source" >&2; exit 1; }
  read -r t_translate t_cat r <<<"$(median_pairs "$pairs" run_translate run_cat)"
  echo "source $name.pas: $(stat -c %s "$work/$name.pas") bytes, $pairs alternating runs"
  echo "translate: ${t_translate} ms (median)"
  echo "cat:       ${t_cat} ms (median)"
  echo "ratio translate/cat ($name): $r (median of the runs' ratios; goal: at most 1.5)"
  echo "translate peak memory: $(cd "$work" && peak_kb "$bin" "$name.pas" out.pas words.dic </dev/null) KB (an empty run: $(empty_peak_kb "$bin") KB)"
done
