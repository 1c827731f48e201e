#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every way a run of the real plowcost can end, or be disturbed, in a real
# terminal: a fault report and Ctrl+C, signals sent to the process, a stop and a
# continue with and without job control, the terminal resized under an
# answer, standard input that is no terminal, no controlling terminal at
# all and a dumb terminal (plain mode), no TERM, a standard output that
# takes nothing. Each
# case expects the exit status written down for that ending (host/host.h,
# README) and the terminal as it was found: the same stty -g modes, off the
# alternate screen, the cursor shown, the keypad numeric, the colours reset.
#
#   run_endings.sh PLOWCOST
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1")
run_dir=$(mktemp -d)
helpers=()
trap 'cleanup; [ ${#helpers[@]} = 0 ] || kill "${helpers[@]}" 2>/dev/null; rm -rf "$run_dir"' EXIT

# Signals sent to the process at a question: the status of death by that
# signal.
for entry in TERM:143 HUP:129 INT:130 QUIT:131 SEGV:139 ABRT:134 USR1:138 ALRM:142 PIPE:141; do
  sig=${entry%%:*}
  start_run "SIG$sig at a question" "$program"
  screens_of plowcost
  expect_screen plowcost.title
  signal_program "$sig" "$program" || fail "no process to signal"
  run_ended "${entry#*:}"
done

# A fault report and Ctrl+C end the run with 1 once their key is pressed;
# the last screen, the report with it, stays in the terminal, as after a
# normal end, so that the user still sees why the run ended.
start_run "a fault report" "$program --printer /dev/full"
screens_of plowcost --printer out_of_paper@0
plowcost_to_table_question 500000
type_line 2
expect_screen report.out_of_paper
dismiss_report
run_ended 1
expect_last_screen report.out_of_paper

start_run "Ctrl+C at a question" "$program"
screens_of plowcost
plowcost_to_table_question 500000
type_text 12
expect_screen plowcost.table_question
press C-c
expect_screen report.break
dismiss_report
run_ended 1
expect_last_screen report.break

# A stop gives the terminal back until the program is continued; then it is
# on its screen again, where the run goes on to its end. SIGTTIN and SIGTTOU
# stop it as SIGTSTP does.
for sig in TSTP TTIN TTOU; do
  start_run "SIG$sig, then SIGCONT" "$program"
  screens_of plowcost
  expect_screen plowcost.title
  signal_program "$sig" "$program" || fail "no process to stop"
  for ((i = 0; i < 100; i++)); do
    [ "$(pane_flag alternate_on)" = 0 ] && break
    sleep 0.05
  done
  [ "$(pane_flag alternate_on)" = 0 ] || fail "$case_name: still on the alternate screen when stopped"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "$case_name: cursor hidden when stopped"
  [ "$(pane_flag keypad_flag)" = 0 ] || fail "$case_name: keypad in application mode when stopped"
  [ "$(modes_now)" = "$(cat "$run_dir/before")" ] || fail "$case_name: modes not restored when stopped"
  ! bracketed_paste_on || fail "$case_name: bracketed paste on when stopped"
  signal_program CONT "$program" || fail "no process to continue"
  expect_screen plowcost.title
  [ "$(pane_flag alternate_on)" = 1 ] || fail "$case_name: not back on the alternate screen"
  [ "$(pane_flag keypad_flag)" = 1 ] || fail "$case_name: keypad not back in application mode"
  plowcost_to_end
  run_ended 0
done

# A stop while the printer takes nothing (a FIFO that is full and that
# nobody reads): the run stops at once, and is back in its own mode as soon
# as it is continued, though the printer still waits; the keys typed while
# it was stopped, which the terminal echoed in its own mode, are no answer.
# Once the FIFO is read, the table is printed and the next question waits
# with nothing typed.
stalled_fifo "$run_dir/stalled"
helpers+=("$fifo_holder")
start_run "SIGTSTP while the printer takes nothing" "$program --printer $run_dir/stalled"
screens_of plowcost
plowcost_to_table_question 500000
type_line 2
sleep 0.5
signal_program TSTP "$program --printer $run_dir/stalled" || fail "no process to stop"
for ((i = 0; i < 20; i++)); do
  [ "$(pane_flag alternate_on)" = 0 ] && break
  sleep 0.05
done
[ "$(pane_flag alternate_on)" = 0 ] || fail "$case_name: not stopped within 1 s"
[ "$(modes_now)" = "$(cat "$run_dir/before")" ] || fail "$case_name: modes not restored when stopped"
# Typed while stopped, and so not among the keys of the expected screens.
tmx send-keys -t e2e -l 1
tmx send-keys -t e2e Enter
signal_program CONT "$program --printer $run_dir/stalled" || fail "no process to continue"
sleep 0.3
[ "$(modes_now)" != "$(cat "$run_dir/before")" ] ||
  fail "$case_name: in the terminal's own mode while the printer waits"
