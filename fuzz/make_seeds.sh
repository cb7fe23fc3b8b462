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
view="$out/fuzz_sprite_view"
pages="$out/fuzz_code_pages"
rm -rf "$sprites" "$split" "$dicts" "$pascal" "$view" "$pages"
mkdir -p "$sprites" "$split" "$dicts" "$pascal" "$view" "$pages"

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
# The viewer: the walk's seeds, known pictures, and planes that reach past
# the sprite's end (plane 1 of a 1x1 sprite moved behind it).
cp "$sprites"/* "$view/"
"$gen" "$view/tiles.lib" 4x16:tiles 1x1:tiles 30x2:tiles 0x3:tiles 3x0:tiles
"$gen" "$view/tiles_max.cod" max:tiles
{ head -c 2 "$view/one.cod"; printf '\x99\x00'; tail -c +5 "$view/one.cod"; } >"$view/plane_outside.cod"

# Pascal sources: the demo, the test programs, and a few short cases.
cp "$src/examples/demo.pas" "$src"/tests/translate/pascal/*.pas "$pascal/"
printf 'program P;\n{ Zeile lesen }\n(* Anzahl der W\x94rter *)\nbegin end.\n' >"$pascal/short.pas"
printf "x := '{ kein Kommentar }'; {\$R+} (*\$I-*) { offen" >"$pascal/open.pas"
printf '{ a\r\n  b }\r\n(* c\n d *) {}(**)' >"$pascal/breaks.pas"
# At and past the limits: a comment of 2000 and one of 2001 characters, 500
# and 501 words, words of 79 and 80 characters, and a source of many comments
# that fill the dictionary's 60000 characters.
long_text() { printf "%${1}s" '' | tr ' ' "$2"; }
printf '{%s}\n{%s}\n' "$(long_text 2000 a)" "$(long_text 2001 b)" >"$pascal/long_comment.pas"
printf '(*%s*)\n{%s}\n' "$(printf 'w %.0s' $(seq 250))" "$(printf 'v %.0s' $(seq 251))" >"$pascal/many_words.pas"
printf '{ %s }\n{ %s }\n' "$(long_text 79 x)" "$(long_text 80 y)" >"$pascal/long_word.pas"
for n in $(seq 1 1100); do printf '{ Kommentar Nummer %d mit etwas mehr Text %s }\r\n' "$n" "$(long_text $((n % 60)) z)"; done >"$pascal/many_comments.pas"
# Line comments holding openers, closers and quotes; "//" in literals and
# other comments; further slashes; an empty one; one at the very end.
printf "// Kopf { offen (* auch 'quote\r\nx := 1; //for (i=0; i<n; i++) {\nwriteln('//'); { // } (* // *)\r\n///\r\n//\r\n//\$Id\$\r\ny := a / b; // Ende" >"$pascal/line_comments.pas"
# Past the DOS limits: a licence header of 5000 characters on one line, a
# banner of 120 and a line comment of 3000.
printf '{%s}\r\n{%s}\r\n//%s\r\n' "$(printf 'Satz der Lizenz. %.0s' $(seq 300))" "$(long_text 120 '*')" "$(long_text 3000 c)" >"$pascal/past_dos_limits.pas"

# Dictionaries: the demo's, pairs over several lines, both tag orders,
# LF and CR LF line ends, an end-of-file mark, and a wrong mark.
cp "$src/examples/demo.dic" "$dicts/"
printf 'DEin kleines\r\nD Beispielprogramm\r\nEA small example program\r\n\r\n' >"$dicts/continued.dic"
printf 'Eone\nDeins\nEtwo\nDzwei\n' >"$dicts/e_first.dic"
printf 'Dgro\xe1   \nElarge\n\x1aDnicht\nEnot\n' >"$dicts/eof_mark.dic"
printf 'Dja\nEyes\nXno\n' >"$dicts/wrong_mark.dic"
# Phrases of 2000 and 2001 characters (blanks after 2000 are dropped), and a
# dictionary that nearly fills the 60000 characters of each language.
printf 'D%s\nE%s\n' "$(printf 'W%.0s' $(seq 2000))" "$(printf 'w%.0s' $(seq 2000))" >"$dicts/long_line.dic"
printf 'D%s   \nEx\nD%s\nEy\n' "$(printf 'W%.0s' $(seq 2000))" "$(printf 'V%.0s' $(seq 2001))" >"$dicts/too_long.dic"
for n in $(seq 1 2900); do printf 'DSatz Nummer %d hier\r\nEsentence number %d\r\n' "$n" "$n"; done >"$dicts/nearly_full.dic"

# Code pages: German text in each of the three, with and without a byte
# order mark, box frames of code page 437, and broken UTF-8.
printf '{ Z\x84hler f\x81r die Gr\x94\xe1e }\r\n' >"$pages/cp437.txt"
printf '{ Z\xe4hler f\xfcr die Gr\xf6\xdfe \x84Zitat\x93 \x80 }\r\n' >"$pages/cp1252.txt"
printf '{ Z\xc3\xa4hler f\xc3\xbcr die Gr\xc3\xb6\xc3\x9fe \xe2\x80\x9eZitat\xe2\x80\x9c \xe2\x82\xac }\n' >"$pages/utf8.txt"
{ printf '\xef\xbb\xbf'; cat "$pages/utf8.txt"; } >"$pages/utf8_bom.txt"
printf '\xc9\xcd\xcd\xbb\r\n\xba x \xba\r\n\xc8\xcd\xcd\xbc\r\n' >"$pages/box437.txt"
printf 'a\xc3 b\xe2\x82 c\xf0\x9f' >"$pages/broken_utf8.txt"
# The source and dictionary targets meet the three code pages too.
cp "$pages"/*.txt "$pascal/"
{ printf 'DZ\xc3\xa4hler\r\nEcounter\r\n'; printf 'DGr\xc3\xb6\xc3\x9fe\r\nEsize \xe2\x82\xac\r\n'; } >"$dicts/utf8.dic"
printf 'DZ\xe4hler\r\nEcounter\r\n' >"$dicts/cp1252.dic"
