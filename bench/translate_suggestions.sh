#!/usr/bin/env bash
# translate's suggestions on a long-grown dictionary: 600,000 distinct pairs
# of German-like phrases of 2 to 5 words (about 50 MB), with Debian's
# German-English glossaries installed (scripts/install-deps.sh glossaries).
#
# - The first question: its cost is what a run that stops at the first
#   question's second answer takes with suggestions more than without
#   (building the memory of the dictionary, opening the glossaries, the
#   lookups). Goal: at most the time the dictionary takes to read. The
#   three runs are made one after the other, ROUNDS times (default 9), and
#   the median of the rounds' ratios is the figure: each round meets one
#   state of the machine.
# - Every later question: what a run of 41 questions takes with suggestions
#   more than without, less the first question's, per question. Goal: at
#   most 0.25 × grep -i -F of one of its words over the dictionary.
# - Peak memory of the run with suggestions, against the file's size.
# Other times are medians of 5 runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" glossaries >/dev/null
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target translate >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TRANSLATE_GLOSSARY_DIR=/usr/share/dictd LC_ALL=C.UTF-8 TERM=dumb

python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
r = random.Random(4711)
onsets = ["b", "d", "f", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "w", "z", "sch", "st", "sp", "kr", "gr",
          "br", "tr", "dr", "fl", "bl", "gl", "schl", "schr", "str", "spr"]
vowels = ["a", "e", "i", "o", "u", "ae", "oe", "ue", "ei", "ie", "au", "eu"]
codas = ["", "n", "r", "l", "s", "t", "ch", "ck", "nd", "ng", "nk", "rt", "st", "lt", "ll", "tt"]
endings = ["en", "er", "ung", "ungen", "lich", "keit", "heit", "e", "es", "t", "chen", "isch"]
small = ["der", "die", "das", "ein", "eine", "und", "oder", "nicht", "mit", "von", "zu", "auf", "im", "ist", "wird"]
def word():
    return "".join(r.choice(onsets) + r.choice(vowels) + r.choice(codas) for _ in range(r.randint(2, 3))) + r.choice(endings)
vocabulary = [word() for _ in range(40000)]
def phrase():
    words = [r.choice(small) if r.random() < 0.25 else r.choice(vocabulary) for _ in range(r.randint(2, 5))]
    words[0] = words[0].capitalize()
    return " ".join(words)
seen = set()
with open(work + "/words.dic", "w", newline="") as f:
    while len(seen) < 600000:
        p = phrase()
        if p in seen:
            continue
        seen.add(p)
        f.write("D" + p + "\r\nE" + p.upper() + "\r\n")
phrases = list(seen)
def source(n):
    # n comments, each a known phrase with one word changed, and a real
    # German word or two that the glossary knows.
    lines = ["program Bench;"]
    for k in range(n):
        words = r.choice(phrases).split(" ")
        words[r.randrange(len(words))] = r.choice(["Zeile", "lesen", "Datei", "Wert", "setzen"])
        lines.append("{ " + " ".join(words) + " %d }" % k)
    lines += ["begin", "end."]
    return "\r\n".join(lines) + "\r\n"
open(work + "/none.pas", "w", newline="").write(source(0))
open(work + "/one.pas", "w", newline="").write(source(1))
open(work + "/many.pas", "w", newline="").write(source(41))
PY
dict="$work/words.dic"
echo "dictionary: $(stat -c %s "$dict") bytes, 600000 distinct pairs; glossaries: $(ls /usr/share/dictd/*.index | wc -l) in /usr/share/dictd"

# median CMD...: the median wall time of 5 runs, in seconds.
median() {
  local times=() t0 t1
  for _ in 1 2 3 4 5; do
    t0=$(date +%s.%N)
    "$@" || true
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
# run SOURCE ANSWERS [OPTION]: translate in batch, the answers from a file.
run() {
  (cd "$work" && "$bin/translate" ${3:-} "$1" out.pas words.dic <"$2" >/dev/null 2>&1)
}
: >"$work/stop.txt"                                   # ends at the first question's first answer...
printf '\n' >"$work/first.txt"                        # ...or at its second one
for _ in $(seq 41); do printf '\n\ny\n'; done >"$work/all.txt"
printf 'n\n' >>"$work/all.txt"                        # the grown dictionary not saved

# once CMD...: the wall time of one run, in seconds.
once() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" || true
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
}
rounds=${ROUNDS:-9}
reads=() costs=() ratios=()
for ((i = 0; i < rounds; i++)); do
  r=$(once run none.pas "$work/stop.txt")
  w=$(once run one.pas "$work/first.txt")
  wo=$(once run one.pas "$work/first.txt" --no-suggestions)
  reads+=("$r")
  costs+=("$(awk -v a="$w" -v b="$wo" 'BEGIN { printf "%.6f", a - b }')")
  ratios+=("$(awk -v a="$w" -v b="$wo" -v r="$r" 'BEGIN { printf "%.4f", (a - b) / r }')")
done
middle() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
read_time=$(middle "${reads[@]}")
first=$(middle "${costs[@]}")
first_ratio=$(middle "${ratios[@]}")
many_with=$(median run many.pas "$work/all.txt")
many_without=$(median run many.pas "$work/all.txt" --no-suggestions)
word=setzen  # a word of the questions
grep_quietly() { grep -i -F -c "$word" "$dict" >/dev/null; }
grep_time=$(median grep_quietly)

later=$(awk -v a="$many_with" -v b="$many_without" -v f="$first" 'BEGIN { printf "%.5f", (a - b - f) / 40 }')
echo "reading the dictionary:            ${read_time} s"
echo "first question's suggestions:      ${first} s  (ratio to reading: ${first_ratio}, the median of $rounds rounds; goal: at most 1)"
echo "grep -i -F $word:   ${grep_time} s"
echo "each later question's suggestions: ${later} s  (ratio to grep: $(awk -v a="$later" -v b="$grep_time" 'BEGIN { printf "%.3f", a / b }'); goal: at most 0.25)"
peak=$(cd "$work" && /usr/bin/time -f %M "$bin/translate" many.pas out.pas words.dic <"$work/all.txt" 2>&1 >/dev/null | tail -n 1)
peak_without=$(cd "$work" && /usr/bin/time -f %M "$bin/translate" --no-suggestions many.pas out.pas words.dic <"$work/all.txt" 2>&1 >/dev/null | tail -n 1)
echo "peak memory: ${peak} KB with suggestions, ${peak_without} KB without; the dictionary: $(( $(stat -c %s "$dict") / 1024 )) KB"
