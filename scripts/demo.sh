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
rm -rf "$sprite_demo"
