#!/bin/sh
# cmake --install of a built tree into a fresh prefix: the programs in bin/, a door directory
# ready for a BBS in door/, and a sysop's configuration kept by a later install, whatever the
# letter case of its name.
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/bramwell-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
install_once() { cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"; }

install_once
for program in bramquiz bramcfg bramkeep bramques; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
for file in BRAMWELL.DOC open.ans bramwell.cfg; do
  [ -f "$prefix/door/$file" ] || fail "door/$file is not installed"
done
for file in "$build"/door/*.ans "$build"/door/quesnu*; do
  [ -f "$file" ] || continue
  cmp -s "$file" "$prefix/door/${file##*/}" || fail "door/${file##*/} differs from the build's"
done

# The sysop's own configuration survives a later install ...
printf 'sysop\r\n' > "$prefix/door/bramwell.cfg"
install_once
[ "$(cat "$prefix/door/bramwell.cfg")" = "$(printf 'sysop\r')" ] || fail "bramwell.cfg was overwritten"
# ... also when it came from a DOS disk in upper case.
mv "$prefix/door/bramwell.cfg" "$prefix/door/BRAMWELL.CFG"
install_once
[ -e "$prefix/door/bramwell.cfg" ] && fail "a second bramwell.cfg was installed beside BRAMWELL.CFG"

exit $failed
