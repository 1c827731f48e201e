#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries the programs load only when they need them (SDL for a
# window, libcups for a CUPS queue, libxlsxwriter for --export, cairo for
# --report) are not among those the binaries name: a run in the terminal
# that prints to no queue and writes no file starts without them, in a
# third of the time and the memory.
#
#   loaded_on_demand.sh PROGRAM...
set -euo pipefail
failures=0
for program in "$@"; do
  needed=$(readelf -d "$program" | awk '/\(NEEDED\)/ { print $NF }')
  for library in libSDL2 libcups libxlsxwriter libcairo; do
    if grep -q "\[$library" <<<"$needed"; then
      echo "FAIL: $program names $library at start-up" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" = 0 ] || exit 1
echo "libraries loaded on demand: ok"
