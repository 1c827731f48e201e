#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The files of --export and --report from the real plowcost in a real
# terminal, however its run ends: Ctrl+C, a fault report, SIGTERM and
# SIGHUP write both with what the run showed until then (and the process
# still ends as it would have); a folder that takes no file is refused
# before the first question (and before a recording is made); a full file
# system leaves the old file whole and no temporary file behind. The
# read-only and the full file systems are small tmpfs mounts of the test's
# own, made where it runs as root.
#
#   results_endings.sh PLOWCOST
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1")
run_dir=$(mktemp -d)
mounts=()
trap 'cleanup; for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done; rm -rf "$run_dir"' EXIT

# files_hold NAME SHEETS...: NAME.xlsx and NAME.pdf were written, the
# workbook with the sheets SHEETS (after the run's own), the report with a
# page; nothing else of them is in the folder.
files_hold() {
  local name=$1
  shift
  /usr/bin/python3 - "$run_dir/$name.xlsx" "$@" <<'PY' || fail "$case_name: the workbook"
import sys, openpyxl
names = [s.title for s in openpyxl.load_workbook(sys.argv[1]).worksheets]
want = ["Beh"] + sys.argv[2:]
sys.exit(0 if names == want else f"sheets {names}, not {want}")
PY
  pdftotext "$run_dir/$name.pdf" - | grep -q "strana 1 /" || fail "$case_name: the report"
  if ls -A "$run_dir" | grep -q "^\.$name"; then fail "$case_name: a temporary file is left"; fi
}
with_files() { echo "$program --export $run_dir/$1.xlsx --report $run_dir/$1.pdf"; }
# From the title to the graph question below the table of C1 = 500000.
to_graph_question() {
  plowcost_to_table_question 500000
  type_line 1
  expect_screen plowcost.table
  type_line ""
  expect_screen plowcost.graph_question
}

start_run "Ctrl+C after a table" "$(with_files break)"
screens_of plowcost
to_graph_question
press C-c
expect_screen report.break
dismiss_report
run_ended 1
files_hold break "Tabulka C1=500000"

# A screen table, then the printer's "Out of paper" at its first byte.
start_run "a fault report" "$(with_files fault) --printer /dev/full"
screens_of plowcost --printer out_of_paper@0
to_graph_question
type_line 2
expect_screen plowcost.change_question
type_line 1
expect_screen plowcost.c1_question
type_line 300000
expect_screen plowcost.table_question
type_line 2
expect_screen report.out_of_paper
dismiss_report
run_ended 1
files_hold fault "Tabulka C1=500000"

# A signal sent to end the run ends it at its question; the files are
# written, then the process dies of the signal.
for entry in TERM:143 HUP:129; do
  sig=${entry%%:*}
  command=$(with_files "sig$sig")
  start_run "SIG$sig after a table" "$command"
  screens_of plowcost
  plowcost_to_table_question 500000
  type_line 1
  expect_screen plowcost.table
  signal_program "$sig" "$command" || fail "no process to signal"
  run_ended "${entry#*:}"
  files_hold "sig$sig" "Tabulka C1=500000"
done

# A run ended normally: both files, and an existing one replaced whole.
echo "an old workbook" >"$run_dir/normal.xlsx"
start_run "a normal end" "$(with_files normal)"
screens_of plowcost
plowcost_to_end
run_ended 0
files_hold normal "Tabulka C1=500000" "Vypis hodnot"

if [ "$(id -u)" = 0 ] && mkdir "$run_dir/ro" "$run_dir/full" &&
  mount -t tmpfs -o ro,size=64k tmpfs "$run_dir/ro" 2>/dev/null && mounts+=("$run_dir/ro") &&
  mount -t tmpfs -o size=12k tmpfs "$run_dir/full" 2>/dev/null && mounts+=("$run_dir/full"); then
  # Refused before the run: one line naming the file, status 1, the
  # terminal never taken.
  if err=$($program --record "$run_dir/refused.scenario" --export "$run_dir/ro/book.xlsx" 2>&1 \
    </dev/null); then
    echo "FAIL: a read-only folder was taken" >&2
    exit 1
  else
    status=$?
  fi
  [ "$status" = 1 ] || { echo "FAIL: a read-only folder gives status $status" >&2; exit 1; }
  [ "$err" = "plowcost: $run_dir/ro/book.xlsx: Read-only file system" ] ||
    { echo "FAIL: a read-only folder says: $err" >&2; exit 1; }
  [ ! -e "$run_dir/refused.scenario" ] || { echo "FAIL: a refused run made its recording" >&2; exit 1; }
  echo "ok: a read-only folder"

  # A full file system: the message after the terminal is given back,
  # status 1, the old file as it was, no temporary file.
  head -c 6000 /dev/urandom >"$run_dir/full/book.xlsx"
  cp "$run_dir/full/book.xlsx" "$run_dir/old.xlsx"
  start_run "a full file system" "$program --export $run_dir/full/book.xlsx 2>$run_dir/err"
  screens_of plowcost
  to_graph_question
  type_line 1
  wait_for "SURADNICE PRIESECNIKA:"
  type_line 0
  run_ended 1
  [ "$(cat "$run_dir/err")" = \
    "plowcost: $run_dir/full/book.xlsx: the workbook was not written: No space left on device" ] ||
    fail "a full file system says: $(cat "$run_dir/err")"
  cmp -s "$run_dir/full/book.xlsx" "$run_dir/old.xlsx" || fail "the old workbook was changed"
  [ "$(ls -A "$run_dir/full")" = book.xlsx ] || fail "left in the full folder: $(ls -A "$run_dir/full")"
else
  echo "skipped: the read-only and the full file system need root and tmpfs"
fi
echo "results endings: ok"
