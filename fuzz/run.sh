#!/bin/sh
# Runs every fuzz target of a fuzzing build for a bounded time, each on a copy of its seed
# corpus (the seeds in the tree stay as they are). Exits non-zero when a target crashes.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -u
build_dir=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in door_sys conversions top_ten game_config question_source call_info dor_info sf_doors \
    user_info gt_user tri_bbs door32_sys pcboard_sys users_sys telnet_filter utf8_filter \
    ansi_interpreter; do
  binary="$build_dir/bin/${target}_fuzz"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is missing (configure with -DBRAMWELL_FUZZ=ON)" >&2
    status=1
    continue
  fi
  mkdir -p "$work/$target" "$work/artifacts-$target"
  cp "$here/corpus/$target"/* "$work/$target/"
  echo "fuzz: $target for ${seconds}s"
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/artifacts-$target/" "$work/$target" \
      >"$work/$target.log" 2>&1; then
    grep -E '^(Done|#[0-9]+ +DONE)' "$work/$target.log" | tail -1
  else
    echo "fuzz: $target crashed; its log:" >&2
    tail -40 "$work/$target.log" >&2
    mkdir -p "$build_dir/fuzz-crashes"
    cp "$work/artifacts-$target"/* "$build_dir/fuzz-crashes/" 2>/dev/null &&
      echo "fuzz: crashing inputs kept in $build_dir/fuzz-crashes" >&2
    status=1
  fi
done
exit $status
