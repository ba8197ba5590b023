#!/bin/sh
# cmake --install of a built tree into a fresh prefix: exactly the files of the layout (the
# programs stripped in bin/, the door template in share/bramwell/door/ as the build made it,
# the guide, README and cron example in share/doc/bramwell/, the manual pages, the systemd
# units), no door directory and none of the Debian package's own files, directories 0755;
# the same tree again through "make install PREFIX=".
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
# shellcheck source=tests/shell_test_lib.sh
. "$(dirname "$0")/shell_test_lib.sh"

# The layout, one path a line, sorted as the tree's listing below is.
{
  for program in bramcfg bramkeep bramques bramquiz; do echo "bin/$program"; done
  echo lib/systemd/system/bramkeep@.service
  echo lib/systemd/system/bramkeep@.timer
  echo share/bramwell/door/BRAMWELL.DOC
  for screen in "$source"/game/assets/*.ans; do echo "share/bramwell/door/${screen##*/}"; done
  n=1
  while [ $n -le 34 ]; do echo "share/bramwell/door/quesnu$n"; n=$((n + 1)); done
  echo share/doc/bramwell/BRAMWELL.DOC
  echo share/doc/bramwell/README.md
  echo share/doc/bramwell/examples/bramkeep.cron
  echo share/man/man1/bramques.1.gz
  echo share/man/man6/bramquiz.6.gz
  echo share/man/man8/bramcfg.8.gz
  echo share/man/man8/bramkeep.8.gz
} | LC_ALL=C sort > "$work/expected"

# Checks the tree under prefix $1 against the layout.
check_tree() {
  prefix=$1
  (cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort > "$work/found"
  diff -u "$work/expected" "$work/found" > "$work/diff" ||
    fail "$2: the installed files differ from the layout (- missing, + extra):
$(sed -n '1,2d; s/^[-+]/  &/p' "$work/diff")"
  (cd "$prefix" && find . -type d ! -perm 0755) > "$work/dirs"
  [ -s "$work/dirs" ] && fail "$2: directories not 0755: $(tr '\n' ' ' < "$work/dirs")"
  for program in bramcfg bramkeep bramques bramquiz; do
    [ -x "$prefix/bin/$program" ] || fail "$2: bin/$program is not executable"
    # A stripped program has no symbol table left.
    if readelf -S "$prefix/bin/$program" 2>/dev/null | grep -q '\.symtab'; then
      fail "$2: bin/$program is not stripped"
    fi
  done
  for file in "$build"/door/quesnu* "$source"/game/assets/*.ans \
              "$source"/game/assets/BRAMWELL.DOC; do
    cmp -s "$file" "$prefix/share/bramwell/door/${file##*/}" ||
      fail "$2: share/bramwell/door/${file##*/} differs from the build's"
  done
  for page in man1/bramques.1 man6/bramquiz.6 man8/bramcfg.8 man8/bramkeep.8; do
    gzip -dc "$prefix/share/man/$page.gz" | cmp -s - "$source/man/${page#*/}" ||
      fail "$2: share/man/$page.gz is not the page of the tree"
  done
}

# Under a umask that would leave directories group-writable.
(umask 002 && cmake --install "$build" --prefix "$work/cmake") > "$work/log" 2>&1 ||
  fail "cmake --install: $(cat "$work/log")"
check_tree "$work/cmake" "cmake --install"

make -s -C "$source" install BUILD="$build" PREFIX="$work/make" > "$work/log" 2>&1 ||
  fail "make install: $(cat "$work/log")"
check_tree "$work/make" "make install"

exit $failed
