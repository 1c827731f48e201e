#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The graph screens of both programs in a terminal that cannot show braille:
# in the C locale only ASCII reaches the pane, on the Linux console (TERM
# linux) in UTF-8 ASCII and the console's line characters; in UTF-8
# elsewhere braille. In each, the cells along a known drawn line are not
# blank: plowcost's two red lines to the crossing point for C1 = 500000, from
# (100, 214) to (387, 214) and down to (387, 286), and the left edge of
# obilniny's frame, x 100 from y 10 to 286.
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
source "$(dirname "$0")/walkthrough_answers.sh"
plowcost=$(program_command "$1")
obilniny=$(program_command "$2")

# The pane's characters other than those of the pattern (a Python class) as
# code points; none when the pane holds nothing else.
others() {
  pane | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-8", "replace")
print(" ".join(sorted({"U+%04X" % ord(c) for c in re.sub(sys.argv[1], "", text)})))' "$1"
}

# cells_shown NAME CELLS...: each "row,col" (1-based) of the pane is not blank.
cells_shown() {
  local name=$1
  shift
  local blank
  blank=$(pane | python3 -c '
import sys
rows = sys.stdin.buffer.read().decode("utf-8", "replace").split("\n")
for cell in sys.argv[1:]:
    r, c = (int(v) for v in cell.split(","))
    line = rows[r - 1] if r <= len(rows) else ""
    if c > len(line) or line[c - 1] == " ":
        print(cell, end=" ")' "$@")
  [ -z "$blank" ] || fail "$name: blank cells along the drawn line: $blank"
}

# The cells of plowcost's crossing lines: y 214 is row 16, x 100..387 columns
# 13..49, and x 387 down to y 286 rows 16..21 of column 49.
crossing_cells=()
for ((col = 13; col <= 49; col++)); do crossing_cells+=("16,$col"); done
for ((row = 17; row <= 21; row++)); do crossing_cells+=("$row,49"); done
# obilniny's left frame edge: x 100 is column 13, y 10..286 rows 1..21.
frame_cells=()
for ((row = 1; row <= 21; row++)); do frame_cells+=("$row,13"); done

# Name, environment, the characters the pane may hold, one it must hold,
# and the cells the screens are then shown with (expected_screen --cells).
cases=(
  "C locale|LANG=C TERM=xterm-256color|[\x20-\x7e\n]|/|ascii"
  "C locale over a UTF-8 LANG|LC_ALL=C LANG=C.UTF-8 TERM=xterm-256color|[\x20-\x7e\n]|/|ascii"
  "Linux console in UTF-8|LANG=C.UTF-8 TERM=linux|[\x20-\x7e\n\u2500\u2502\u253C\u2588]|─|console_lines"
  "UTF-8 terminal|LANG=C.UTF-8 TERM=xterm-256color|[\x20-\x7e\n\u2800-\u28FF]|⠒|braille"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment allowed needed cells <<<"$entry"

  cleanup
  TMUX_SOCKET="e2e-$$-$RANDOM"
  start_shell 90 30
  screens_of plowcost --cells "$cells"
  tmx send-keys -t e2e "env $environment $plowcost; echo DONE-\$?" Enter
  plowcost_to_table_question 500000
  type_line 1
  expect_screen plowcost.table
  type_line ""
  expect_screen plowcost.graph_question
  type_line 1
  expect_screen plowcost.graph
  extra=$(others "$allowed")
  [ -z "$extra" ] || fail "plowcost, $name: characters beyond those chosen: $extra"
  pane | grep -qF -- "$needed" || fail "plowcost, $name: no $needed on the graph"
  cells_shown "plowcost, $name" "${crossing_cells[@]}"
  signal_program TERM "$plowcost" || fail "no plowcost to end"
  wait_for "DONE-143"

  screens_of obilniny --cells "$cells"
  tmx send-keys -t e2e "clear; env $environment $obilniny; echo DONE-\$?" Enter
  expect_screen obilniny.title
  for answer in "${walk_through[@]}"; do
    type_line "$answer"
  done
  for question in combine vehicle press; do
    expect_screen "obilniny.${question}_question"
    type_line 1
  done
  expect_screen obilniny.distance_question
  type_line 5
  expect_screen obilniny.table
  type_line ""
  expect_screen obilniny.graph_question
  type_line 1
  expect_screen obilniny.graph
  extra=$(others "$allowed")
  [ -z "$extra" ] || fail "obilniny, $name: characters beyond those chosen: $extra"
  cells_shown "obilniny, $name" "${frame_cells[@]}"
  signal_program TERM "$obilniny" || fail "no obilniny to end"
  wait_for "DONE-143"
  echo "ok: $name"
done
echo "graph screens without braille: ok"
