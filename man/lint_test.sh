#!/bin/sh
# mandoc's lint of the manual pages, down to its style messages, and groff's warnings: each one is a fault of the
# markup or of the pages' conventions. A cross reference to one of these pages must find it in
# the build's manual tree (which has no database of its own: mandoc notes that it found the
# page without one); one to another package's page may name a page that this machine lacks,
# so that message alone is let through for those.
# Usage: lint_test.sh MANUAL_TREE PAGE...
set -u
tree=$1
shift
messages=$(MANPATH=$tree mandoc -T lint -W style "$@" 2>&1)
faults=$(printf '%s\n' "$messages" |
  awk '/referenced manual not found: Xr / && $0 !~ /Xr bram/ { next }
       /outdated mandoc.db lacks bram[a-z]*\([0-9]\) entry/ { next }
       NF { print }')
failed=0
if [ -n "$faults" ]; then
  printf 'FAIL: mandoc -T lint:\n%s\n' "$faults"
  failed=1
fi
# Debian's man formats them with groff: its warnings too, where man is installed.
if command -v man >/dev/null 2>&1; then
  for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { printf 'FAIL: man --warnings %s:\n%s\n' "$page" "$warnings"; failed=1; }
  done
fi
exit $failed
