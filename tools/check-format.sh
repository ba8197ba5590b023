#!/bin/sh
# Checks that every tracked C and C++ source is laid out as .clang-format says (clang-format-14):
# prints each file that differs (the first ten with the start of their difference), and exits
# non-zero when one does. With --fix, lays the files out in place instead, pass after pass
# until a pass changes nothing (a table with comments can take two).
# Usage: tools/check-format.sh [--fix]
set -eu
cd "$(dirname "$0")/.."
format=clang-format-14
fix=no
case ${1-} in
  "") ;;
  --fix) fix=yes ;;
  *) echo "usage: tools/check-format.sh [--fix]" >&2; exit 2 ;;
esac
if ! command -v "$format" >/dev/null 2>&1; then
  echo "format: $format is missing (sh tools/ensure-deps.sh lint installs it)" >&2
  exit 1
fi

files=$(git ls-files '*.h' '*.cc' '*.c' '*.hpp' '*.cpp')
count=$(printf '%s\n' "$files" | wc -l)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints a line for each file that differs from its layout or that clang-format cannot read;
# with "show", the start of the first ten differences too, indented.
differing() {
  shown=0
  for file in $files; do
    if ! "$format" --style=file "$file" >"$work/out" 2>"$work/err"; then
      echo "format: $file: $format failed: $(head -3 "$work/err")"
    elif ! cmp -s "$file" "$work/out"; then
      echo "format: $file differs"
      if [ "$1" = show ] && [ "$shown" -lt 10 ]; then
        shown=$((shown + 1))
        diff -u "$file" "$work/out" | sed -n '3,14s/^/    /p'
      fi
    fi
  done
}

if [ "$fix" = yes ]; then
  for pass in 1 2 3; do
    printf '%s\n' "$files" | xargs "$format" -i --style=file
    if [ -z "$(differing quiet)" ]; then
      [ "$pass" = 1 ] && passes="1 pass" || passes="$pass passes"
      echo "format: $count files laid out ($passes)"
      exit 0
    fi
  done
  echo "format: the layout does not settle after three passes:" >&2
  differing quiet >&2
  exit 1
fi

differing show >"$work/report"
if [ ! -s "$work/report" ]; then
  echo "format: $count files as .clang-format lays them out"
  exit 0
fi
cat "$work/report"
echo "format: $(grep -c '^format: ' "$work/report") of $count files differ;" \
  "tools/check-format.sh --fix lays them out"
exit 1
