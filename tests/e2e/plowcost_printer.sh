#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's printer output, byte for byte: plowcost built with its
# printer on a file, run in tmux with the built-in sets and C1 = 500 000, the
# table and then the value listing on the printer.
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1") device=$2 fixture=$3
expected=$(mktemp)
trap 'cleanup; rm -f "$expected"' EXIT

# The fixture holds the printed lines; each reaches the printer ending in CR LF.
awk '{ printf "%s\r\n", $0 }' "$fixture" > "$expected"
# The printer writes to a device that is there; it never makes one.
: > "$device"

start_shell 90 30
screens_of plowcost
tmx send-keys -t e2e "$program; echo DONE-\$?" Enter
plowcost_to_table_question 500000
type_line 2
# The table went to the printer, its 28 lines all sent by now; the screen
# has only the questions, and no table's title.
expect_screen plowcost.change_question
cmp -s <(head -n 28 "$expected") "$device" || fail "the printed table differs: $(cmp <(head -n 28 "$expected") "$device" 2>&1)"
if pane | grep -qF -- "$(screen_text plowcost.table)"; then fail "the printer table is on the screen"; fi
type_line 0
wait_for "DONE-0"
cmp -s "$expected" "$device" || fail "the printer output differs: $(cmp "$expected" "$device" 2>&1)"
echo "plowcost on the printer: ok"
