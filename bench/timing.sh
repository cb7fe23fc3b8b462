# Measuring helpers shared by the benchmarks. Sourced, not run; the caller
# sets $work to a scratch directory.

# best_of N CMD...: the shortest wall time of N runs, in seconds.
best_of() {
  local n=$1 best="" t0 t1 t
  shift
  for ((i = 0; i < n; i++)); do
    t0=$(date +%s.%N)
    "$@"
    t1=$(date +%s.%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}

# ratio A B: A / B with three decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# peak_kb CMD...: the peak resident memory of the command in KB.
peak_kb() {
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
  cat "$work/peak"
}

# empty_peak_kb TRANSLATE: the peak resident memory in KB of the program
# TRANSLATE on an empty source and an empty dictionary: what it and its
# libraries take whatever the files.
empty_peak_kb() {
  : >"$work/empty.pas"
  : >"$work/empty.dic"
  peak_kb "$1" "$work/empty.pas" "$work/empty_out.pas" "$work/empty.dic" </dev/null
}

# median_pairs N A B [PREPARE]: runs the commands A and B (each a single
# word: a function or a program without arguments) N times each,
# alternating A and B, so that both meet the same state of the machine;
# PREPARE, when given, runs before each of them, outside the times. Prints
# the median time of A and of B in milliseconds and the median of the N
# ratios A/B.
median_pairs() {
  local n=$1 a=$2 b=$3 prepare=${4:-:} i t0 t1 t2 t3
  local -a times_a=() times_b=() ratios=()
  for ((i = 0; i < n; i++)); do
    "$prepare"
    t0=${EPOCHREALTIME/[^0-9]/}
    "$a"
    t1=${EPOCHREALTIME/[^0-9]/}
    "$prepare"
    t2=${EPOCHREALTIME/[^0-9]/}
    "$b"
    t3=${EPOCHREALTIME/[^0-9]/}
    times_a+=("$((t1 - t0))")
    times_b+=("$((t3 - t2))")
    ratios+=("$(awk -v x="$((t1 - t0))" -v y="$((t3 - t2))" 'BEGIN { printf "%.4f", x / (y > 0 ? y : 1) }')")
  done
  printf '%s %s %s\n' \
    "$(printf '%s\n' "${times_a[@]}" | median_of | awk '{ printf "%.1f", $1 / 1000 }')" \
    "$(printf '%s\n' "${times_b[@]}" | median_of | awk '{ printf "%.1f", $1 / 1000 }')" \
    "$(printf '%s\n' "${ratios[@]}" | median_of | awk '{ printf "%.3f", $1 }')"
}

# The median of the numbers on standard input, one a line.
median_of() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
