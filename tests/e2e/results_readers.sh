#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The workbook and the report of sample runs of both programs read by the
# real readers (results_readers.py): the built-in sets with the graph and a
# second price; typed values of the magnitudes E+20 and E-20 with negative
# costs, on the screen and on the printer; the planner's walk-through with
# a complex and its graph; and a long run of every price step, whose report
# runs to many pages.
#
#   results_readers.sh RESULTS_SAMPLE WALKTHROUGH_ANSWERS
set -euo pipefail
sample=$1
walkthrough=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
here=$(dirname "$0")

explanations='\r\r\r'
typed='0\r12.5\r17\r1\r1E+20\r25\r10\r17\r1\r2E-20\r100\r12.5\r17\r1\r-424553\r25\r10\r17\r1\r92385\r100\r45\r93\r311\r40\r87\r-291\r.95\r1E-20\r'
long=''
for ((c1 = 200000; c1 <= 950000; c1 += 50000)); do long+="$c1\\r1\\r\\r1\\r1\\r"; done

run() {
  local name=$1
  shift
  mkdir "$dir/$name"
  "$sample" "$1" "$dir/$name" "${@:2}" >/dev/null
  # Each conversion has a profile of its own: runs that share one lose
  # their output without a word.
  soffice -env:UserInstallation="file://$dir/$name/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,true,false,false,-1' \
    --outdir "$dir/$name/csv" "$dir/$name/book.xlsx" >"$dir/$name/soffice.log" 2>&1 ||
    { cat "$dir/$name/soffice.log" >&2; exit 1; }
  /usr/bin/python3 "$here/results_readers.py" "$dir/$name" "$dir/$name/csv"
}

run plowcost_graph plowcost "${explanations}1\\r500000\\r1\\r\\r1\\r1\\r250000\\r1\\r\\r2\\r0\\r"
run plowcost_extremes plowcost "${explanations}${typed}1\\r\\r2\\r1\\r300000\\r2\\r0\\r"
run obilniny_complex obilniny "$walkthrough" '2\r2\r2\r5\r\r1\r\r0\r0\r'
run plowcost_long plowcost "${explanations}1\\r${long%1\\r\\r1\\r1\\r}1\\r\\r1\\r0\\r"
pages=$(pdfinfo "$dir/plowcost_long/report.pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" -ge 16 ] || { echo "FAIL: the long run's report has $pages pages" >&2; exit 1; }
echo "results readers: ok"
