#!/usr/bin/env bash
# translate over a whole project: 200 sources of about 50 KB, every comment
# covered by a dictionary of 600,000 distinct pairs (about 50 MB).
# - One run over the tree against the shell loop of single runs (which
#   reads the dictionary 200 times). Goal: at most 0.05 × the loop.
# - --check over the tree against a dummy-mode run of it. Goal: at most
#   1.2 × the dummy run.
# Times are medians of 3 runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target translate >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TRANSLATE_GLOSSARY_DIR=/nonexistent LC_ALL=C.UTF-8 TERM=dumb

python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
r = random.Random(815)
letters = "abcdefghijklmnopqrstuvwxyz"
def word():
    return "".join(r.choice(letters) for _ in range(r.randint(3, 9)))
vocabulary = [word() for _ in range(60000)]
phrases = set()
while len(phrases) < 600000:
    phrases.add(" ".join(r.choice(vocabulary) for _ in range(r.randint(3, 7))))
phrases = list(phrases)
with open(work + "/words.dic", "w", newline="") as f:
    for p in phrases:
        f.write("D" + p + "\r\nE" + p.upper() + "\r\n")
os.makedirs(work + "/src")
for n in range(200):
    lines = ["unit U%d;" % n, "interface", "implementation"]
    size = 0
    while size < 50000:
        line = "  x := x + %d; { %s }" % (size, r.choice(phrases))
        lines.append(line)
        size += len(line) + 2
    lines.append("end.")
    with open(work + "/src/u%03d.pas" % n, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
PY
echo "dictionary: $(stat -c %s "$work/words.dic") bytes; sources: $(ls "$work/src" | wc -l) of $(( $(du -sb "$work/src" | cut -f1) / 200 )) bytes"

median() {
  local times=() t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}
one_run() { rm -rf "$work/out" && mkdir "$work/out" && (cd "$work" && "$bin/translate" -r src out words.dic </dev/null); }
loop() {
  rm -rf "$work/out" && mkdir "$work/out"
  for f in "$work"/src/*.pas; do (cd "$work" && "$bin/translate" "src/$(basename "$f")" "out/$(basename "$f")" words.dic </dev/null); done
}
check() { (cd "$work" && "$bin/translate" --check -r src words.dic); }
dummy() { rm -rf "$work/out" && mkdir "$work/out" && (cd "$work" && echo n | "$bin/translate" -r src out words.dic 0); }

one_run >/dev/null 2>&1
[ "$(ls "$work/out" | wc -l)" -eq 200 ] || { echo "the run over the tree did not write 200 files" >&2; exit 1; }
check >/dev/null 2>&1 || { echo "--check found gaps in a covered tree" >&2; exit 1; }
t_one=$(median one_run)
t_loop=$(median loop)
t_check=$(median check)
t_dummy=$(median dummy)
echo "one run over the tree: ${t_one} s; the loop of single runs: ${t_loop} s; ratio $(awk -v a="$t_one" -v b="$t_loop" 'BEGIN { printf "%.3f", a / b }') (goal: at most 0.05)"
echo "--check: ${t_check} s; a dummy run: ${t_dummy} s; ratio $(awk -v a="$t_check" -v b="$t_dummy" 'BEGIN { printf "%.3f", a / b }') (goal: at most 1.2)"
