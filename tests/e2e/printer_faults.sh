#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The printer's faults on real destinations, the table of the real plowcost
# sent there: a full device, a FIFO nobody reads, a FIFO whose reader goes
# away after the first part of the printout, a file the user may not write, a
# directory, a path that is not there, a file at the size limit, and a
# device that takes nothing (timed out, or Ctrl+C during the wait). Each
# ends the run with the fault report, status 1 and the terminal as it was
# found; what a destination took before the fault is what the printer sent.
#
#   printer_faults.sh PLOWCOST_PRINTER_E2E PRINTER_TABLE_FIXTURE
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
fixture=$2
run_dir=$(mktemp -d)
reader=""
trap 'cleanup; [ -z "$reader" ] || kill "$reader" 2>/dev/null; rm -rf "$run_dir"' EXIT
chmod 755 "$run_dir"
# The program where any user may run it (the read-only case runs it as
# nobody when the tests run as root, who may write any file).
cp "$1" "$run_dir/plowcost"
program=$(program_command "$run_dir/plowcost")

# The bytes the printer sends: the fixture's lines, each ending in CR LF.
awk '{ printf "%s\r\n", $0 }' "$fixture" > "$run_dir/expected"

# fault_case CASE DEVICE PRINTER FAULT [PREFIX]: a run with its printer on
# DEVICE (the command started through PREFIX), which answers as the
# scripted run's PRINTER (expected_screen --printer), the table sent to the
# printer, and the report of FAULT, the screen it names; a key ends the run,
# its last screen, the report, left in the terminal.
fault_case() {
  start_run "$1" "${5:-}$program $2"
  screens_of plowcost --printer "$3"
  plowcost_to_table_question 500000
  type_line 2
  expect_screen "$4"
  dismiss_report
  run_ended 1
  expect_last_screen "$4"
}

# prefix_of FILE: FILE holds the printer's first bytes, nothing else.
prefix_of() {
  local size
  size=$(stat -c %s "$1")
  cmp -s "$1" <(head -c "$size" "$run_dir/expected") || fail "$case_name: $1 is not what was printed"
}

fault_case "a full device" /dev/full out_of_paper@0 report.out_of_paper

mkfifo "$run_dir/unread"
fault_case "a FIFO without a reader" "$run_dir/unread" unavailable report.device_unavailable

# The reader takes 500 bytes and goes. Whether that is in the middle of the
# table depends on how fast each side runs: the whole table fits in the
# FIFO's buffer, so the printer may have sent all of it before the reader
# went. Then the next table, for a new C1, meets the FIFO without a reader.
mkfifo "$run_dir/fifo"
head -c 500 < "$run_dir/fifo" > "$run_dir/read" &
reader=$!
start_run "a FIFO whose reader goes after 500 bytes" "$program $run_dir/fifo"
screens_of plowcost
plowcost_to_table_question 500000
type_line 2
# Where the fault comes depends on the reader: the report's text is waited
# for alone.
unavailable=$(screen_text report.device_unavailable) change=$(screen_text plowcost.change_question)
for ((i = 0; i < 200; i++)); do
  if pane | grep -qF -e "$unavailable" -e "$change"; then break; fi
  sleep 0.05
done
wait "$reader" || true
reader=""
if ! pane | grep -qF "$unavailable"; then
  # The whole table went: the screen of a printer that took it all.
  expect_screen plowcost.change_question
  type_line 1
  expect_screen plowcost.c1_question
  type_line 600000
  expect_screen plowcost.table_question
  type_line 2
  wait_for "$unavailable"
fi
wait_for "$(screen_text report.any_key)"
dismiss_report
run_ended 1
[ "$(stat -c %s "$run_dir/read")" = 500 ] || fail "$case_name: the reader got $(stat -c %s "$run_dir/read") bytes"
prefix_of "$run_dir/read"

: > "$run_dir/read-only"
chmod 444 "$run_dir/read-only"
as_user=""
[ "$(id -u)" != 0 ] || as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups "
fault_case "a read-only file" "$run_dir/read-only" unavailable report.device_unavailable "$as_user"
[ ! -s "$run_dir/read-only" ] || fail "$case_name: the read-only file was written"

mkdir "$run_dir/folder"
fault_case "a directory" "$run_dir/folder" unavailable report.device_unavailable

fault_case "a path that is not there" "$run_dir/missing" unavailable report.device_unavailable
[ ! -e "$run_dir/missing" ] || fail "$case_name: the printer made a file"

# The shell's size limit (ulimit -f, in blocks of 512 bytes) stops the file
# at 1024 bytes; those are the first 1024 the printer sent.
: > "$run_dir/limited"
fault_case "a file at the size limit" "$run_dir/limited" out_of_paper@1024 report.out_of_paper \
  "ulimit -f 2; "
[ "$(stat -c %s "$run_dir/limited")" = 1024 ] || fail "$case_name: the file holds $(stat -c %s "$run_dir/limited") bytes"
prefix_of "$run_dir/limited"

# A FIFO that is full and that nobody reads, held open: a device that takes
# nothing. With a stall limit of 1.5 s the run ends with "Device timeout";
# with the 30 s of plowcost, Ctrl+C a second into the wait ends it at once.
stalled_fifo "$run_dir/full"
reader=$fifo_holder
fault_case "a device that takes nothing" "--stall-limit 1500 $run_dir/full" timeout report.timeout
start_run "Ctrl+C while a device takes nothing" "$program $run_dir/full"
screens_of plowcost --printer stalled
plowcost_to_table_question 500000
type_line 2
sleep 1
pane | grep -qF "Device " && fail "$case_name: a fault within a second"
press C-c
expect_screen report.break 3
dismiss_report
run_ended 1
kill "$reader" 2>/dev/null || true
reader=""

echo "printer faults: ok"
