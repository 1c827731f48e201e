#!/usr/bin/env bash
# The real obilniny in a real terminal: a table row at its columns, and the
# terminal as it was found after a normal end and after SIGTERM.
source "$(dirname "$0")/tmux_lib.sh"
program=$(program_command "$1")

start_shell 90 30
tmx send-keys -t e2e "stty -a > /tmp/e2e-$$-before; $program; stty -a > /tmp/e2e-$$-after; echo DONE-\$?" Enter
wait_for "Z O S T A V O V A N I E"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
type_line ""
# The walk-through, answered plainly: pages A to D, steps 2 to 5.
for answer in "" "" "" "" 1000 10 0.8 Y "" 125 10 0.7 Y "" "" 1 1 "" "" 2 1 "" 2 ""; do
  type_line "$answer"
done
wait_for "AK VOLIS OK E 512 ZADAJ 1"
type_line 1
wait_for "AK VOLIS PRAGU S5T-2 ZADAJ 1"
type_line 1
wait_for "AK VOLIS LIS K 453 ZADAJ 1"
type_line 1
wait_for "ZADAJ DOPRAVNU VZDIALENOST"
type_line 5
wait_for "STLAC -ENTER-"
type_line ""
wait_for "AK CHCES GRAFICKY VYSTUP"
row=$(pane | grep -E '^ 1 ' | tail -n 1)
expected=" 1        2        1       544.9756   895.5311"
[ "$row" = "$expected" ] || fail "first table row is '$row'"
row15=$(pane | grep -E '^ 15 ' | tail -n 1)
[[ "$row15" == " 15       11       14      471.28"* ]] || fail "last table row is '$row15'"
type_line 2
wait_for "AK CHCES ZMENIT ZLOZENIE"
type_line 0
wait_for "AK CHCES PROGRAM OD ZACIATKU"
type_line 0
wait_for "DONE-0"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen after the end"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden after the end"
cmp -s "/tmp/e2e-$$-before" "/tmp/e2e-$$-after" || fail "terminal modes changed: $(diff /tmp/e2e-$$-before /tmp/e2e-$$-after)"

# A run ended by SIGTERM at a question restores the terminal as well.
tmx send-keys -t e2e "clear; $program; stty -a > /tmp/e2e-$$-after; echo TERM-DONE" Enter
wait_for "Z O S T A V O V A N I E"
signal_program TERM "$program" || fail "no process to signal"
wait_for "TERM-DONE"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen after SIGTERM"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden after SIGTERM"
cmp -s "/tmp/e2e-$$-before" "/tmp/e2e-$$-after" || fail "terminal modes changed after SIGTERM"
rm -f /tmp/e2e-$$-before /tmp/e2e-$$-after
echo "obilniny in tmux: ok"
