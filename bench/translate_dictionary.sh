#!/usr/bin/env bash
# translate reading a large dictionary, against wc -l on the same file; the
# source has no comments and the transcript goes to /dev/null, so the time
# is the reading. Two kinds of dictionary, each in code page 437 and in
# UTF-8:
# - distinct pairs, as a long-grown project dictionary has them: about
#   50 MB of 600,000 pairs whose phrases are 2 to 5 words. Goal: at most 8
#   times wc -l, and a peak memory of at most 1.5 times the file's size;
# - repeated pairs: distinct short phrases, then about 50 MB of the same
#   pairs again, which the reader looks up and drops. Goal: at most 2.5
#   times wc -l, and no more memory than before (an empty run's peak,
#   printed beside it, is what the program and its libraries take).
# Times are the medians of alternating runs (PAIRS of them, default 7).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target translate >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pairs=${PAIRS:-7}
printf 'program P;\r\nbegin\r\nend.\r\n' >"$work/prog.pas"

source "$root/bench/timing.sh"

# measure NAME GOAL [repeated]: translate on $dict against wc -l.
measure() {
  local name=$1 goal=$2 repeated=${3:-}
  run_translate() { "$bin/translate" "$work/prog.pas" "$work/out.pas" "$dict" </dev/null >/dev/null; }
  run_wc() { wc -l "$dict" >/dev/null; }
  # One run first: it must read the whole file without an error (a full
  # pool or a wrong line would stop it with error 1).
  run_translate || { echo "translate failed on the $name dictionary" >&2; exit 1; }
  local t_translate t_wc r peak
  read -r t_translate t_wc r <<<"$(median_pairs "$pairs" run_translate run_wc)"
  peak=$(peak_kb "$bin/translate" "$work/prog.pas" "$work/out.pas" "$dict" </dev/null)
  echo "$name dictionary: $(stat -c %s "$dict") bytes, $pairs alternating runs"
  echo "  translate: ${t_translate} ms, wc -l: ${t_wc} ms (medians)"
  echo "  ratio translate/wc: $r (median of the runs' ratios; goal: at most $goal)"
  if [ -n "$repeated" ]; then
    echo "  translate peak memory: $peak KB (an empty run: $(empty_peak_kb "$bin/translate") KB)"
  else
    echo "  translate peak memory: $peak KB, $(ratio "$peak" "$(($(stat -c %s "$dict") / 1024))") times the file (goal: at most 1.5)"
  fi
}

# Distinct pairs: words of 3 to 6 syllables, some with a German letter;
# each D phrase 2 to 5 of them, each E phrase the same words in the other
# order without the German letters; 600,000 distinct D phrases.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
state = 2023
def rand(n):
    global state
    state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
    return (state >> 33) % n
consonants = "bcdfghklmnprstwzBDFGHKLMNPRSTWZ"
vowels = ["a", "e", "i", "o", "u", "a", "e", "i", "o", "u", "\u00e4", "\u00f6", "\u00fc", "\u00df"]
words = set()
while len(words) < 60000:
    w = "".join(consonants[rand(len(consonants))] + vowels[rand(len(vowels))] for _ in range(3 + rand(4)))
    if rand(2) == 0:
        w += "nrstlm"[rand(6)]
    words.add(w)
words = sorted(words)
plain = [w.replace("\u00e4", "a").replace("\u00f6", "o").replace("\u00fc", "u").replace("\u00df", "ss") for w in words]
seen = set()
lines = []
while len(seen) < 600000:
    picked = [rand(len(words)) for _ in range(2 + rand(4))]
    d = " ".join(words[i] for i in picked)
    if d in seen:
        continue
    seen.add(d)
    lines.append("D" + d + "\r\nE" + " ".join(plain[i] for i in reversed(picked)) + "\r\n")
text = "".join(lines)
with open(work + "/distinct.dic", "wb") as f:
    f.write(text.encode("cp437"))
with open(work + "/distinct_utf8.dic", "wb") as f:
    f.write(text.encode("utf-8"))
PY
for name in distinct distinct_utf8; do
  dict="$work/$name.dic"
  cat "$dict" >/dev/null  # into the page cache
  measure "$name" 8
done

# Repeated pairs: phrases of 4 characters, a fixed first letter (which the
# hash leaves out), then three letters counted in base 52, so that the pairs
# spread over the buckets; 14,878 of them, then the same pairs again, whole
# copies, until 50 MB of duplicates follow.
awk -v room=59513 'BEGIN {
  L = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
  for (i = 0; (i + 1) * 4 <= room; i++) {
    s = substr(L, i % 52 + 1, 1) substr(L, int(i / 2704) % 52 + 1, 1) substr(L, int(i / 52) % 52 + 1, 1)
    printf "Dx%s\r\nEy%s\r\n", s, s
  }
}' >"$work/pairs.dic"
target=$((50 * 1024 * 1024))
size=$(stat -c %s "$work/pairs.dic")
copies=$(((target + size - 1) / size))
for ((i = 0; i <= copies; i++)); do cat "$work/pairs.dic"; done >"$work/repeated.dic"
# The same in UTF-8: every D phrase with an "ä" (two bytes), so that the run
# (of the plain ASCII source) is a UTF-8 one.
sed 's/^Dx/Dx\xc3\xa4/' "$work/repeated.dic" >"$work/repeated_utf8.dic"
for name in repeated repeated_utf8; do
  dict="$work/$name.dic"
  cat "$dict" >/dev/null
  measure "$name" 2.5 repeated
done
