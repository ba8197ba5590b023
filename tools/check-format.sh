#!/bin/sh
# Checks that every tracked C and C++ source is laid out as .clang-format says (clang-format-14):
# prints each file that differs (the first ten with the start of their difference), and exits
# non-zero when one does. With --fix, lays the files out in place instead.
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
if [ "$fix" = yes ]; then
  printf '%s\n' "$files" | xargs "$format" -i --style=file
  echo "format: $(printf '%s\n' "$files" | wc -l) files laid out"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
count=0
differ=0
for file in $files; do
  count=$((count + 1))
  # A file clang-format cannot read fails as one that differs.
  if ! "$format" --style=file "$file" >"$work/out" 2>"$work/err"; then
    echo "format: $file: $format failed: $(head -3 "$work/err")"
    status=1
    continue
  fi
  if ! cmp -s "$file" "$work/out"; then
    differ=$((differ + 1))
    if [ "$differ" -le 10 ]; then
      echo "format: $file differs from .clang-format:"
      diff -u "$file" "$work/out" | sed -n '3,14p'
    else
      echo "format: $file differs from .clang-format"
    fi
    status=1
  fi
done
if [ "$status" = 0 ]; then
  echo "format: $count files as .clang-format lays them out"
else
  echo "format: $differ of $count files differ; tools/check-format.sh --fix lays them out"
fi
exit $status
