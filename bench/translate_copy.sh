#!/usr/bin/env bash
# Copying program text: translate on a 20 MB Pascal source without comments,
# against cat of the same file, both writing a file in the same directory.
# Prints the best of three runs of each and the ratio (goal: at most 3).
# Usage: bench/translate_copy.sh [build dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
bin="$build/bin/translate"
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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

best() {  # best wall time in ms of three runs of "$@"
  local best_ms=""
  for _ in 1 2 3; do
    local t0 t1 ms
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
  done
  echo "$best_ms"
}
for name in src src_utf8; do
  run_translate() { (cd "$work" && "$bin" "$name.pas" out.pas words.dic </dev/null >/dev/null); }
  run_cat() { cat "$work/$name.pas" > "$work/cat.pas"; }
  cat "$work/$name.pas" > /dev/null  # into the page cache
  t_translate=$(best run_translate)
  t_cat=$(best run_cat)
  cmp -s "$work/$name.pas" "$work/out.pas" || { echo "translate's copy differs from the source" >&2; exit 1; }
  [ "$t_cat" -gt 0 ] || t_cat=1
  size=$(stat -c %s "$work/$name.pas")
  echo "source $name.pas: $size bytes"
  echo "translate: ${t_translate} ms"
  echo "cat:       ${t_cat} ms"
  awk -v a="$t_translate" -v b="$t_cat" -v n="$name" 'BEGIN { printf "ratio translate/cat (%s): %.2f (goal: at most 3)\n", n, a / b }'
done
