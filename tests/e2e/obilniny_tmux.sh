#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real obilniny in a real terminal: a table row at its columns, and the
# terminal as it was found after a normal end and after SIGTERM.
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/walkthrough_answers.sh"
program=$(program_command "$1")

start_shell 90 30
tmx send-keys -t e2e "stty -a > /tmp/e2e-$$-before; $program; stty -a > /tmp/e2e-$$-after; echo DONE-\$?" Enter
wait_for "Z O S T A V O V A N I E"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
for answer in "${walk_through[@]}"; do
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
expect_terminal_restored "/tmp/e2e-$$-before" "/tmp/e2e-$$-after" "after the end"

# A run ended by SIGTERM at a question restores the terminal as well.
expect_restored_after_sigterm "$program" "Z O S T A V O V A N I E" "/tmp/e2e-$$-before" "/tmp/e2e-$$-after"
rm -f /tmp/e2e-$$-before /tmp/e2e-$$-after
echo "obilniny in tmux: ok"
