#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang++ with libFuzzer, address and
# undefined-behaviour sanitizers) in build-fuzz/ and runs them.
#
#   scripts/fuzz.sh --regression          each target a short fixed run on its
#                                         seeds and its regression inputs
#   scripts/fuzz.sh --minutes N [TARGET]  each target (or only TARGET) N minutes,
#                                         two at a time, growing its corpus
#
# The long runs keep their corpus in build-fuzz/fuzz/corpus/TARGET, their logs
# in build-fuzz/fuzz/logs/TARGET.log and what they find in
# build-fuzz/fuzz/findings/TARGET/. A finding fails the script. Without
# clang++ the script says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${FUZZ_BUILD_DIR:-build-fuzz}
mode=${1:-}
case "$mode" in
  --regression) ;;
  --minutes)
    minutes=${2:-}
    [[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 --minutes N [TARGET]" >&2; exit 2; }
    only=${3:-}
    ;;
  *) echo "usage: $0 --regression | --minutes N [TARGET]" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi

targets=(fuzz_sprite_walk fuzz_library_split fuzz_sprite_view fuzz_sprite_picture fuzz_dictionary_read fuzz_source_rewrite
  fuzz_code_pages fuzz_glossary fuzz_po_read)
declare -A max_len=(
  [fuzz_sprite_walk]=262144      # four of the largest sprites
  [fuzz_library_split]=262144
  [fuzz_sprite_view]=262144
  [fuzz_sprite_picture]=131072   # the widest picture's PNG files, and damaged ones
  [fuzz_dictionary_read]=262144  # beyond the 60000 characters of a language
  [fuzz_source_rewrite]=131072   # enough comments to fill the dictionary
  [fuzz_code_pages]=65536
  [fuzz_glossary]=65536          # an index and a data file of many chunks
  [fuzz_po_read]=65536           # PO files of many entries
)

cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j2 --target "${targets[@]}" fuzz_seeds

bin="$root/$dir/fuzz/bin"
seeds="$root/$dir/fuzz/seeds"
common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
# Options of one target: the picture reader may allocate no block larger
# than a sprite's picture needs, whatever size a PNG header claims.
# The PO reader's fuzzing is led by the format's keywords: the library that
# parses is not instrumented, so only its callers' branches guide the search.
# It leaves small blocks of its own unfreed on many inputs, each of which
# would start a leak search after the run (ten times the run's time); leaks
# are looked for once, when the fuzzer ends.
declare -A own=(
  [fuzz_sprite_picture]=-malloc_limit_mb=16
  [fuzz_po_read]="-dict=$root/fuzz/po.dict -detect_leaks=0"
)

# The inputs a target starts from: its seeds and its regression files.
inputs() {
  echo "$seeds/$1"
  [ -d "$root/fuzz/regressions/$1" ] && echo "$root/fuzz/regressions/$1"
  return 0
}

if [ "$mode" = "--regression" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  failed=0
  for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t/corpus" "$scratch/$t/findings"
    mapfile -t dirs < <(inputs "$t")
    runs=2000
    # Their long seeds take milliseconds each (a rewrite; three pictures and a PNG per sprite).
    [ "$t" = fuzz_source_rewrite ] || [ "$t" = fuzz_sprite_view ] && runs=500
    if "$bin/$t" "${common[@]}" ${own[$t]:-} -runs="$runs" -seed=1 -max_len="${max_len[$t]}" \
        -artifact_prefix="$scratch/$t/findings/" "$scratch/$t/corpus" "${dirs[@]}" >"$scratch/$t.log" 2>&1; then
      echo "fuzz: $t $(grep -E '^Done [0-9]+ runs' "$scratch/$t.log")"
    else
      echo "fuzz: $t FAILED"
      tail -n 60 "$scratch/$t.log"
      failed=1
    fi
  done
  exit "$failed"
fi

# Long runs, two at a time.
logs="$root/$dir/fuzz/logs"
mkdir -p "$logs"
run_long() {
  local t=$1
  local corpus="$root/$dir/fuzz/corpus/$t" findings="$root/$dir/fuzz/findings/$t"
  mkdir -p "$corpus" "$findings"
  mapfile -t dirs < <(inputs "$t")
  "$bin/$t" "${common[@]}" ${own[$t]:-} -max_total_time=$((minutes * 60)) -max_len="${max_len[$t]}" \
    -artifact_prefix="$findings/" "$corpus" "${dirs[@]}" >"$logs/$t.log" 2>&1
}
chosen=("${targets[@]}")
[ -n "$only" ] && chosen=("$only")
running=0
status=0
for t in "${chosen[@]}"; do
  if [ "$running" -ge 2 ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  echo "fuzz: $t for $minutes minutes, log $logs/$t.log"
  run_long "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for t in "${chosen[@]}"; do
  echo "fuzz: $t $(grep -E '^Done [0-9]+ runs' "$logs/$t.log" || echo 'stopped: see the log')"
done
exit "$status"
