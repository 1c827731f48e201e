#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Class sets of 30 students made by the real programs: the same class file
# twice makes byte-identical scenarios and keys, --student makes the same
# file alone, and each student's scenario replayed in plain mode
# (`--replay ID.scenario --plain`, the rest of the answers on standard
# input) shows the values of that student's row of the key, as LibreOffice
# Calc opens and shows it (class_set_key.py).
#
#   class_set.sh OBILNINY PLOWCOST
set -euo pipefail
obilniny=$1 plowcost=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

students() {
  for ((i = 1; i <= 30; i++)); do echo "student 50$i Student Nr. $i"; done
}
{
  echo "seed skuska-plowcost"
  echo "C1 300000 to 900000 step 10000"
  echo "W1 0.8 to 1.2 step 0.05"
  echo "typed within 10%"
  students
} >"$dir/plowcost.txt"
{
  echo "seed skuska-obilniny"
  echo "S 800 to 1500 step 50"
  echo "D 8 10 12"
  echo "combine 1 2 3"
  echo "vehicle 1 2 3"
  echo "straw 1 to 5 step 1"
  echo "J 2 to 10 step 0.5"
  students
} >"$dir/obilniny.txt"

# What the key's run answers after each scenario: plowcost's table on the
# screen, its pause, the graph and no change; obilniny's table pause, the
# graph, its pause, no change and no restart.
declare -A rest=([plowcost]=$'1\n\n1\n0\n' [obilniny]=$'\n1\n\n0\n0\n')

for program in plowcost obilniny; do
  binary=$obilniny
  [ "$program" = plowcost ] && binary=$plowcost
  # Twice on one day: a set made on another day has another date.
  for attempt in 1 2; do
    day=$(date +%F)
    rm -rf "$dir/$program-a" "$dir/$program-b"
    "$binary" --class "$dir/$program.txt" --out "$dir/$program-a"
    "$binary" --class "$dir/$program.txt" --out "$dir/$program-b/"
    [ "$(date +%F)" = "$day" ] && break
  done
  diff -r "$dir/$program-a" "$dir/$program-b" >/dev/null || fail "$program: two sets of one file differ"
  [ "$(ls "$dir/$program-a" | wc -l)" = 32 ] || fail "$program: $(ls "$dir/$program-a" | wc -l) files in the set"
  "$binary" --class "$dir/$program.txt" --out "$dir/$program-one" --student 5017
  [ "$(ls "$dir/$program-one")" = "5017.scenario"$'\n'"kluc.xlsx"$'\n'"odkazy.txt" ] ||
    fail "$program: --student made $(ls "$dir/$program-one")"
  cmp -s "$dir/$program-one/5017.scenario" "$dir/$program-a/5017.scenario" ||
    fail "$program: the scenario made alone differs"

  mkdir "$dir/$program-plain"
  for scenario in "$dir/$program-a"/*.scenario; do
    id=$(basename "$scenario" .scenario)
    printf '%s' "${rest[$program]}" |
      "$binary" --replay "$scenario" --plain >"$dir/$program-plain/$id.txt" ||
      fail "$program: $id's scenario replayed ended with $?"
  done
  soffice -env:UserInstallation="file://$dir/$program-profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,true,false,false,-1' \
    --outdir "$dir/$program-csv" "$dir/$program-a/kluc.xlsx" >"$dir/$program-soffice.log" 2>&1 ||
    { cat "$dir/$program-soffice.log" >&2; exit 1; }
  /usr/bin/python3 "$here/class_set_key.py" "$dir/$program-a/kluc.xlsx" \
    "$dir/$program-csv/kluc-Kluc.csv" "$dir/$program-plain" || failures=$((failures + 1))
done
[ "$failures" = 0 ] || exit 1
echo "class sets: ok"
