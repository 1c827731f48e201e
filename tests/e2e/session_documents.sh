#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The native workbooks and reports of the sessions that the page's test
# (tests/web/page_documents.mjs) saves and prints, each run in plain mode
# on its answers with a title: plowcost's session
# (plowcost_session_answers.txt) and the planner's walk-through with a
# complex and its graph (obilniny_walkthrough_answers.txt, then the
# complex's answers). Each workbook, read with openpyxl
# (tests/support/workbook_cells.py), is its fixture NAME_workbook.txt, and
# each report holds the table lines of NAME_report_lines.txt in order, as
# the page's must: so the page's files are held to the native ones.
#
#   session_documents.sh OBILNINY PLOWCOST FIXTURES
set -euo pipefail
obilniny=$1
plowcost=$2
fixtures=$3
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# check NAME PROGRAM [OPTION...]: the program's run on $dir/NAME.answers.
check() {
  local name=$1 program=$2
  "$program" --plain "${@:3}" --export "$dir/$name.xlsx" --report "$dir/$name.pdf" \
    --title "Jana Novakova, cvicenie 3" <"$dir/$name.answers" >/dev/null
  /usr/bin/python3 "$here/../support/workbook_cells.py" "$dir/$name.xlsx" \
    "$("$program" --version | sed -n '1s/.* //p')" >"$dir/$name.cells"
  if ! diff -u "$fixtures/${name}_workbook.txt" "$dir/$name.cells" >"$dir/$name.diff"; then
    head -40 "$dir/$name.diff" >&2
    echo "FAIL: the native workbook of $name is not ${name}_workbook.txt" >&2
    exit 1
  fi
  # Every table line in order, without the indent the page's lines share.
  pdftotext -layout -fixed 5.4189 "$dir/$name.pdf" - | tr '\f' '\n' | sed 's/[[:space:]]*$//' \
    >"$dir/$name.txt"
  local indent at=0 found line
  indent=$(awk 'NF { match($0, /^ */); if (min == "" || RLENGTH < min) min = RLENGTH }
    END { print min + 0 }' "$dir/$name.txt")
  cut -c"$((indent + 1))"- "$dir/$name.txt" >"$dir/$name.lines"
  while IFS= read -r line; do
    found=$(tail -n +"$((at + 1))" "$dir/$name.lines" | grep -nxF -m1 -- "$line" | cut -d: -f1 || true)
    if [ -z "$found" ]; then
      echo "FAIL: the native report of $name lacks, after line $at: $line" >&2
      exit 1
    fi
    at=$((at + found))
  done <"$fixtures/${name}_report_lines.txt"
}

grep -v '^#' "$fixtures/plowcost_session_answers.txt" >"$dir/plowcost_session.answers"
check plowcost_session "$plowcost" --printer "$dir/printed.txt"
{
  grep -v '^#' "$fixtures/obilniny_walkthrough_answers.txt"
  printf '2\n2\n2\n5\n\n1\n\n0\n0\n'
} >"$dir/obilniny_complex.answers"
check obilniny_complex "$obilniny"
echo "session documents: ok"
