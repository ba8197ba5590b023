#!/bin/sh
# A tree configured with -DBUILD_TESTING=OFF where GoogleTest cannot be found: it configures,
# and its targets are the programs and the door directory's files, with no test, benchmark or
# test double among them.
# Usage: without_tests_test.sh SOURCE_DIR
set -u
source=$1
# shellcheck source=tests/shell_test_lib.sh
. "$(dirname "$0")/shell_test_lib.sh"

cmake -S "$source" -B "$work" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  > "$work/configure.log" 2>&1 || { echo "FAIL: configure: $(cat "$work/configure.log")"; exit 1; }
cmake --build "$work" --target help > "$work/targets" 2>&1 || fail "no target list"
for program in bramquiz bramcfg bramkeep bramques; do
  grep -q "^\.\.\. $program\$" "$work/targets" || fail "no target $program"
done
grep -E '_tests$|_testing$|_bench$|harness|package_visit' "$work/targets" > "$work/extra" &&
  fail "test targets in a tree without tests: $(tr '\n' ' ' < "$work/extra")"
[ -f "$work/CTestTestfile.cmake" ] && grep -q add_test "$work/CTestTestfile.cmake" &&
  fail "tests registered in a tree without tests"
exit $failed
