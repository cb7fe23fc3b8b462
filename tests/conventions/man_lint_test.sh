#!/usr/bin/env bash
# mandoc -Tlint on the manual page of every program named: it must report
# nothing at all. The cross references (Xr) among the pages are looked up in
# a scratch manual tree that holds just these pages.
#
#   tests/conventions/man_lint_test.sh MAN_DIR PROGRAM...
set -euo pipefail
man_dir=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/man1"
pages=()
for program in "$@"; do
  pages+=("$man_dir/$program.1")
  cp "$man_dir/$program.1" "$scratch/man1/"
done
makewhatis "$scratch"
# -W style: every message, and Xr looked up along -M rather than only in
# the system's own manuals.
report=$(mandoc -Tlint -W style -M "$scratch" "${pages[@]}" 2>&1) && status=0 || status=$?
if [ -n "$report" ] || [ "$status" -ne 0 ]; then
  echo "mandoc -Tlint (exit $status):"
  echo "$report"
  exit 1
fi
echo "mandoc -Tlint: nothing to report on ${#pages[@]} manual pages"
