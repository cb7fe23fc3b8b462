#!/usr/bin/env bash
# The bash completions, driven as bash drives them: installs the build into
# a scratch prefix (cmake --install), loads each program's completion file
# from share/bash-completion/completions, sets COMP_WORDS, COMP_CWORD and
# COMP_LINE for a command line typed so far, calls the completion function
# that the file registered and compares COMPREPLY with what it must offer.
#
#   tests/conventions/completion_test.sh BUILD_DIR
set -uo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || {
  echo "cmake --install failed"
  exit 1
}
completions=$scratch/prefix/share/bash-completion/completions

# Files of every kind the programs take, in upper, lower and mixed case,
# a directory and files they do not take.
mkdir -p "$scratch/work/sub dir" && cd "$scratch/work" || exit 1
touch a.pas B.PAS c.Pas notes.txt w.dic W2.DIC x.cod Y.COD Tiles.Cod HERO.LIB l.lib k.Lib pas dic.pas.bak \
  game.pal de-en.index de-en.dict.dz todo.po hero-0.png Walk.PNG

failures=0
# expect PROGRAM 'LINE' [WORD...]: completing at the end of LINE offers
# exactly the words given (in any order).
expect() {
  local program=$1 line=$2
  shift 2
  local want got func
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  func=$(complete -p "$program" | sed -n 's/.*-F \([^ ]*\).*/\1/p')
  COMPREPLY=()
  "$func" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ $# -eq 0 ] && want=""
  [ ${#COMPREPLY[@]} -eq 0 ] && got=""
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' offers [$got], want [$want]"
    failures=$((failures + 1))
  fi
}

# Every installed program has a completion that registers itself.
for program in $(ls "$scratch/prefix/bin"); do
  # shellcheck source=/dev/null
  . "$completions/$program" || {
    echo "FAIL: cannot load the completion of $program"
    exit 1
  }
  complete -p "$program" >/dev/null 2>&1 || {
    echo "FAIL: $program's completion file registers no completion"
    exit 1
  }
done

expect translate 'translate ' a.pas B.PAS c.Pas 'sub dir'
expect translate 'translate a' a.pas
expect translate 'translate a.pas ' a.pas B.PAS c.Pas 'sub dir'
expect translate 'translate a.pas out ' w.dic W2.DIC 'sub dir'
expect translate 'translate a.pas out W' W2.DIC
expect translate 'translate a.pas out w.dic ' 0 1 2
expect translate 'translate a.pas out w.dic 1' 1
expect translate 'translate a.pas out w.dic 1 '
expect translate 'translate -' --help -h --version --encoding= --dictionary-encoding= --glossary= --no-suggestions \
  --check -r --recursive --po= --import-po=
expect translate 'translate --import-po=to' --import-po=todo.po
expect translate 'translate --glossary ' de-en.index de-en.dict.dz 'sub dir'
expect translate 'translate --glossary=de' --glossary=de-en.index --glossary=de-en.dict.dz
expect translate 'translate --glossary de-en.index --no-suggestions a.pas out ' w.dic W2.DIC 'sub dir'
expect translate 'translate --enc' --encoding=
expect translate 'translate --encoding ' cp437 cp1252 utf-8
expect translate 'translate --encoding=u' --encoding=utf-8
expect translate 'translate --dictionary-encoding=cp' --dictionary-encoding=cp437 --dictionary-encoding=cp1252
expect translate 'translate --encoding utf-8 ' a.pas B.PAS c.Pas 'sub dir'
expect translate 'translate --encoding=utf-8 a.pas out ' w.dic W2.DIC 'sub dir'
expect translate 'translate --v' --version
expect translate 'translate --help a.pas ' a.pas B.PAS c.Pas 'sub dir'
expect translate 'translate s' 'sub dir'
expect keldrix 'keldrix ' x.cod Y.COD Tiles.Cod HERO.LIB l.lib k.Lib 'sub dir'
expect keldrix 'keldrix H' HERO.LIB
expect keldrix 'keldrix HERO.LIB '
expect keldrix 'keldrix --' --help --version
expect koven 'koven ' HERO.LIB l.lib k.Lib 'sub dir'
expect koven 'koven HERO.LIB '
expect koven 'koven -' --help -h --version
expect spritegen 'spritegen ' x.cod Y.COD Tiles.Cod HERO.LIB l.lib k.Lib 'sub dir'
expect spritegen 'spritegen OUT.LIB ' hero max hero-0.png Walk.PNG 'sub dir'
expect spritegen 'spritegen OUT.LIB hero m' max
expect spritegen 'spritegen OUT.LIB h' hero hero-0.png
expect spritegen 'spritegen OUT.LIB hero-0.png W' Walk.PNG
expect spritegen 'spritegen -' --palette --help -h --version
expect spritegen 'spritegen --palette g' game.pal
expect spritegen 'spritegen --palette game.pal ' x.cod Y.COD Tiles.Cod HERO.LIB l.lib k.Lib 'sub dir'
expect spritegen 'spritegen --palette = game.pal OUT.LIB W' Walk.PNG
expect spriteview 'spriteview ' x.cod Y.COD Tiles.Cod HERO.LIB l.lib k.Lib 'sub dir'
expect spriteview 'spriteview T' Tiles.Cod
expect spriteview 'spriteview k' k.Lib
expect spriteview 'spriteview HERO.LIB '
expect spriteview 'spriteview -' --png --scale --palette --help -h --version
expect spriteview 'spriteview --p' --png --palette
expect spriteview 'spriteview --png ' 'sub dir'
expect spriteview 'spriteview --png s' 'sub dir'
expect spriteview 'spriteview --scale ' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16
expect spriteview 'spriteview --scale 1' 1 10 11 12 13 14 15 16
expect spriteview 'spriteview --scale 17'
expect spriteview 'spriteview --palette g' game.pal
expect spriteview 'spriteview --palette ' a.pas B.PAS c.Pas notes.txt w.dic W2.DIC x.cod Y.COD Tiles.Cod \
  HERO.LIB l.lib k.Lib pas dic.pas.bak game.pal de-en.index de-en.dict.dz todo.po hero-0.png Walk.PNG 'sub dir'
expect spriteview 'spriteview --png out --scale 3 --palette game.pal ' x.cod Y.COD Tiles.Cod HERO.LIB l.lib \
  k.Lib 'sub dir'
expect spriteview 'spriteview --scale 3 HERO.LIB --png out '
expect spriteview 'spriteview HERO.LIB --s' --scale
# bash cuts "--scale=1" at the "=" into three words, as these lines give them.
expect spriteview 'spriteview --scale =' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16
expect spriteview 'spriteview --scale = 1' 1 10 11 12 13 14 15 16
expect spriteview 'spriteview --png = s' 'sub dir'
expect spriteview 'spriteview --png = out --scale = 2 ' x.cod Y.COD Tiles.Cod HERO.LIB l.lib k.Lib 'sub dir'

if [ "$failures" -ne 0 ]; then
  echo "$failures completion cases failed"
  exit 1
fi
echo "bash completion: all cases passed"
