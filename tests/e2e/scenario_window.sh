#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Scenarios of the real programs in a window on a virtual X server. A
# session of each program is recorded (in plain mode, from its answers);
# replayed in the window, the scenario of its first k answers shows the
# screen model of those k answers typed on the scripted presentation, pixel
# for pixel: the planner after the walk-through, at its complex table and
# its graph; plowcost at its table, its graph and the value listing that
# ends the run. A window closed under a recorded run keeps every answer
# given in the recording.
#
#   scenario_window.sh OBILNINY PLOWCOST WINDOW_SCREENSHOT_CHECK
set -euo pipefail
obilniny=$1
plowcost=$2
check=$3
here=$(dirname "$0")
source "$here/walkthrough_answers.sh"
source "$here/xvfb_lib.sh"
source "$here/window_lib.sh"

xvfb_test "the screenshots, the model's PNG, the scenarios and the logs" 1600x1200x24 program_pid

obilniny_answers=("${walk_through[@]}" 2 2 2 5 "" 1 "" 0 0)
plowcost_answers=("" "" "" 1 600000 1 "" 1 0 0)
# The recordings, made in plain mode from the answers.
printf '%s\n' "${obilniny_answers[@]}" |
  "$obilniny" --plain --record "$work/obilniny.scenario" >/dev/null || fail "no obilniny recording"
printf '%s\n' "${plowcost_answers[@]}" |
  "$plowcost" --plain --record "$work/plowcost.scenario" >/dev/null || fail "no plowcost recording"

# replayed PROGRAM K SCREEN: the window of the scenario of the first K
# answers shows the model of those answers, the screen SCREEN.
replayed() {
  local program=$1 k=$2 screen=$3 binary
  binary=${!program}
  local -n all="${program}_answers"
  head -n $((1 + 2 * k)) "$work/$program.scenario" >"$work/$program.$k.scenario"
  "$binary" --window --replay "$work/$program.$k.scenario" >/dev/null 2>"$work/$program.$k.log" &
  program_pid=$!
  windows() { xdotool search --onlyvisible --name "^$program" 2>/dev/null || true; }
  await_window
  [ -n "$window" ] || fail "$program: no window for the scenario of $k answers"
  answers=("${all[@]:0:k}")
  window_shows "$program" "$program.$k" "$screen" ||
    fail "$program: the window of the scenario of $k answers does not show the model"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

walk=${#walk_through[@]}
replayed obilniny "$walk" obilniny.combine_question
replayed obilniny $((walk + 5)) obilniny.graph_question
replayed obilniny $((walk + 6)) obilniny.graph
replayed plowcost 7 plowcost.graph_question
replayed plowcost 8 plowcost.graph
# The last answer ends the run; the window holds the value listing.
replayed plowcost "${#plowcost_answers[@]}" plowcost.listing

# A window closed under a recorded run: the answers given stay recorded.
"$plowcost" --window --record "$work/closed.scenario" >/dev/null 2>"$work/closed.log" &
program_pid=$!
windows() { xdotool search --onlyvisible --name '^plowcost' 2>/dev/null || true; }
await_window
[ -n "$window" ] || fail "no window for the recorded run"
xdotool windowfocus --sync "$window"
answers=()
answer "" "" "" 1
shows_c1() { window_shows plowcost closed plowcost.c1_question; }
shows_c1 || fail "the recorded run does not reach the price"
python3 "$here/close_window.py" "$window"
await_end "$program_pid"
[ -n "$status" ] || fail "the program still runs after its window was closed"
program_pid=""
diff <(tail -n +2 "$work/closed.scenario" | grep -v '^#') <(printf '%s\n' "" "" "" 1) >&2 ||
  fail "the window closed under the run did not keep the answers in the recording"
echo "scenarios in a window: ok"
