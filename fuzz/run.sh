#!/bin/sh
# Runs every fuzz target of a fuzzing build on its seed corpus, fuzz/corpus/NAME/ for the
# target NAME_fuzz. The targets are those the build lists in BUILD_DIR/fuzz_targets.txt (from
# fuzz/CMakeLists.txt); a corpus without a target, or a target without a corpus, is an error.
#   fuzz/run.sh BUILD_DIR seeds       each seed once, as a test
#   fuzz/run.sh BUILD_DIR [SECONDS]   fuzzing for SECONDS (20) a target, on a copy of the seeds
#                                     (the seeds in the tree stay as they are)
# Exits non-zero when a target crashes or is missing; crashing inputs of a fuzzing run are kept
# in BUILD_DIR/fuzz-crashes/.
set -u
usage="usage: fuzz/run.sh BUILD_DIR [seeds | SECONDS]"
build_dir=${1:?$usage}
mode=${2:-20}
case $mode in
  seeds) ;;
  *[!0-9]* | "") echo "$usage" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
list="$build_dir/fuzz_targets.txt"
if [ ! -f "$list" ]; then
  echo "fuzz: $list is missing (configure with -DBRAMWELL_FUZZ=ON)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for corpus in "$here"/corpus/*/; do
  name=$(basename "$corpus")
  if ! grep -qx "${name}_fuzz" "$list"; then
    echo "fuzz: corpus/$name has no target ${name}_fuzz in fuzz/CMakeLists.txt" >&2
    status=1
  fi
done

while read -r target; do
  name=${target%_fuzz}
  binary="$build_dir/bin/$target"
  seeds="$here/corpus/$name"
  log="$work/$name.log"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is missing (not built)" >&2
    status=1
    continue
  fi
  if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
    echo "fuzz: $target has no seeds in fuzz/corpus/$name/" >&2
    status=1
    continue
  fi
  if [ "$mode" = seeds ]; then
    # Files as arguments: libFuzzer runs each of them once and does not fuzz.
    count=$(ls -A "$seeds" | wc -l)
    if "$binary" -timeout=10 -rss_limit_mb=2048 "$seeds"/* </dev/null >"$log" 2>&1; then
      echo "fuzz: $name: $count seeds, no fault"
    else
      echo "fuzz: $name: a seed failed; its log:" >&2
      tail -40 "$log" >&2
      status=1
    fi
    continue
  fi
  mkdir -p "$work/$name" "$work/artifacts-$name"
  cp "$seeds"/* "$work/$name/"
  echo "fuzz: $name for ${mode}s"
  if "$binary" -max_total_time="$mode" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/artifacts-$name/" "$work/$name" </dev/null >"$log" 2>&1; then
    grep -E '^(Done|#[0-9]+ +DONE)' "$log" | tail -1
  else
    echo "fuzz: $name crashed; its log:" >&2
    tail -40 "$log" >&2
    mkdir -p "$build_dir/fuzz-crashes"
    cp "$work/artifacts-$name"/* "$build_dir/fuzz-crashes/" 2>/dev/null &&
      echo "fuzz: crashing inputs kept in $build_dir/fuzz-crashes" >&2
    status=1
  fi
done <"$list"
exit $status
