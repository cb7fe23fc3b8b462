#!/usr/bin/env bash
# Builds the programs and runs them on the bundled examples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build

# The sprite tools on the bundled example library: the listing, its rebuild
# with nasm, and the library split into single sprite files.
sprite_demo="$(mktemp -d)"
echo "== build/bin/keldrix examples/HERO.LIB"
build/bin/keldrix examples/HERO.LIB | tee "$sprite_demo/HERO.TXT"
nasm -f bin -p dumper/masm_prelude.inc -o "$sprite_demo/HERO.NEW" "$sprite_demo/HERO.TXT"
cmp examples/HERO.LIB "$sprite_demo/HERO.NEW" && echo "== the listing assembles back into examples/HERO.LIB"
echo "== koven examples/HERO.LIB (in $sprite_demo)"
(cd "$sprite_demo" && "$OLDPWD/build/bin/koven" "$OLDPWD/examples/HERO.LIB" && ls -l KOVEN*.COD)

# spriteview: the hero and a sprite of known colours (spritegen's tiles: the
# 256 colour numbers in a 16 x 16 square) as pictures on a colour terminal,
# and as PNG files, eight times enlarged, into examples/ (the README shows
# them).
build/bin/spritegen "$sprite_demo/TILES.COD" 4x16:tiles
echo "== build/bin/spriteview examples/HERO.LIB"
build/bin/spriteview examples/HERO.LIB
echo "== build/bin/spriteview $sprite_demo/TILES.COD"
build/bin/spriteview "$sprite_demo/TILES.COD"
echo "== build/bin/spriteview --scale 8 --png examples examples/HERO.LIB"
build/bin/spriteview --scale 8 --png examples examples/HERO.LIB
echo "== build/bin/spriteview --scale 8 --png examples $sprite_demo/TILES.COD"
build/bin/spriteview --scale 8 --png examples "$sprite_demo/TILES.COD"
rm -rf "$sprite_demo"

# translate on the bundled Pascal program: its German comments become
# English through examples/demo.dic, which covers them all, so no question
# is asked and the dictionary stays as it is. The console's transcript shows
# every piece as OLD | ALT: and NEW | NEU:; the files are code page 437.
translate_demo="$(mktemp -d)"
echo "== build/bin/translate examples/demo.pas $translate_demo/demo_en.pas examples/demo.dic"
build/bin/translate examples/demo.pas "$translate_demo/demo_en.pas" examples/demo.dic </dev/null | cat
echo "== $translate_demo/demo_en.pas"
iconv -f CP437 -t UTF-8 "$translate_demo/demo_en.pas"
rm -rf "$translate_demo"
