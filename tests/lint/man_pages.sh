#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages: groff finds nothing to warn about in them, man renders
# them without a warning, and each page names every option of its
# program's --help.
#
#   man_pages.sh MAN_DIR PROGRAM...   (MAN_DIR holds NAME.1 for each program)
set -euo pipefail
man_dir=$1
shift
export LC_ALL=C.UTF-8 MANWIDTH=80
failures=0
for program in "$@"; do
  name=$(basename "$program")
  page=$man_dir/$name.1
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "FAIL: groff warns on $page: $warnings" >&2; failures=$((failures + 1)); }
  warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: man warns on $page: $warnings" >&2; failures=$((failures + 1)); }
  text=$(man -l "$page" 2>/dev/null | col -b)
  for option in $("$program" --help | grep -o -- '--[a-z]\+' | sort -u); do
    grep -qF -- "$option" <<<"$text" || {
      echo "FAIL: $page does not name $option" >&2
      failures=$((failures + 1))
    }
  done
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" FILES; do
    grep -qx -- "$section" <<<"$text" || {
      echo "FAIL: $page has no section $section" >&2
      failures=$((failures + 1))
    }
  done
done
[ "$failures" = 0 ] || exit 1
echo "manual pages: ok"
