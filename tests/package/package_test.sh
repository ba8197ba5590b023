#!/bin/sh
# The Debian package as "make deb" builds it: its control fields, its exact file list with
# owners and modes, a caller's visit played by the programs of the tree it unpacks to, its
# systemd units, and lintian's verdict (no errors).
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION VISIT_PROGRAM
set -u
build=$1
source=$2
version=$3
visit=$4
# shellcheck source=tests/shell_test_lib.sh
. "$(dirname "$0")/../shell_test_lib.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 ||
  { echo "FAIL: cpack: $(cat "$work/cpack.log")"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/bramwell-trivia_${version}_$arch.deb"
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$work")"; exit 1; }

# Control fields.
dpkg-deb -f "$deb" > "$work/fields" || fail "dpkg-deb -f"
field() { sed -n "s/^$1: //p" "$work/fields"; }
for expected in "Package=bramwell-trivia" "Version=$version" "Architecture=$arch" \
                "Section=misc" "Priority=optional" \
                "Description=multiple-choice trivia door for BBSes"; do
  name=${expected%%=*}
  [ "$(field "$name")" = "${expected#*=}" ] ||
    fail "control field $name is '$(field "$name")', not '${expected#*=}'"
done
field Maintainer | grep -q '^[^<]* <[^@>]*@[^>]*>$' || fail "no Maintainer with an address"
# The libraries the dynamic programs use, found by dpkg-shlibdeps; the door itself is static.
for library in libc6 libncursesw6 libstdc++6; do
  field Depends | grep -q "\\b$library\\b" || fail "Depends lacks $library: $(field Depends)"
done
dpkg-deb -I "$deb" > "$work/info" || fail "dpkg-deb -I"
grep -q ' md5sums *$' "$work/info" || fail "no md5sums in the control archive"

# The file list: what an install puts under /usr, and the copyright, changelog and lintian
# overrides of the package, all root's; programs 0755, everything else 0644, directories 0755.
dpkg-deb -c "$deb" > "$work/contents" || fail "dpkg-deb -c"
{
  for program in bramcfg bramkeep bramques bramquiz; do echo "-rwxr-xr-x usr/bin/$program"; done
  for unit in service timer; do echo "-rw-r--r-- usr/lib/systemd/system/bramkeep@.$unit"; done
  for screen in "$source"/game/assets/*.ans BRAMWELL.DOC; do
    echo "-rw-r--r-- usr/share/bramwell/door/${screen##*/}"
  done
  n=1
  while [ $n -le 34 ]; do echo "-rw-r--r-- usr/share/bramwell/door/quesnu$n"; n=$((n + 1)); done
  for doc in bramwell/BRAMWELL.DOC bramwell/README.md bramwell/examples/bramkeep.cron \
             bramwell-trivia/copyright bramwell-trivia/changelog.Debian.gz; do
    echo "-rw-r--r-- usr/share/doc/$doc"
  done
  echo "-rw-r--r-- usr/share/lintian/overrides/bramwell-trivia"
  for page in man1/bramques.1 man6/bramquiz.6 man8/bramcfg.8 man8/bramkeep.8; do
    echo "-rw-r--r-- usr/share/man/$page.gz"
  done
} | LC_ALL=C sort -k 2 > "$work/expected"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' "$work/contents" | LC_ALL=C sort -k 2 \
  > "$work/found"
diff -u "$work/expected" "$work/found" > "$work/diff" ||
  fail "the package's files differ (- missing, + extra):
$(sed -n '1,2d; s/^[-+]/  &/p' "$work/diff")"
awk '$2 != "root/root" { print "  " $0 }' "$work/contents" > "$work/owners"
[ -s "$work/owners" ] && fail "files not owned by root:
$(cat "$work/owners")"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print "  " $0 }' "$work/contents" > "$work/dirs"
[ -s "$work/dirs" ] && fail "directories not 0755:
$(cat "$work/dirs")"

# A visit played by the unpacked programs in a door directory made from the unpacked template.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
"$visit" "$work/root" > "$work/visit.log" 2>&1 || fail "the visit from the unpacked tree:
$(cat "$work/visit.log")"

# The systemd units as systemd reads them, for the door directory /home/bbs/door (where
# systemd is there to ask: its verifier runs the program named, here the unpacked one).
if command -v systemd-analyze >/dev/null 2>&1; then
  mkdir "$work/units"
  instance=$(systemd-escape --path /home/bbs/door)
  sed "s|^ExecStart=bramkeep |ExecStart=$work/root/usr/bin/bramkeep |" \
    "$work/root/usr/lib/systemd/system/bramkeep@.service" > "$work/units/bramkeep@$instance.service"
  cp "$work/root/usr/lib/systemd/system/bramkeep@.timer" "$work/units/bramkeep@$instance.timer"
  systemd-analyze verify --man=no "$work/units/bramkeep@$instance.service" \
    "$work/units/bramkeep@$instance.timer" > "$work/units.log" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$work/units.log")"
fi

# lintian: errors fail (its default), warnings are shown.
lintian "$deb" > "$work/lintian.log" 2>&1 || fail "lintian found errors:
$(cat "$work/lintian.log")"
grep -v '^running with root privileges' "$work/lintian.log"

exit $failed
