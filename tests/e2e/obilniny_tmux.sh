#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real obilniny in a real terminal: the walk-through, the complex table
# with its rows at their columns, as the scripted run of the same keys
# shows them, and the terminal as it was found after a normal end and after
# SIGTERM.
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/walkthrough_answers.sh"
program=$(program_command "$1")

start_shell 90 30
screens_of obilniny
tmx send-keys -t e2e "stty -a > /tmp/e2e-$$-before; $program; stty -a > /tmp/e2e-$$-after; echo DONE-\$?" Enter
expect_screen obilniny.title
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
for answer in "${walk_through[@]}"; do
  type_line "$answer"
done
expect_screen obilniny.combine_question
type_line 1
expect_screen obilniny.vehicle_question
type_line 1
expect_screen obilniny.press_question
type_line 1
expect_screen obilniny.distance_question
type_line 5
expect_screen obilniny.table
type_line ""
expect_screen obilniny.graph_question
type_line 2
expect_screen obilniny.change_question
type_line 0
expect_screen obilniny.again_question
type_line 0
wait_for "DONE-0"
expect_terminal_restored "/tmp/e2e-$$-before" "/tmp/e2e-$$-after" "after the end"

# A run ended by SIGTERM at a question restores the terminal as well.
screens_of obilniny
expect_restored_after_sigterm "$program" "/tmp/e2e-$$-before" "/tmp/e2e-$$-after" expect_screen obilniny.title
rm -f /tmp/e2e-$$-before /tmp/e2e-$$-after
echo "obilniny in tmux: ok"
