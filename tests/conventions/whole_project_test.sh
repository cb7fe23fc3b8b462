#!/usr/bin/env bash
# The README's "A whole project" on the bundled examples, command for
# command: a dummy pass fills one dictionary from every file, two E lines
# get their translations (as an editor would write them), and the second
# pass translates every file with it, asking nothing.
#
#   tests/conventions/whole_project_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
export PATH="$(cd "$1" && pwd):$PATH"
src=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "whole project: $*" >&2
  exit 1
}

mkdir "$scratch/proj" && cp "$src"/examples/*.pas "$scratch/proj/" && cd "$scratch/proj"
: >words.dic
for f in *.pas; do echo y | translate "$f" dummy.out words.dic 0 >/dev/null; done
rm dummy.out
# Every piece once, as its own translation (code page 437, CR LF).
for piece in $'Anzahl der W\x94rter einer Zeile' 'Leerzeichen beendet das Wort' 'Ergebnis ausgeben'; do
  [ "$(grep -c -a -F -x "D$piece"$'\r' words.dic)" = 1 ] || fail "the dummy pass did not add '$piece' once"
  grep -q -a -F -x "E$piece"$'\r' words.dic || fail "'$piece' is not its own translation"
done

# The editor's part.
sed -i $'s/^EAnzahl der W\x94rter einer Zeile\r$/ENumber of words in a line\r/; s/^ELeerzeichen beendet das Wort\r$/Ea blank ends the word\r/' words.dic
cp words.dic words.edited

mkdir en && for f in *.pas; do translate "$f" "en/$f" words.dic </dev/null >/dev/null; done
cmp -s words.dic words.edited || fail "the second pass changed the dictionary"
grep -q -a -F $'{ Number of words in a line     }\r' en/woerter.pas || fail "en/woerter.pas lacks the translated comment"
grep -q -a -F '{ a blank ends the word        }' en/demo.pas || fail "en/demo.pas lacks the translated comment"
grep -q -a -F '{ Ergebnis ausgeben }' en/demo.pas || fail "an unedited piece did not stay as it was"
echo "whole project: passed"
