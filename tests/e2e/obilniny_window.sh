#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real obilniny in a window on a virtual X server. Keys typed with
# xdotool reach the program; the window shows the screen model that the same
# answers give on the scripted presentation, pixel for pixel at the 4:3
# aspect: the complex table, then the unit-cost graph, and the graph again
# letterboxed after the window is resized; closing the window ends the run at
# once with status 0. The window's title names the program and what it is.
#
#   obilniny_window.sh OBILNINY WINDOW_SCREENSHOT_CHECK
set -euo pipefail
binary=$1
check=$2
here=$(dirname "$0")
source "$here/walkthrough_answers.sh"
source "$here/xvfb_lib.sh"
source "$here/window_lib.sh"

xvfb_test "the screenshots, the model's PNG and the logs" 1600x1200x24 program_pid

"$binary" 2>"$work/program.log" &
program_pid=$!
windows() { xdotool search --onlyvisible --name '^obilniny' 2>/dev/null || true; }
await_window
[ -n "$window" ] || fail "no window appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "$(screen_text obilniny.window_title)" ] || fail "the window's title is '$title'"
xdotool windowfocus --sync "$window"

shows() { window_shows obilniny "$1" "$2"; }

answers=()
# edit LINE KEY...: makes LINE with the editing keys (a key "=TEXT" types
# TEXT), then Enter.
edit() {
  local line=$1 key
  shift
  for key in "$@"; do
    if [[ "$key" == =* ]]; then xdotool type --delay 5 "${key#=}"; else xdotool key "$key"; fi
  done
  xdotool key Return
  answers+=("$line")
}
# The title and the walk-through, the answers of steps 2 and 3 made with the
# editing keys (each edit makes the walk-through's answer; the screen shows
# the line it leaves), then combine 1, vehicle 1, straw set 1, distance 5 and
# the pause above the complex table.
answer "${walk_through[@]:0:5}"                                  # the title, pages A to D
edit "${walk_through[5]}" =100 Home ctrl+Right =0                 # S
edit "${walk_through[6]}" =0 Home Insert =1                       # D
edit "${walk_through[7]}" =.8 Home Insert =0 End =x BackSpace     # Km
edit "${walk_through[8]}" =N Escape =Y                            # Y/N
shows step2 obilniny.daily_output || fail "the lines edited in step 2 are not shown as typed"
answer "${walk_through[9]}"                                       # the pause under Wd
edit "${walk_through[10]}" =1257 Left Delete                      # Wd
edit "${walk_through[11]}" "=10 55" ctrl+Left ctrl+End BackSpace  # T07
edit "${walk_through[12]}" =07 Home Right Insert =.               # K07
shows step3 obilniny.step3_confirm || fail "the lines edited in step 3 are not shown as typed"
answer "${walk_through[@]:13}"                                    # the rest of the walk-through
answer 1 1 1 5 ""

shows table obilniny.graph_question || fail "the window does not show the complex table as the model has it"
answer 1
shows graph obilniny.graph || fail "the window does not show the unit-cost graph as the model has it"
# Taller than 4:3 and wholly on the screen, as xwd sees only that part.
xdotool windowmove "$window" 0 0 windowsize "$window" 1300 1050
shows resized obilniny.graph || fail "the resized window does not show the graph letterboxed"

python3 "$here/close_window.py" "$window"
await_end "$program_pid"
[ -n "$status" ] || fail "the program still runs after its window was closed"
program_pid=""
[ "$status" = 0 ] || fail "closing the window ended the run with status $status"
echo "obilniny in a window: ok"
