#!/bin/sh
# The door's benchmarks against the reference echo program: idle cost, key response, start-up
# time and peak memory (the door and the reference measured in turn, so that the machine's load
# weighs on both alike); the top-ten update at a game's end, alone and from 250 nodes at once;
# each drop file read and written back; the player check in a full player file and the CPU of a
# scripted game, on a plain line and on a raw telnet socket in UTF-8.
# Usage: sh bench/run.sh BUILD_DIR [RUNS [IDLE_SECONDS]]
set -e
build=${1:-build}
runs=${2:-60}
idle=${3:-60}
bin="$build/bin"
for program in bramquiz echo_ref door_bench top_ten_bench drop_file_bench game_bench; do
  if [ ! -x "$bin/$program" ]; then
    echo "bench: $bin/$program is missing; build first (make build)" >&2
    exit 1
  fi
done
if [ ! -f "$build/door/open.ans" ]; then
  echo "bench: $build/door is not prepared; build first (make build)" >&2
  exit 1
fi
# The top-ten update on the disk of the build, where the door directory of a local play lies.
"$bin/top_ten_bench" "$build"
"$bin/drop_file_bench" "$build"
# The player check in a full player file, the CPU and writes of a scripted 20-question game on
# a plain line and on a telnet socket in UTF-8, and the start-up with the drop file beside 50,000
# other entries.
"$bin/game_bench" "$build"
exec "$bin/door_bench" "$bin/bramquiz" "$bin/echo_ref" "$build/door" "$runs" "$idle"
