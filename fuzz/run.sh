#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target of a fuzz build (cmake --preset fuzz && cmake --build
# --preset fuzz) for SECONDS each, JOBS targets at a time, each from its seed
# corpus (fuzz/corpus/NAME, which is only read) with its dictionary. Fails
# on any finding: a crash, a property that does not hold, a sanitizer
# report, a leak, an input that takes longer than 10 seconds. For each
# target it prints the executions, the coverage reached (edges and
# features, as libFuzzer counts them) and the inputs found; an input that
# broke something is kept in the output folder and named in the output.
#
#   fuzz/run.sh [SECONDS [JOBS [BUILD_DIR [OUTPUT_DIR]]]]
#
# CI runs it for 45 seconds a target; a longer run, as long as wanted:
#
#   fuzz/run.sh 600 "$(nproc)"
#
# A finding becomes a regression: copy its input into fuzz/corpus/NAME under
# a name that says what it broke, and add a named case to the unit tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-45}
jobs=${2:-2}
build=${3:-$here/../build-fuzz}
out=${4:-$(mktemp -d)}
mkdir -p "$out"

# NAME MAX_LEN DICTIONARY, one target a line, as fuzz/CMakeLists.txt lists
# them.
targets_file=$build/fuzz/targets.txt
[ -s "$targets_file" ] || { echo "no fuzz targets in $targets_file: build the fuzz preset first" >&2; exit 1; }
mapfile -t targets <"$targets_file"

run_target() {
  local name=$1 max_len=$2 dict=$3
  mkdir -p "$out/$name.corpus"
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2560 -dict="$here/dict/$dict.dict" -print_final_stats=1 \
    -artifact_prefix="$out/$name-" "$out/$name.corpus" "$here/corpus/$name" \
    >"$out/$name.log" 2>&1
}

pids=()
names=()
for target in "${targets[@]}"; do
  read -r name max_len dict <<<"$target"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  run_target "$name" "$max_len" "$dict" &
  pids+=($!)
  names+=("$name")
done

failed=0
printf '%-14s %12s %8s %8s %8s\n' target executions edges features inputs
for i in "${!pids[@]}"; do
  name=${names[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log=$out/$name.log
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  executions=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
  edges=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
  features=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$done_line")
  inputs=$(sed -nE 's/.* corp: ([0-9]+)\/.*/\1/p' <<<"$done_line")
  printf '%-14s %12s %8s %8s %8s\n' "$name" "${executions:-?}" "${edges:-?}" "${features:-?}" \
    "${inputs:-?}"
  if [ "$status" != 0 ] || [ -z "$done_line" ]; then
    failed=1
    echo "FINDING in $name (status $status), the log: $log" >&2
    grep -E 'property failed|ERROR|SUMMARY|Test unit written|^  ' "$log" | head -n 20 >&2 || true
  fi
done
[ "$failed" = 0 ] || exit 1
echo "fuzzing: no finding in ${seconds}s a target (logs and corpora in $out)"
