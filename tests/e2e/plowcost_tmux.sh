#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost in a real terminal: the built-in sets, a screen table
# with its rows at their columns and the break-even block, a change of C1
# and a second table, the value listing, and the terminal as it was found.
# Every screen is the one the scripted run of the same keys shows.
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1")
before=$(mktemp) after=$(mktemp)
trap 'cleanup; rm -f "$before" "$after"' EXIT

start_shell 90 30
screens_of plowcost
tmx send-keys -t e2e "stty -a > $before; $program; stty -a > $after; echo DONE-\$?" Enter
expect_screen plowcost.title
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
# The built-in sets with C1 = 500000, the table on the screen, its pause,
# and the break-even block under its rows.
plowcost_to_table_question 500000
type_line 1
expect_screen plowcost.table
type_line ""
expect_screen plowcost.graph_question
type_line 2
expect_screen plowcost.change_question
# Any answer but 0 asks for C1 below, the table still on the screen.
type_line 7
expect_screen plowcost.c1_question
type_line 950000
expect_screen plowcost.table_question
type_line 1
expect_screen plowcost.table
type_line ""
expect_screen plowcost.graph_question
type_line 2
expect_screen plowcost.change_question
# 0 prints the listing and ends the run at once; the display goes back to
# the terminal's own screen, where the last screen, the listing, stays.
type_line 0
wait_for "DONE-0"
expect_terminal_restored "$before" "$after" "after the end"
expect_last_screen plowcost.listing
echo "plowcost in tmux: ok"
