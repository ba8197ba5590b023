#!/bin/sh
# Installs the Debian packages the build needs when a fresh machine lacks them.
set -e
need=""
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
[ -f /usr/include/gtest/gtest.h ] || need="$need libgtest-dev libgmock-dev"
[ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/curses.h ] || need="$need libncurses-dev"
if [ -n "$need" ]; then
  echo "installing:$need"
  if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $need
fi