cat "$run_dir/stalled" > /dev/null &
helpers+=($!)
expect_screen plowcost.change_question
type_line 0
run_ended 0
kill "${helpers[@]}" 2>/dev/null || true
helpers=()

# Without job control the kernel discards the stop: the program stays on its
# screen in its own mode, and the answers still work.
start_run "SIGTSTP without job control" "$program" no-job-control
screens_of plowcost
expect_screen plowcost.title
raw=$(modes_now)
signal_program TSTP "$program" || fail "no process to stop"
sleep 0.5
[ "$(pane_flag alternate_on)" = 1 ] || fail "$case_name: left its screen"
[ "$(modes_now)" = "$raw" ] || fail "$case_name: not in raw mode after the stop"
plowcost_to_end
run_ended 0

# Resized to 20 x 5 and back in the middle of an answer: the request to
# enlarge the terminal, then the screen with the line as far as typed.
start_run "resized to 20 x 5 and back mid-answer" "$program"
screens_of plowcost
plowcost_to_c1_question
type_text 5000
expect_screen plowcost.c1_question
tmx resize-window -t e2e -x 20 -y 5
expect_size_request 20 5
tmx resize-window -t e2e -x 90 -y 30
expect_screen plowcost.c1_question
type_line 00
expect_screen plowcost.table_question
plowcost_table_to_end
run_ended 0
expect_last_screen plowcost.listing

# A hundred resizes in a row, too small and large enough by turns.
start_run "100 resizes in a row" "$program"
screens_of plowcost
expect_screen plowcost.title
for ((i = 0; i < 50; i++)); do
  tmx resize-window -t e2e -x 20 -y 5
  tmx resize-window -t e2e -x $((85 + i % 10)) -y $((26 + i % 5))
done
tmx resize-window -t e2e -x 90 -y 30
expect_screen plowcost.title
plowcost_to_end
run_ended 0

# Standard input that is no terminal: the program reads the keyboard from
# its controlling terminal all the same.
start_run "standard input not a terminal" "$program < /dev/null"
screens_of plowcost
plowcost_to_end
run_ended 0

# No TERM at all: the terminal is taken to be the usual kind.
start_run "TERM unset" "env -u TERM $program"
screens_of plowcost
plowcost_to_end
run_ended 0

# Where nothing shows the screen, plain mode, said in a line before the
# terminal is touched: without a controlling terminal the title is written
# as lines, and standard input ends at its pause (1); on a dumb terminal
# the title's lines and its prompt stand in the terminal until an answer.
start_run "no controlling terminal" \
  "setsid -w $program < /dev/null > $run_dir/out 2> $run_dir/err"
run_ended 1
grep -q "no terminal to show the screen in (cannot open /dev/tty: .*); running in plain mode" \
  "$run_dir/err" || fail "$case_name: no message: $(cat "$run_dir/err")"
grep -q "the standard input ended before the end of the run" "$run_dir/err" ||
  fail "$case_name: the end of the input is not said: $(cat "$run_dir/err")"
grep -qx "   S T A N O V E N I E   H R A N I C" "$run_dir/out" ||
  fail "$case_name: the title is not written: $(cat "$run_dir/out")"

start_run "TERM=dumb" "TERM=dumb $program 2> $run_dir/err"
wait_for "stlac -ENTER-"
grep -q "TERM=dumb cannot show the screen" "$run_dir/err" ||
  fail "$case_name: no message: $(cat "$run_dir/err")"
tmx send-keys -t e2e C-d
run_ended 1

# The last screen written to a standard output that takes nothing.
start_run "standard output full" "$program > /dev/full 2> $run_dir/err"
screens_of plowcost
plowcost_to_end
run_ended 1
grep -q "could not be written" "$run_dir/err" || fail "$case_name: no message: $(cat "$run_dir/err")"

# The last screen written to a pipe whose reader has gone, and past the
# file size limit (512 bytes; the screen is longer): said in one line and
# ended with 1, not killed by SIGPIPE or SIGXFSZ.
start_run "standard output a closed pipe" \
  "{ $program 2> $run_dir/err; echo \$? > $run_dir/status; } | true"
screens_of plowcost
plowcost_to_end
run_ended 0
[ "$(cat "$run_dir/status")" = 1 ] || fail "$case_name: status $(cat "$run_dir/status")"
grep -q "could not be written.*Broken pipe" "$run_dir/err" ||
  fail "$case_name: no message: $(cat "$run_dir/err")"

start_run "standard output past the file size limit" \
  "(ulimit -f 1; $program > $run_dir/out 2> $run_dir/err)"
screens_of plowcost
plowcost_to_end
run_ended 1
grep -q "could not be written.*File too large" "$run_dir/err" ||
  fail "$case_name: no message: $(cat "$run_dir/err")"

echo "run endings: ok"
