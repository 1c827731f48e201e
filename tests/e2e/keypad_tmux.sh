#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost answered from the keypad in tmux, which sends the
# keypad's keys as such only in application keypad mode (its Enter is
# otherwise a line feed, which the editor ignores): the pauses, the data
# question, the price, the table question and the rest of the run, with
# point, signs and operators typed and emptied again at a question. Then the
# terminal as it was found, its keypad numeric again.
#
#   keypad_tmux.sh PLOWCOST
source "$(dirname "$0")/tmux_lib.sh"
program=$(program_command "$1")
run_dir=$(mktemp -d)
trap 'cleanup; rm -rf "$run_dir"' EXIT

# keypad KEYS...: the keypad's keys, then its Enter.
keypad() {
  press "$@" KPEnter
  sleep 0.05
}

start_run "answered from the keypad" "$program"
screens_of plowcost
expect_screen plowcost.title
[ "$(pane_flag keypad_flag)" = 1 ] || fail "the keypad is not in application mode"
keypad
expect_screen plowcost.first_explanation
keypad
expect_screen plowcost.second_explanation
keypad
expect_screen plowcost.data_question
press KP- KP+ KP. KP* KP/ KP7 KP8 KP9 KP4 KP6 KP2 KP3
expect_screen plowcost.data_question
# Esc empties the line; a sequence right after it would be Alt with a key.
press Escape
sleep 0.2
keypad KP1
expect_screen plowcost.c1_question
keypad KP5 KP0 KP0 KP0 KP0 KP0
expect_screen plowcost.table_question
keypad KP1
expect_screen plowcost.table
keypad
# The table that the keypad's price made.
expect_screen plowcost.graph_question
keypad KP2
expect_screen plowcost.change_question
keypad KP0
run_ended 0
echo "keypad in tmux: ok"
