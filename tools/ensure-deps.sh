#!/bin/sh
# Installs the Debian packages that the build needs when the machine lacks them, after one
# "apt-get update". Nothing is run, and no password asked for, when all is there. Libraries
# are looked for through the compiler, so the check holds on any architecture.
#   ensure-deps.sh        the build: cmake, g++, GoogleTest, ncursesw
#   ensure-deps.sh deb    also what CPack's Debian package needs
#   ensure-deps.sh test   also what "make test" needs: tmux, mandoc, the package and lintian
#   ensure-deps.sh fuzz   also clang-14 and its fuzzer runtime
#   ensure-deps.sh clang  also clang-14
#   ensure-deps.sh lint   clang-format-14 (and the build's packages)
set -e
need=""
want() { need="$need $*"; }
have() { command -v "$1" >/dev/null 2>&1; }
# True when the C++ compiler $1 takes the program on standard input with the further arguments
# (a syntax check, or a link).
compiles() {
  compiler=$1
  shift
  have "$compiler" && "$compiler" -x c++ - -o /dev/null "$@" >/dev/null 2>&1
}

mode=${1-}
case $mode in
  "" | deb | test | fuzz | clang | lint) ;;
  *) echo "usage: ensure-deps.sh [deb | test | fuzz | clang | lint]" >&2; exit 2 ;;
esac
have cmake || want cmake
have g++ || want g++
# GoogleTest and GoogleMock headers.
printf '#include <gtest/gtest.h>\n#include <gmock/gmock.h>\n' |
  compiles g++ -std=c++20 -fsyntax-only || want libgtest-dev libgmock-dev
# ncursesw with its wide-character calls, also as the static archives the door links.
printf '#include <curses.h>\nint main() { wchar_t w[2] = {0}; return addnwstr(w, 1); }\n' |
  compiles g++ -D_XOPEN_SOURCE_EXTENDED -static -lncursesw -ltinfo || want libncurses-dev
# The Debian package: its library dependencies come from dpkg-shlibdeps, which CPack runs on
# the files that "file" finds to be programs.
if [ "$mode" = deb ] || [ "$mode" = test ]; then
  have dpkg-shlibdeps || want dpkg-dev
  have file || want file
fi
# The tests: the door on a terminal emulator, the manual pages' lint, the package's.
if [ "$mode" = test ]; then
  have tmux || want tmux
  have mandoc || want mandoc
  have lintian || want lintian
fi
if [ "$mode" = fuzz ] || [ "$mode" = clang ]; then
  have clang++-14 || want clang-14
fi
if [ "$mode" = fuzz ]; then
  printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
    compiles clang++-14 -fsanitize=fuzzer || want libclang-rt-14-dev
fi
if [ "$mode" = lint ]; then
  have clang-format-14 || want clang-format-14
fi

[ -z "$need" ] && exit 0
echo "installing:$need"
if [ "$(id -u)" = 0 ]; then
  sudo=""
elif have sudo; then
  sudo=sudo
else
  echo "ensure-deps: as root, run: apt-get update && apt-get install$need" >&2
  exit 1
fi
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $need
