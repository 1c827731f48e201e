#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Scenarios of the real programs in a real terminal. A whole session of each
# program is typed with --record, the pane kept after every answer; the
# recording holds every answer as typed. Replayed with --replay, the
# scenario of the first k answers shows the pane of the typed run after
# answer k, for every k; the keyboard then takes over, and --record beside
# --replay records the replayed and the typed answers into a file equal to
# the typed run's. Replayed in plain mode, the session writes the lines that
# plain mode writes for the same answers typed on standard input. Plain mode
# chosen for TERM=dumb in the terminal shows the planner's golden plain
# transcript, the typed answers echoed by the terminal, and its recording
# replayed in plain mode writes that transcript.
#
#   scenario_tmux.sh OBILNINY PLOWCOST GOLDEN_PLAIN_WALKTHROUGH
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/walkthrough_answers.sh"
source "$(dirname "$0")/plowcost_steps.sh"
obilniny=$(program_command "$1")
plowcost=$(program_command "$2")
golden=$3
work=$(mktemp -d)
run_dir=$work
trap 'cleanup; rm -rf "$work"' EXIT

# The answers a recording holds: one comment line above each.
recorded() { tail -n +2 "$1" 2>/dev/null | grep -c '^#' || true; }

# settled FILE: the pane, with its colours, once it stays the same for 0.15 s.
settled() {
  local before now i
  before=$(tmx capture-pane -e -p -t e2e)
  for ((i = 0; i < 100; i++)); do
    sleep 0.15
    now=$(tmx capture-pane -e -p -t e2e)
    [ "$now" = "$before" ] && break
    before=$now
  done
  printf '%s\n' "$now" >"$1"
}

# typed_session NAME COMMAND ANSWER...: types the answers into COMMAND with
# --record NAME.scenario, keeping the pane after k answers in NAME.k (the
# last answer ends the run, whose end shows END-0).
typed_session() {
  local name=$1 command=$2 k=0 i
  shift 2
  start_run "$name typed" "$command --record $work/$name.scenario"
  wait_for "?"
  settled "$work/$name.0"
  for answer in "$@"; do
    type_line "$answer"
    k=$((k + 1))
    for ((i = 0; i < 200; i++)); do
      [ "$(recorded "$work/$name.scenario")" -ge "$k" ] && break
      sleep 0.05
    done
    [ "$(recorded "$work/$name.scenario")" -eq "$k" ] || fail "$name: answer $k is not recorded"
    [ "$k" -lt "$#" ] && settled "$work/$name.$k"
  done
  wait_for "END-0"
  # Every answer as typed, under its question.
  diff <(tail -n +2 "$work/$name.scenario" | grep -v '^#') <(printf '%s\n' "$@") >&2 ||
    fail "$name: the recording does not hold the answers as typed"
}

# replays_every_answer NAME COMMAND COUNT: the scenario of the first k
# answers shows the pane NAME.k, for k from 0 to COUNT - 1.
replays_every_answer() {
  local name=$1 command=$2 count=$3 k i now
  for ((k = 0; k < count; k++)); do
    head -n $((1 + 2 * k)) "$work/$name.scenario" >"$work/$name.$k.scenario"
    start_run "$name replayed to answer $k" "$command --replay $work/$name.$k.scenario"
    for ((i = 0; i < 100; i++)); do
      now=$(tmx capture-pane -e -p -t e2e)
      [ "$now" = "$(cat "$work/$name.$k")" ] && break
      sleep 0.1
    done
    [ "$now" = "$(cat "$work/$name.$k")" ] ||
      fail "$name: the scenario of $k answers does not show the typed pane:
$(diff <(printf '%s\n' "$now") "$work/$name.$k" | cat -v)"
  done
}

# takes_over NAME COMMAND K ANSWER...: the scenario of the first K answers,
# then the rest typed, recorded beside the replay: the typed run's file.
takes_over() {
  local name=$1 command=$2 k=$3
  shift 3
  start_run "$name taken over after $k" \
    "$command --replay $work/$name.$k.scenario --record $work/$name.again.scenario"
  for ((i = 0; i < 100; i++)); do
    [ "$(tmx capture-pane -e -p -t e2e)" = "$(cat "$work/$name.$k")" ] && break
    sleep 0.1
  done
  for answer in "${@:$((k + 1))}"; do type_line "$answer"; done
  wait_for "END-0"
  cmp "$work/$name.scenario" "$work/$name.again.scenario" >&2 ||
    fail "$name: the replay taken over does not record the typed run's answers"
}

# break_run_key: Ctrl+C unless a report is up already, then the report's
# key once its short pause is over.
break_run_key() {
  pane | grep -qF "Hit any key to return to system" || tmx send-keys -t e2e C-c
  wait_for "Hit any key to return to system"
  sleep 0.6
  tmx send-keys -t e2e x
}

