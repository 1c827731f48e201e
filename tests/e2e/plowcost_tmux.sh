#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost in a real terminal: the built-in sets, a screen table
# with its rows at their columns and the break-even block, a change of C1
# and a second table, the value listing, and the terminal as it was found.
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/plowcost_steps.sh"
program=$(program_command "$1")
before=$(mktemp) after=$(mktemp)
trap 'cleanup; rm -f "$before" "$after"' EXIT

# pane_block FIRST N: N pane lines from the first one equal to FIRST.
pane_block() {
  pane | awk -v first="$1" -v n="$2" '!found && $0 == first { found = 1 } found && n-- > 0'
}
# expect_block NAME FIRST: the pane from FIRST on is the here-document.
expect_block() {
  local want got
  want=$(cat)
  got=$(pane_block "$2" "$(printf '%s\n' "$want" | wc -l)")
  [ "$got" = "$want" ] || fail "$1: got
$got"
}

# The built-in sets with C1 = 500000, up to the pause of a screen table.
start_to_first_table() {
  plowcost_to_table_question 500000
  type_line 1
  wait_for "stlac -ENTER-"
}

start_shell 90 30
tmx send-keys -t e2e "stty -a > $before; $program; stty -a > $after; echo DONE-\$?" Enter
wait_for "S T A N O V E N I E   H R A N I C"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
start_to_first_table
[ "$(pane | head -n 1)" = "TABULKA NAKLADOV PRI C1=    500000 [Sk]" ] || fail "no table title in row 1"
type_line ""
wait_for "AK CHCES GRAFICKY VYSTUP, ZADAJ 1"
expect_block "first table" " 10          6689.487     7145.75      4136.549     4716.185" <<'ROWS'
 10          6689.487     7145.75      4136.549     4716.185
 60          1114.915     1571.178     689.4248     1269.061
 110         608.1353     1064.398     376.0499     955.6862
 160         418.093      874.3561     258.5343     838.1707
 210         318.547      774.8102     196.9785     776.6149
 260         257.288      713.5511     159.098      738.7344
 310         215.7899     672.0531     133.4371     713.0734
 360         185.8191     642.0823     114.9041     694.5405

************************************************************
SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV

SURADNICA VYKONNOSTI                 X= 206.9281 [ha]
SURADNICA NAKLADOV                   Y1= 779.539 [Sk/ha]
SURADNICA NAKLADOV                   Y2= 779.539 [Sk/ha]

AK CHCES GRAFICKY VYSTUP, ZADAJ 1
?
ROWS
type_line 2
wait_for "AK CHCES MENIT C1 ZADAJ 1,INAK 0"
# Any answer but 0 asks for C1 below, the table still on the screen.
type_line 7
wait_for "ZADAJ NADOBUDACIU CENU MP C1="
expect_block "change after the screen table" " 360         185.8191     642.0823     114.9041     694.5405" <<'ROWS'
 360         185.8191     642.0823     114.9041     694.5405

************************************************************
SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV

SURADNICA VYKONNOSTI                 X= 206.9281 [ha]
SURADNICA NAKLADOV                   Y1= 779.539 [Sk/ha]
SURADNICA NAKLADOV                   Y2= 779.539 [Sk/ha]

AK CHCES GRAFICKY VYSTUP, ZADAJ 1
? 2

AK CHCES MENIT C1 ZADAJ 1,INAK 0
? 7
ZADAJ NADOBUDACIU CENU MP C1=
?
ROWS
type_line 950000
wait_for "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1"
type_line 1
wait_for "TABULKA NAKLADOV PRI C1=    950000 [Sk]"
wait_for "stlac -ENTER-"
[ "$(pane | head -n 1)" = "TABULKA NAKLADOV PRI C1=    950000 [Sk]" ] || fail "no second table title"
type_line ""
wait_for "AK CHCES GRAFICKY VYSTUP, ZADAJ 1"
expect_block "second table" " 360         254.5691     710.8323     114.9041     694.5405" <<'ROWS'
 360         254.5691     710.8323     114.9041     694.5405

************************************************************
SURADNICE ROVNOSTI VYKONNOSTI A NAKLADOV

SURADNICA VYKONNOSTI                 X= 407.539 [ha]
SURADNICA NAKLADOV                   Y1= 681.137 [Sk/ha]
SURADNICA NAKLADOV                   Y2= 681.137 [Sk/ha]
ROWS
type_line 2
wait_for "AK CHCES MENIT C1 ZADAJ 1,INAK 0"
# 0 prints the listing and ends the run at once; the display goes back to
# the terminal's own screen, where the last screen, the listing, stays.
type_line 0
wait_for "DONE-0"
expect_terminal_restored "$before" "$after" "after the end"

expect_block "value listing" "AK CHCES MENIT C1 ZADAJ 1,INAK 0" <<'ROWS'
AK CHCES MENIT C1 ZADAJ 1,INAK 0
? 0

VYPIS ZADANYCH HODNOT

A1= 12.5   U1= 17  K1= 1   G1= 25
A2= 10     U2= 17  K2= 1   G2= 100
A3= 12.5   U3= 17  K3= 1   G3= 25
A4= 10     U4= 17  K4= 1   G4= 100
C2= 202025    C3= 424553     C4= 92385
Z1= 45        O1= 93         P1= 311
Z2= 40        O2= 87         P2= 291
W1= .95       W2= .44
ROWS
echo "plowcost in tmux: ok"
