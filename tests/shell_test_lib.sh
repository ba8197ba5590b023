# shellcheck shell=sh disable=SC2034
# What the shell tests share, sourced with ". DIR/shell_test_lib.sh" after "set -u": a work
# directory $work removed when the test ends, and fail, which reports a fault and lets the test
# go on to report the others; the test ends with "exit $failed".
work=$(mktemp -d "${TMPDIR:-/tmp}/bramwell-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