# plain_replay NAME COMMAND ANSWER...: the scenario in plain mode writes
# what plain mode writes for the answers typed on standard input.
plain_replay() {
  local name=$1 command=$2
  shift 2
  $command --replay "$work/$name.scenario" --plain </dev/null >"$work/$name.replayed.txt" ||
    fail "$name: the replay in plain mode ended with status $?"
  printf '%s\n' "$@" | $command --plain >"$work/$name.typed.txt" ||
    fail "$name: the typed run in plain mode ended with status $?"
  cmp "$work/$name.replayed.txt" "$work/$name.typed.txt" >&2 ||
    fail "$name: the replay in plain mode differs from the typed answers"
}

# The planner: the walk-through, a complex with its table and its graph, the
# end.
obilniny_answers=("${walk_through[@]}" 2 2 2 5 "" 1 "" 0 0)
# The planner's golden session: the walk-through, a complex, a restart, the
# walk-through with other machines, the same complex, the end.
second_walk=("${walk_through[@]}")
second_walk[16]=3
second_walk[17]=3
second_walk[21]=3
composition=(2 2 2 5 "" 0 0)
golden_answers=("${walk_through[@]}" "${composition[@]}" 1 "${second_walk[@]}" "${composition[@]}"
                0)
# plowcost: the built-in sets at two prices, the screen table and its
# graph, a refused price, the printer table into a file, the listing.
plowcost_answers=("" "" "" 1 600000 1 "" 1 1 abc 700000 2 0)

typed_session obilniny "$obilniny" "${obilniny_answers[@]}"
typed_session plowcost "$plowcost --printer $work/printed.txt" "${plowcost_answers[@]}"
replays_every_answer obilniny "$obilniny" "${#obilniny_answers[@]}"
replays_every_answer plowcost "$plowcost --printer $work/printed.txt" "${#plowcost_answers[@]}"
takes_over obilniny "$obilniny" 20 "${obilniny_answers[@]}"
takes_over plowcost "$plowcost --printer $work/printed.txt" 8 "${plowcost_answers[@]}"

plain_replay obilniny "$obilniny" "${obilniny_answers[@]}"
plain_replay plowcost "$plowcost --printer $work/printed.txt" "${plowcost_answers[@]}"

# TERM=dumb: plain mode in the terminal, which echoes each typed line in
# place of the answer plain mode would write: the golden session, recorded.
# Each answer is typed once its prompt shows, as the terminal echoes what is
# typed ahead at once.
start_run "TERM=dumb" "TERM=dumb $obilniny --record $work/golden.scenario 2> $work/err"
history() { tmx capture-pane -p -S - -E - -t e2e; }
k=0
for answer in "${golden_answers[@]}"; do
  k=$((k + 1))
  for ((i = 0; i < 200; i++)); do
    [ "$(history | grep -c '^?\( \|$\)' || true)" -ge "$k" ] && break
    sleep 0.05
  done
  type_line "$answer"
done
wait_for "END-0"
grep -qx "obilniny: TERM=dumb cannot show the screen; running in plain mode (lines of text, --plain)" \
  "$work/err" || fail "TERM=dumb: no line on why plain mode: $(cat "$work/err")"
# The golden lines, from the first on.
sed 's/ *$//' "$golden" >"$work/golden.txt"
history | sed 's/ *$//' | awk -v first="$(head -n 1 "$work/golden.txt")" '$0 == first { on = 1 } on' |
  head -n "$(wc -l <"$work/golden.txt")" >"$work/dumb.txt"
diff "$work/golden.txt" "$work/dumb.txt" >&2 || fail "TERM=dumb: the terminal does not show the golden lines"
# Its recording replayed in plain mode: the golden transcript.
$obilniny --replay "$work/golden.scenario" --plain </dev/null | cmp - "$golden" >&2 ||
  fail "the golden session replayed in plain mode is not the golden transcript"

# A run ended by Ctrl+C, by a fault report or by SIGHUP keeps every answer
# given until then.
given=("" "" "" 1 500000)
for ending in "Ctrl+C:1" "a fault:1" "SIGHUP:129"; do
  rm -f "$work/ended.scenario"
  command="$plowcost --printer /dev/full --record $work/ended.scenario"
  screens_of plowcost --printer out_of_paper@0
  start_run "recording ended by ${ending%:*}" "$command"
  plowcost_to_table_question 500000
  case $ending in
    Ctrl+C:*) tmx send-keys -t e2e -l 12 && break_run_key ;;
    "a fault:"*) type_line 2 && given_too=2 && break_run_key ;;
    SIGHUP:*) signal_program HUP "$command" || fail "no process to signal" ;;
  esac
  run_ended "${ending#*:}"
  expected=("${given[@]}")
  [ "${ending%:*}" = "a fault" ] && expected+=("$given_too")
  diff <(tail -n +2 "$work/ended.scenario" | grep -v '^#') <(printf '%s\n' "${expected[@]}") >&2 ||
    fail "$case_name: the recording does not keep the answers given"
done

echo "scenarios in the terminal: ok"
