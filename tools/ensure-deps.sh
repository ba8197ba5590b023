#!/bin/sh
# Installs the Debian packages the build needs when a fresh machine lacks them.
# With "fuzz": also clang-14 and its fuzzer runtime.
set -e
need=""
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
[ -f /usr/include/gtest/gtest.h ] || need="$need libgtest-dev libgmock-dev"
command -v tmux >/dev/null 2>&1 || need="$need tmux"
[ -f /usr/include/curses.h ] && [ -f /usr/lib/x86_64-linux-gnu/libncursesw.a ] || need="$need libncurses-dev"
if [ "$1" = fuzz ]; then
  command -v clang++-14 >/dev/null 2>&1 || need="$need clang-14"
  ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    need="$need libclang-rt-14-dev"
fi
if [ -n "$need" ]; then
  echo "installing:$need"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $need
fi
