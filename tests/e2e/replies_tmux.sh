#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys that look like a sixel terminal's replies to the start-up queries,
# typed and pasted into the real plowcost in tmux (which answers the
# queries at once, without sixel): neither is taken as a reply. Typed after
# the replies came, such a sequence is a key the editor ignores; pasted, it
# is text in the answer, as every pasted byte is, since bracketed paste is
# on while the program runs. The graph that follows is text in the cells,
# its question with it, and the terminal is left with bracketed paste off.
#
#   replies_tmux.sh PLOWCOST
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1")
run_dir=$(mktemp -d)
trap 'cleanup; rm -rf "$run_dir"' EXIT

# The device attributes of a VT340 with sixel, and a cell of 256 x 256.
reply_bytes=(1b 5b 3f 36 32 3b 34 63 1b 5b 36 3b 32 35 36 3b 32 35 36 74)

start_run "replies typed and pasted before a graph" "$program"
# The pane's shell has the C locale: drawn pixels show as ASCII.
screens_of plowcost --cells ascii
plowcost_to_c1_question
# Keys the editor ignores, which the scripted run is not given.
tmx send-keys -t e2e -H "${reply_bytes[@]}"
type_text 5
expect_screen plowcost.c1_question
tmx set-buffer -b reply "$(printf '\033[?62;4c')"
tmx paste-buffer -p -d -b reply -t e2e
# The pasted Esc is refused with a beep; the rest is typed into the answer.
typed+=("=[?62;4c")
expect_screen plowcost.c1_question
# Esc empties the line (alone: keys right after it would be Alt with them).
press Escape
sleep 0.2
type_line 500000
expect_screen plowcost.table_question
type_line 1
expect_screen plowcost.table
type_line ""
expect_screen plowcost.graph_question
type_line 1
expect_screen plowcost.graph
type_line 0
run_ended 0
echo "replies in tmux: ok"
