#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop entries: desktop-file-validate says nothing of them, not even
# a hint, each starts an installed program, and its icon was made at 64 and
# 256 px as a PNG of that size.
#
#   desktop_entries.sh ICON_DIR ENTRY...   (ICON_DIR holds SIZExSIZE/NAME.png)
set -euo pipefail
icon_dir=$1
shift
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for entry in "$@"; do
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry: $report"
  [ -z "$report" ] || fail "desktop-file-validate on $entry: $report"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ "$exec_name" = "$(basename "$entry" .desktop)" ] || fail "$entry starts '$exec_name'"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 64 256; do
    png=$icon_dir/${size}x$size/$icon.png
    if [ ! -f "$png" ]; then
      fail "$entry: no icon $png"
      continue
    fi
    # The PNG signature, then the IHDR chunk with the width and height.
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    dimensions=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
    [ "$dimensions" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "$png is not $size x $size"
  done
done
[ "$failures" = 0 ] || exit 1
echo "desktop entries: ok"
