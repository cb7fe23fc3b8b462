#!/usr/bin/env bash
# translate reading a large dictionary, against wc -l on the same file.
# The dictionary: distinct short phrases that fill both text pools (up to
# the room the built-in entries need), then about 50 MB of the same pairs
# again, which the reader looks up and drops. The source has no comments and
# the transcript goes to /dev/null, so the time is the reading. Goal:
# translate takes at most 5 times wc -l's time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target translate >/dev/null
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each pool holds 60000 characters; the 52 built-in entries need 487 of them.
pool=60000
builtins=487
# Phrases of 4 characters: a fixed first letter (which the hash leaves out),
# then three letters counted in base 52, so the pairs spread over the buckets.
awk -v room=$((pool - builtins)) 'BEGIN {
  L = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
  for (i = 0; (i + 1) * 4 <= room; i++) {
    s = substr(L, i % 52 + 1, 1) substr(L, int(i / 2704) % 52 + 1, 1) substr(L, int(i / 52) % 52 + 1, 1)
    printf "Dx%s\r\nEy%s\r\n", s, s
  }
}' >"$work/distinct.dic"
pairs=$(($(wc -l <"$work/distinct.dic") / 2))

# The same pairs again, whole copies, until 50 MB of duplicates follow.
target=$((50 * 1024 * 1024))
size=$(stat -c %s "$work/distinct.dic")
copies=$(((target + size - 1) / size))
for ((i = 0; i <= copies; i++)); do cat "$work/distinct.dic"; done >"$work/words.dic"
printf 'program P;\r\nbegin\r\nend.\r\n' >"$work/prog.pas"
dict="$work/words.dic"
echo "dictionary: $(stat -c %s "$dict") bytes, $pairs distinct pairs of 4-character phrases, then duplicates"

source "$root/bench/timing.sh"

run_translate() { "$bin/translate" "$work/prog.pas" "$work/out.pas" "$dict" </dev/null >/dev/null; }
run_wc() { wc -l "$dict" >/dev/null; }

# One run first: it must read the whole file without an error (a full pool
# would stop it with error 1).
if ! run_translate; then
  echo "translate failed on the dictionary" >&2
  exit 1
fi

tr_time=$(best_of 3 run_translate)
wc_time=$(best_of 3 run_wc)
echo "translate: ${tr_time} s"
echo "wc -l:     ${wc_time} s"
echo "ratio translate/wc: $(awk -v a="$tr_time" -v b="$wc_time" 'BEGIN { printf "%.3f", a / b }')  (goal: at most 5)"

# The same dictionary in UTF-8: every D phrase with an "ä" (two bytes), so
# that the run (of the plain ASCII source) is a UTF-8 one.
sed 's/^Dx/Dx\xc3\xa4/' "$work/words.dic" >"$work/words_utf8.dic"
dict="$work/words_utf8.dic"
run_translate || { echo "translate failed on the UTF-8 dictionary" >&2; exit 1; }
tr_time=$(best_of 3 run_translate)
wc_time=$(best_of 3 run_wc)
echo "UTF-8 dictionary: $(stat -c %s "$dict") bytes"
echo "translate: ${tr_time} s"
echo "wc -l:     ${wc_time} s"
echo "ratio translate/wc (UTF-8): $(awk -v a="$tr_time" -v b="$wc_time" 'BEGIN { printf "%.3f", a / b }')  (goal: at most 5)"
