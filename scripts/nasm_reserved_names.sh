#!/usr/bin/env bash
# Prints, one a line in lower case, every name that the nasm on this machine
# reserves (registers, prefixes, instructions) and that ends in a digit: the
# names that a keldrix label, a name part followed by a sprite number, can
# spell. dumper/masm_prelude.inc carries each of them over to a label.
#
# nasm keeps its names in its binary, where a name may share its bytes with
# the end of a longer one (r8 inside cr8); so every ending of every word that
# ends in a digit is a candidate, and so is every number from 0 to 127 behind
# the letters of each name found. One nasm run tells which candidates it
# refuses as labels.
set -euo pipefail
nasm=$(command -v nasm) || { echo "nasm not found: scripts/install-deps.sh installs it" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

probe() {  # candidates on stdin -> the refused ones on stdout
  sort -u >"$work/cands"
  awk '{ print $0 " EQU $" }' "$work/cands" >"$work/probe.asm"
  # -o into the scratch directory: nasm removes its output file after errors.
  "$nasm" -f bin -o "$work/probe.bin" "$work/probe.asm" 2>&1 |
    sed -nE 's/^[^:]*:([0-9]+): error.*/\1/p' | sort -un >"$work/lines" || true
  awk 'NR == FNR { bad[$1] = 1; next } bad[FNR]' "$work/lines" "$work/cands"
}

strings -n 2 "$nasm" | tr -c 'A-Za-z0-9_\n' '\n' | tr 'A-Z' 'a-z' | grep -E '[0-9]$' |
  awk '{ for (i = 1; i <= length($0); i++) { s = substr($0, i); if (s ~ /^[a-z][a-z0-9]*[0-9]$/) print s } }' |
  probe >"$work/found"
sed -E 's/[0-9]+$//' "$work/found" | sort -u |
  awk '{ for (n = 0; n < 128; n++) print $0 n }' | cat - "$work/found" | probe
