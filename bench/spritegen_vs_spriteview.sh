#!/usr/bin/env bash
# spritegen making a library of 1000 sprites from 1000 PNG files against
# spriteview --png writing that library as PNG files again: the two
# directions of the round trip, on sprites of the largest size (about 65000
# pixels each). Two kinds of pictures: the usual pattern of spritegen (noise,
# which deflate hardly shrinks) and the tiles of the 256 colours (which it
# shrinks well). Goal: spritegen takes at most 1.5 times spriteview's time.
source "$(dirname "$0")/sprite_bench_common.sh"
cmake --build "$build" --target spriteview spritegen >/dev/null

measure() {
  local kind=$1 lib=$2
  rm -rf "$work/pictures" "$work/again"
  "$bin/spriteview" --png "$work/pictures" "$lib" >/dev/null
  # The pictures in the library's order (a glob would put 10 before 2).
  pngs=()
  for ((i = 0; i < 1000; i++)); do pngs+=("$work/pictures/$(basename "${lib%.*}")-$i.png"); done
  run_gen() { "$bin/spritegen" "$work/NEW.LIB" "${pngs[@]}"; }
  run_view() { rm -rf "$work/again" && "$bin/spriteview" --png "$work/again" "$work/NEW.LIB" >/dev/null; }
  run_gen
  local g v
  g=$(best_of 3 run_gen)
  v=$(best_of 3 run_view)
  echo "$kind: PNG files $(du -sb "$work/pictures" | cut -f1) bytes, library $(stat -c %s "$work/NEW.LIB") bytes"
  echo "  spritegen of 1000 PNG files: ${g} s"
  echo "  spriteview --png of them:    ${v} s"
  echo "  ratio spritegen/spriteview: $(ratio "$g" "$v")  (goal: at most 1.5)"
}

measure "noise" "$work/BIG.LIB"
"$bin/spritegen" "$work/TILES.LIB" 'max:tiles*1000'
measure "tiles" "$work/TILES.LIB"
echo "spritegen peak memory: $(peak_kb "$bin/spritegen" "$work/NEW.LIB" "${pngs[@]}") KB"
