#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets:
#   make_seeds.sh OUT_DIR SPRITEGEN SOURCE_DIR SPRITEVIEW
# OUT_DIR/<target>/ gets sprites and libraries of several shapes from
# spritegen (also cut short and with a broken mark), their PNG files from
# spriteview and PNG files of every kind made here, the bundled Pascal
# sources and small dictionaries.
set -euo pipefail
out=$1
gen=$2
src=$3
viewer=$4
sprites="$out/fuzz_sprite_walk"
split="$out/fuzz_library_split"
dicts="$out/fuzz_dictionary_read"
pascal="$out/fuzz_source_rewrite"
view="$out/fuzz_sprite_view"
pages="$out/fuzz_code_pages"
pictures="$out/fuzz_sprite_picture"
rm -rf "$sprites" "$split" "$dicts" "$pascal" "$view" "$pages" "$pictures"
mkdir -p "$sprites" "$split" "$dicts" "$pascal" "$view" "$pages" "$pictures"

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

# Pictures: spriteview's indexed PNG files of known pictures, and PNG files
# of every colour type and bit depth, interlaced, with tRNS, with palettes
# of odd sizes, cut short, and headers that claim far more than they hold.
"$viewer" --png "$pictures/view" "$view/tiles.lib" >/dev/null
"$viewer" --png "$pictures/view" "$sprites/hero.lib" >/dev/null
"$viewer" --scale 3 --png "$pictures/view3" "$sprites/wide.cod" >/dev/null
mv "$pictures"/view/*.png "$pictures"/view3/*.png "$pictures/"
rmdir "$pictures/view" "$pictures/view3"
python3 - "$pictures" <<'PY'
import struct, sys, zlib

out = sys.argv[1]

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(width, height, depth, colour_type, rows, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    data = zlib.compress(b"".join(b"\0" + row for row in rows))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) +
            chunk(b"IEND", b""))

def save(name, data):
    with open(f"{out}/{name}.png", "wb") as f:
        f.write(data)

black, white, red = b"\0\0\0", b"\xff\xff\xff", b"\xff\0\0"
save("grey1", png(9, 2, 1, 0, [b"\xa5\x80", b"\x0f\x00"]))
save("grey2", png(4, 2, 2, 0, [b"\x1b", b"\xe4"]))
save("grey4", png(3, 1, 4, 0, [b"\x05\xa0"]))
save("grey8", png(5, 1, 8, 0, [bytes([0, 255, 20, 113, 227])]))
save("grey16", png(2, 1, 16, 0, [struct.pack(">2H", 170 * 257, 1234)]))
save("grey_alpha8", png(2, 1, 8, 4, [b"\xff\xff\x55\x00"]))
save("grey_alpha16", png(1, 1, 16, 4, [struct.pack(">2H", 85 * 257, 65535)]))
save("grey_trns", png(3, 1, 8, 0, [b"\x00\x55\xaa"], chunk(b"tRNS", b"\x00\x55")))
save("rgb8", png(4, 2, 8, 2, [black + white + red + b"\x01\x02\x03", red * 4]))
save("rgb16", png(2, 1, 16, 2, [struct.pack(">6H", 65535, 0, 0, 65535, 256, 0)]))
save("rgb_trns", png(2, 1, 8, 2, [red + white], chunk(b"tRNS", b"\x00\xff\x00\x00\x00\x00")))
save("rgba8", png(3, 1, 8, 6, [white + b"\xff" + b"\x01\x02\x03\x00" + red + b"\x80"]))
save("rgba16", png(1, 1, 16, 6, [struct.pack(">4H", 65535, 65535, 65535, 65535)]))
def adam7(pixels, width, height):
    # The rows of the seven passes, each pass's rows one after another.
    rows = []
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        if x0 < width:
            rows += [b"".join(pixels(x, y) for x in range(x0, width, dx)) for y in range(y0, height, dy)]
    return rows
save("interlaced", png(9, 9, 8, 2, adam7(lambda x, y: red if (x + y) % 2 else white, 9, 9), interlace=1))
palette = lambda n: chunk(b"PLTE", bytes(range(3 * n)) if n <= 85 else bytes(3 * n))
save("indexed1", png(9, 1, 1, 3, [b"\xa5\x80"], palette(2)))
save("indexed2_odd_palette", png(4, 1, 2, 3, [b"\x1b"], palette(3)))
save("indexed4", png(3, 1, 4, 3, [b"\x12\x30"], palette(16)))
save("indexed8_trns", png(4, 1, 8, 3, [b"\x00\x01\x02\x03"], palette(4) + chunk(b"tRNS", b"\xff\x00\x80")))
save("index_past_palette", png(3, 1, 8, 3, [b"\x00\x05\xc8"], palette(2)))
save("palette_of_20_bytes", png(3, 1, 8, 3, [b"\x00\x01\x02"], chunk(b"PLTE", bytes(20))))
save("palette_of_300", png(3, 1, 8, 3, [b"\x00\x01\x02"], chunk(b"PLTE", bytes(900))))
save("no_palette", png(3, 1, 8, 3, [b"\x00\x01\x02"]))
save("widest", png(13096, 1, 8, 3, [bytes(i % 256 for i in range(13096))], palette(256)))
save("too_wide", png(13097, 1, 1, 0, [bytes(1638)]))
save("huge_header", png(100000, 100000, 8, 3, [], palette(256)))
save("empty", png(0, 5, 8, 0, []))
save("text_chunks", png(2, 1, 8, 2, [red + white], chunk(b"tEXt", b"Comment\0x") + chunk(b"zTXt", b"C\0\0" + zlib.compress(b"y" * 1000))))
whole = png(16, 16, 8, 2, [red * 16] * 16)
save("cut_in_data", whole[:-20])
save("cut_in_header", whole[:20])
PY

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
# A dictionary appended to itself twice: the second copy the same, the
# third with a changed translation and LF line ends from its middle on.
for n in $(seq 1 300); do printf 'DWort %d\r\nEword %d\r\n' "$n" "$n"; done >"$dicts/copy.part"
{ cat "$dicts/copy.part" "$dicts/copy.part"; sed '150s/\r$/!\r/; 400,$s/\r$//' "$dicts/copy.part"; } >"$dicts/repeated.dic"
rm "$dicts/copy.part"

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

# Glossaries: an index, a zero byte, then the data file, plain or chunked
# (each chunk deflated by gzip on its own, the chunk table in the gzip
# header's extra field). Entries of both layouts, the glossary's own
# entries, entries across chunk ends; and damage: a bad number, an entry
# outside the data, a chunk table pointing outside the file, a file cut
# short, deflate data broken.
glossary="$out/fuzz_glossary"
rm -rf "$glossary"
mkdir -p "$glossary"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A number in the index's base 64.
index_number() {
  local n=$1 s='' digits='ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/'
  while :; do
    s="${digits:n%64:1}$s"
    n=$((n / 64))
    [ "$n" -eq 0 ] && break
  done
  printf %s "$s"
}
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
# glossary_text HEADWORD TEXT ...: the index into $work/index, the texts
# into $work/text.
glossary_text() {
  : >"$work/index"
  : >"$work/text"
  while [ $# -ge 2 ]; do
    local at size
    at=$(stat -c %s "$work/text")
    printf '%b' "$2" >>"$work/text"
    size=$(($(stat -c %s "$work/text") - at))
    printf '%b\t%s\t%s\n' "$1" "$(index_number "$at")" "$(index_number "$size")" >>"$work/index"
    shift 2
  done
}
# chunked CHUNK_LENGTH: $work/text as a chunked data file on standard output.
chunked() {
  local length=$1 size count
  size=$(stat -c %s "$work/text")
  rm -rf "$work/chunks"
  mkdir "$work/chunks"
  split -b "$length" -a 4 -d "$work/text" "$work/chunks/c"
  count=$(ls "$work/chunks" | wc -l)
  for c in "$work/chunks"/c*; do gzip -n -9 -c "$c" | tail -c +11 | head -c -8 >"$c.z"; done
  printf '\x1f\x8b\x08\x04\x00\x00\x00\x00\x02\x03'
  le16 $((10 + 2 * count))
  printf 'RA'
  le16 $((6 + 2 * count))
  le16 1
  le16 "$length"
  le16 "$count"
  for c in "$work/chunks"/c????.z; do le16 "$(stat -c %s "$c")"; done
  cat "$work/chunks"/c????.z
  printf '\x00\x00\x00\x00'  # the CRC-32, which the reader leaves unchecked
  le16 $((size & 65535))
  le16 $((size >> 16))
}
glossary_text \
  '00-database-short' '00-database-short\n     Ein Testglossar\n' \
  'zeile' 'Zeile\n {f}\n   row\n' \
  'zeile' 'Zeile\n {f} [comp.] [print]\n   line; row /r./\n' \
  'lesen' 'lesen\n {vt} {vi}\n   to read {read; read}; to lecture\n' \
  'zeile lesen' 'Zeile lesen\n\n   to read a line\n' \
  'haus' 'Haus\n {n} am See\n   lake house\n' \
  'Puffer' 'Puffer /\xcb\x88p\xca\x8af\xc9\x90/ <masc, n, sg>\n [comp.]  [print] buffer <n>, cache <n>buf.,  /b/\n   Synonym: {Zwischenspeicher}\n see: {Puffern}\n' \
  'z b' 'zum Beispiel /x/ (z. B. /y/) <adv>\nfor instance <adv>f.i.\n' \
  'z\xc3\xa4hlen' 'z\xc3\xa4hlen\n {vt}\n   to count; to number\n'
{ cat "$work/index"; printf '\0'; cat "$work/text"; } >"$glossary/plain.bin"
chunked 40 >"$work/dz"
{ cat "$work/index"; printf '\0'; cat "$work/dz"; } >"$glossary/chunked.bin"
{ cat "$work/index"; printf '\0'; chunked 4096; } >"$glossary/one_chunk.bin"
{ cat "$work/index"; printf 'wort\tB@\tC\n\0'; cat "$work/text"; } >"$glossary/bad_number.bin"
{ cat "$work/index"; printf 'wort\tBAAAA\tB\n\0'; cat "$work/text"; } >"$glossary/outside.bin"
{ cat "$work/index"; printf 'wort\tB\n\0'; cat "$work/text"; } >"$glossary/cut_index.bin"
{ cat "$work/index"; printf '\0'; head -c 22 "$work/dz"; printf '\xff\xff'; tail -c +25 "$work/dz"; } >"$glossary/table_outside.bin"
{ cat "$work/index"; printf '\0'; head -c 200 "$work/dz"; } >"$glossary/cut_chunks.bin"
{ cat "$work/index"; printf '\0'; head -c 60 "$work/dz"; printf '\xff\xff\xff\xff'; tail -c +65 "$work/dz"; } >"$glossary/bad_deflate.bin"

# PO files: settled, fuzzy, obsolete, untranslated and plural entries, a
# context, continued strings with escapes, charsets other than UTF-8 (one
# of them stateful), none at all, two domains; and damage: a string left
# open, an unknown keyword, a duplicate, a bad escape, bytes outside the
# charset, a header cut short.
po="$out/fuzz_po_read"
rm -rf "$po"
mkdir -p "$po"
po_header() { printf 'msgid ""\nmsgstr ""\n"Project-Id-Version: seeds\\n"\n"Content-Type: text/plain; charset=%s\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n\n' "$1"; }
{ po_header UTF-8
  printf '#. lesen\n#: src/a.pas:12 src/b.pas:3\nmsgid "Zeile lesen"\nmsgstr "read a line"\n\n'
  printf '#, fuzzy\nmsgid "Z\xc3\xa4hler"\nmsgstr "counter"\n\nmsgid "offen"\nmsgstr ""\n\n'
  printf '#~ msgid "alt"\n#~ msgstr "old"\n\nmsgid "Datei"\nmsgid_plural "Dateien"\nmsgstr[0] "file"\nmsgstr[1] "files"\n\n'
  printf 'msgctxt "Men\xc3\xbc"\nmsgid "Ende"\nmsgstr "Quit"\n\n#| msgid "Gr\xc3\xb6\xc3\x9fe alt"\nmsgid "Gr\xc3\xb6\xc3\x9fe"\nmsgstr "size \xe2\x82\xac"\n\n'
  printf 'msgid ""\n"erste Zeile\\n"\n"zweite \\"Zeile\\" \\\\ \\t"\nmsgstr ""\n"first line\\n"\n"second \\"line\\""\n'
} >"$po/kinds.po"
{ po_header ISO-8859-1; printf 'msgid "Z\xe4hler f\xfcr Gr\xf6\xdfe"\nmsgstr "counter \xa7"\n'; } >"$po/latin1.po"
{ po_header CP1252; printf 'msgid "\x84Preis\x93 in \x80"\nmsgstr "\x93price\x94"\n'; } >"$po/cp1252.po"
{ po_header ISO-2022-JP; printf 'msgid "\x1b$B$3$s\x1b(B"\nmsgstr "hello"\n'; } >"$po/iso2022.po"
printf 'msgid "Gr\xc3\xb6\xc3\x9fe"\nmsgstr "size"\n' >"$po/no_header.po"
{ po_header UTF-8; printf 'msgid "eins"\nmsgstr "one"\n\ndomain "zwei"\n\n'; po_header ISO-8859-1; printf 'msgid "zw\xf6lf"\nmsgstr "twelve"\n'; } >"$po/domains.po"
{ po_header UTF-8; printf 'msgid "eins"\nmsgstr "one"\n\nmsgid "zwei\nmsgstr "two"\n'; } >"$po/open_string.po"
{ po_header UTF-8; printf 'msgid "eins"\nmsgstr "one"\nmsgtext "x"\n'; } >"$po/unknown_keyword.po"
{ po_header UTF-8; printf 'msgid "eins"\nmsgstr "one"\n\nmsgid "eins"\nmsgstr "two"\n'; } >"$po/duplicate.po"
{ po_header UTF-8; printf 'msgid "a\\q"\nmsgstr "b"\n'; } >"$po/bad_escape.po"
{ po_header UTF-8; printf 'msgid "\xfc"\nmsgstr "b"\n'; } >"$po/bad_utf8.po"
{ po_header ASCII; printf 'msgid "Z\xe4hler"\nmsgstr "counter"\n'; } >"$po/outside_charset.po"
{ po_header NO-SUCH-9; printf 'msgid "a"\nmsgstr "b"\n'; } >"$po/unknown_charset.po"
po_header UTF-8 | head -c 40 >"$po/cut_header.po"
