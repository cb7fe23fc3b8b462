#!/usr/bin/env bash
# Unpacks the Debian package (dpkg-deb -x) into a scratch directory and runs
# every program from there: its --version and a small job each. Checks that
# the package holds the manual pages, the completions, the nasm prelude and
# the documents, that it suggests the glossaries, and that its copyright file
# gives the MIT licence.
#
#   tests/packaging/package_test.sh build-deb/mobrix-tools_1.0_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
version=$(dpkg-deb -f "$deb" Version)
doc=$usr/share/doc/$(dpkg-deb -f "$deb" Package)
# translate's suggestions use the German-English glossaries when they are there.
suggests=$(dpkg-deb -f "$deb" Suggests)
for glossary in dict-de-en dict-freedict-deu-eng; do
  grep -qw "$glossary" <<<"$suggests" || fail "the package does not suggest $glossary: $suggests"
done

# Every program the package holds: its version, manual page and completion.
programs=0
for bin in "$usr"/bin/*; do
  program=$(basename "$bin")
  programs=$((programs + 1))
  [ -x "$bin" ] || fail "no program $program"
  # Whole outputs into variables: grep -q ending a pipe early would fail it
  # under pipefail.
  libraries=$(ldd "$bin") || fail "ldd refuses $program"
  if grep -q "not found" <<<"$libraries"; then fail "$program needs a library the system lacks"; fi
  out=$("$bin" --version) || fail "$program --version ended with $?"
  [ "$out" = "$program (MOBRIX tools, Linux edition) $version
License MIT: <https://opensource.org/license/mit>" ] || fail "$program --version says: $out"
  page=$usr/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no manual page for $program"
  rendered=$(gzip -dc "$page" | mandoc -Tmarkdown) || fail "the manual page of $program does not render"
  grep -q "^# NAME" <<<"$rendered" || fail "the manual page of $program has no NAME"
  [ -f "$usr/share/bash-completion/completions/$program" ] || fail "no completion for $program"
done
[ "$programs" -ge 5 ] || fail "only $programs programs in the package"
[ -f "$usr/share/bash-completion/completions/_mobrix-tools" ] || fail "no shared completion helpers"
for f in copyright changelog.gz README.md; do
  [ -f "$doc/$f" ] || fail "no $doc/$f"
done
# The copyright file, machine-readable, names the MIT licence; its text
# (indented, empty lines as " .") is that of LICENSE.
grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
  fail "the copyright file is not machine-readable"
grep -qx "License: MIT" "$doc/copyright" || fail "the copyright file does not name the MIT licence"
licence=$(sed -n '/^License: MIT$/,/^$/{/^ /p}' "$doc/copyright" | sed 's/^ //; s/^\.$//')
[ "$licence" = "$(sed -n '/^Permission/,$p' "$src/LICENSE")" ] || fail "the copyright file's licence text is not LICENSE's"

cd "$scratch"
# spritegen makes the example library; keldrix lists it, and nasm with the
# packaged prelude assembles the listing back into the same bytes.
"$usr/bin/spritegen" HERO.LIB hero || fail "spritegen ended with $?"
cmp -s HERO.LIB "$src/examples/HERO.LIB" || fail "spritegen's hero differs from examples/HERO.LIB"
"$usr/bin/keldrix" HERO.LIB >HERO.TXT || fail "keldrix ended with $?"
nasm -f bin -p "$usr/share/keldrix/masm_prelude.inc" -o HERO.NEW HERO.TXT || fail "nasm refused the listing"
cmp -s HERO.LIB HERO.NEW || fail "the listing does not assemble back into the library"

# koven splits it; the pieces joined are the library.
mkdir parts
(cd parts && "$usr/bin/koven" ../HERO.LIB >koven.txt) || fail "koven ended with $?"
cat parts/KOVEN*.COD | cmp -s - HERO.LIB || fail "koven's pieces do not make the library"

# spritegen makes the sprite of the 256 colour numbers; spriteview writes it
# as the PNG file the demo shows in the README, byte for byte, and names it.
"$usr/bin/spritegen" TILES.COD 4x16:tiles || fail "spritegen ended with $?"
out=$("$usr/bin/spriteview" --scale 8 --png pictures TILES.COD) || fail "spriteview ended with $?"
[ "$out" = "TILES sprite 0: 16 x 16 pixels
wrote pictures/TILES-0.png" ] || fail "spriteview says: $out"
cmp -s pictures/TILES-0.png "$src/examples/TILES-0.png" || fail "spriteview's PNG differs from examples/TILES-0.png"
# spritegen makes the sprite again of its PNG file (libpng found as
# installed): the very same bytes.
"$usr/bin/spriteview" --png plain TILES.COD >/dev/null || fail "spriteview ended with $?"
"$usr/bin/spritegen" AGAIN.COD plain/TILES-0.png || fail "spritegen of a picture ended with $?"
"$usr/bin/spriteview" --png again AGAIN.COD >/dev/null || fail "spriteview ended with $?"
cmp -s plain/TILES-0.png again/AGAIN-0.png || fail "the sprite made of TILES-0.png shows another picture"
# Without a colour terminal, the headings and the hint.
out=$(TERM=dumb "$usr/bin/spriteview" HERO.LIB) || fail "spriteview ended with $?"
grep -q "^HERO sprite 0: 20 x 4 pixels$" <<<"$out" || fail "spriteview shows: $out"

# translate rewrites the demo with its dictionary, in a batch run.
cp "$src/examples/demo.pas" "$src/examples/demo.dic" .
"$usr/bin/translate" demo.pas demo_en.pas demo.dic </dev/null >transcript.txt || fail "translate ended with $?"
grep -q "{ A small example program " demo_en.pas || fail "translate did not translate the demo"
cmp -s demo.dic "$src/examples/demo.dic" || fail "translate changed a dictionary that covered everything"

echo "package test: $(basename "$deb") passed"
