#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's own sources, its tests included, pass the checks of .clang-tidy.
set -euo pipefail
source_dir=$1 build_dir=$2
out=$(run-clang-tidy -p "$build_dir" -quiet -j "$(nproc)" "$source_dir/(?!build)" 2>&1) || {
  echo "$out" | grep -E 'warning:|error:' -A3 | head -80
  exit 1
}
echo "clang-tidy: clean"
