#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost answered from the keypad in tmux, which sends the
# keypad's keys as such only in application keypad mode (its Enter is
# otherwise a line feed, which the editor ignores): the pauses, the data
# question, the price, the table question and the rest of the run, with
# point, signs and operators typed and emptied again at a question. Then the
# terminal as it was found, its keypad numeric again.
#
#   keypad_tmux.sh PLOWCOST
source "$(dirname "$0")/tmux_lib.sh"
program=$(program_command "$1")
run_dir=$(mktemp -d)
trap 'cleanup; rm -rf "$run_dir"' EXIT

# keypad KEYS...: the keypad's keys, then its Enter.
keypad() {
  tmx send-keys -t e2e "$@" KPEnter
  sleep 0.05
}

start_run "answered from the keypad" "$program"
wait_for "S T A N O V E N I E   H R A N I C"
[ "$(pane_flag keypad_flag)" = 1 ] || fail "the keypad is not in application mode"
keypad
wait_for "Ak vyjadrime priebeh"
keypad
wait_for "Program ale umoznuje"
keypad
wait_for "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0"
tmx send-keys -t e2e KP- KP+ KP. KP* KP/ KP7 KP8 KP9 KP4 KP6 KP2 KP3
wait_for "? -+.*/7894623"
# Esc empties the line; a sequence right after it would be Alt with a key.
tmx send-keys -t e2e Escape
sleep 0.2
keypad KP1
wait_for "ZADAJ NADOBUDACIU CENU MP C1="
keypad KP5 KP0 KP0 KP0 KP0 KP0
wait_for "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1"
keypad KP1
wait_for "stlac -ENTER-"
keypad
wait_for "AK CHCES GRAFICKY VYSTUP, ZADAJ 1"
# The table that the keypad's price made.
pane | grep -qxF "SURADNICA VYKONNOSTI                 X= 206.9281 [ha]" ||
  fail "no break-even point of C1 = 500000"
keypad KP2
wait_for "AK CHCES MENIT C1 ZADAJ 1,INAK 0"
keypad KP0
run_ended 0
echo "keypad in tmux: ok"
