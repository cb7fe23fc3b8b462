#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets:
#   make_seeds.sh OUT_DIR SPRITEGEN SOURCE_DIR
# OUT_DIR/<target>/ gets sprites and libraries of several shapes from
# spritegen (also cut short and with a broken mark), the bundled Pascal
# sources and small dictionaries.
set -euo pipefail
out=$1
gen=$2
src=$3
sprites="$out/fuzz_sprite_walk"
split="$out/fuzz_library_split"
dicts="$out/fuzz_dictionary_read"
pascal="$out/fuzz_source_rewrite"
rm -rf "$sprites" "$split" "$dicts" "$pascal"
mkdir -p "$sprites" "$split" "$dicts" "$pascal"

# Sprites and libraries: the hero, the smallest shapes, odd sizes, a mixed
# library, many small sprites and the largest sprite.
"$gen" "$sprites/hero.lib" hero
"$gen" "$sprites/empty.cod" 0x0
"$gen" "$sprites/one.cod" 1x1
"$gen" "$sprites/wide.cod" 7x2
"$gen" "$sprites/tall.cod" 1x9
"$gen" "$sprites/mixed.lib" hero 0x0 2x3 1x1 3x1
"$gen" "$sprites/many.lib" '1x1*12'
"$gen" "$sprites/max.cod" max
# Damaged: cut inside the header, cut inside the data, a broken mark, and a
# good sprite followed by a stray tail.
head -c 30 "$sprites/hero.lib" >"$sprites/cut_header.cod"
head -c 120 "$sprites/mixed.lib" >"$sprites/cut_data.lib"
{ printf 'XY'; tail -c +3 "$sprites/one.cod"; } >"$sprites/bad_mark.cod"
{ cat "$sprites/one.cod"; printf 'QZ'; } >"$sprites/stray_tail.lib"
cp "$sprites"/* "$split/"
rm "$split/max.cod"
"$gen" "$split/max_pair.lib" 'max*2'

# Pascal sources: the demo, the test programs, and a few short cases.
cp "$src/examples/demo.pas" "$src"/tests/translate/pascal/*.pas "$pascal/"
printf 'program P;\n{ Zeile lesen }\n(* Anzahl der W\x94rter *)\nbegin end.\n' >"$pascal/short.pas"
printf "x := '{ kein Kommentar }'; {\$R+} (*\$I-*) { offen" >"$pascal/open.pas"
printf '{ a\r\n  b }\r\n(* c\n d *) {}(**)' >"$pascal/breaks.pas"

# Dictionaries: the demo's, pairs over several lines, both tag orders,
# LF and CR LF line ends, an end-of-file mark, and a wrong mark.
cp "$src/examples/demo.dic" "$dicts/"
printf 'DEin kleines\r\nD Beispielprogramm\r\nEA small example program\r\n\r\n' >"$dicts/continued.dic"
printf 'Eone\nDeins\nEtwo\nDzwei\n' >"$dicts/e_first.dic"
printf 'Dgro\xe1   \nElarge\n\x1aDnicht\nEnot\n' >"$dicts/eof_mark.dic"
printf 'Dja\nEyes\nXno\n' >"$dicts/wrong_mark.dic"
printf 'D%s\nE%s\n' "$(printf 'W%.0s' $(seq 100))" "$(printf 'w%.0s' $(seq 100))" >"$dicts/long_line.dic"
