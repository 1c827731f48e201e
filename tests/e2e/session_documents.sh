#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The native workbook and report of the session that the page's test
# (tests/web/page_documents.mjs) saves and prints: plowcost's run of
# tests/fixtures/plowcost_session.scenario with a title. The workbook, read
# with openpyxl (tests/support/workbook_cells.py), is
# plowcost_session_workbook.txt, and the report holds the table lines of
# plowcost_session_report_lines.txt in order, as the page's must: so the
# page's files are held to the native ones.
#
#   session_documents.sh PLOWCOST FIXTURES
set -euo pipefail
plowcost=$1
fixtures=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$plowcost" --plain --replay "$fixtures/plowcost_session.scenario" --printer "$dir/printed.txt" \
  --export "$dir/book.xlsx" --report "$dir/report.pdf" --title "Jana Novakova, cvicenie 3" \
  </dev/null >"$dir/out.txt"
/usr/bin/python3 "$here/../support/workbook_cells.py" "$dir/book.xlsx" >"$dir/cells.txt"
if ! diff -u "$fixtures/plowcost_session_workbook.txt" "$dir/cells.txt" >"$dir/cells.diff"; then
  head -40 "$dir/cells.diff" >&2
  echo "FAIL: the native workbook is not plowcost_session_workbook.txt" >&2
  exit 1
fi
# Every table line in order, without the indent the page's lines share.
pdftotext -layout -fixed 5.4189 "$dir/report.pdf" - | tr '\f' '\n' | sed 's/[[:space:]]*$//' >"$dir/report.txt"
indent=$(awk 'NF { match($0, /^ */); if (min == "" || RLENGTH < min) min = RLENGTH } END { print min + 0 }' \
  "$dir/report.txt")
cut -c"$((indent + 1))"- "$dir/report.txt" >"$dir/lines.txt"
at=0
while IFS= read -r line; do
  found=$(tail -n +"$((at + 1))" "$dir/lines.txt" | grep -nxF -m1 -- "$line" | cut -d: -f1 || true)
  if [ -z "$found" ]; then
    echo "FAIL: the native report lacks, after line $at: $line" >&2
    exit 1
  fi
  at=$((at + found))
done <"$fixtures/plowcost_session_report_lines.txt"
echo "session documents: ok"
