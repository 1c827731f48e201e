#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost on a terminal of 80 x 24, the size most terminals open
# at, beside the same run on 80 x 25: the same keys go to both, and at every
# step the large pane must show the screen the scripted run of those keys
# shows, and the small pane its rows 1 to 24, or rows 2 to 25 while the key
# guide (Ctrl+T) is on. Through the explanation screens,
# a price, the screen table, the graph, the guide on and off at a question
# and while an answer is typed, a resize of the small pane to 80 x 25 and
# back, and the end. Then a terminal too small for the screen, where one
# Ctrl+C ends the run.
#
#   terminal_24_rows.sh PLOWCOST
source "$(dirname "$0")/tmux_lib.sh"
program=$(program_command "$1")

# Both panes in one server: "large" of 80 x 25, "small" of 80 x 24.
for pane_name in large small; do
  tmx new-session -d -s "$pane_name" -x 80 -y $([ "$pane_name" = large ] && echo 25 || echo 24) \
    "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=/tmp sh -c '$program; echo END-\$?; sleep 600'"
done
tmx set-option -g status off >/dev/null

# Without LANG the panes' locale is C: drawn pixels show as ASCII.
screens_of plowcost --cells ascii

capture() { tmx capture-pane -p -t "$1"; }
both() { tmx send-keys -t large "$@"; tmx send-keys -t small "$@"; }
# answer TEXT: TEXT and Enter in both panes.
answer() {
  if [ -n "$1" ]; then type_both "$1"; fi
  press_both Enter
}
# type_both TEXT: TEXT without Enter in both panes.
type_both() {
  both -l -- "$1"
  typed+=("=$1")
}
# press_both KEY: the key, as send-keys names it, in both panes.
press_both() {
  both "$1"
  typed+=("$(key_word "$1")") || exit 1
}

# same_rows STEP FIRST SCREEN: until the large pane shows the screen SCREEN
# as the scripted run of the keys typed so far has it, and the small pane
# shows its rows FIRST to FIRST + 23.
same_rows() {
  local step=$1 first=$2 want
  want=$(expected "$3") || exit 1
  pane_shows large 25 "$want" "the screen $3 ($step) in 80 x 25"
  pane_shows small 24 "$(printf '%s\n' "$want" | sed -n "$first,$((first + 23))p")" \
    "rows $first to $((first + 23)) of the screen $3 ($step) in 80 x 24"
  echo "ok: $step"
}

same_rows "title" 1 plowcost.title
answer ""
same_rows "first explanation" 1 plowcost.first_explanation
press_both C-t
same_rows "key guide on at a pause" 2 key_guide
press_both C-t
same_rows "key guide off again" 1 plowcost.first_explanation
answer ""
same_rows "second explanation" 1 plowcost.second_explanation
answer ""
same_rows "data question" 1 plowcost.data_question
answer 1
same_rows "price question" 1 plowcost.c1_question
press_both C-t
type_both 5000
same_rows "typing with the key guide on" 2 key_guide
tmx resize-window -t small -x 80 -y 25
for ((i = 0; i < 100; i++)); do
  [ "$(capture small)" = "$(capture large)" ] && break
  sleep 0.05
done
[ "$(capture small)" = "$(capture large)" ] || fail "resized to 80 x 25, the panes differ"
echo "ok: resized to 80 x 25"
tmx resize-window -t small -x 80 -y 24
same_rows "resized back to 80 x 24" 2 key_guide
press_both C-t
same_rows "key guide off while typing" 1 plowcost.c1_question
answer 00
same_rows "table question" 1 plowcost.table_question
answer 1
same_rows "table" 1 plowcost.table
answer ""
same_rows "break-even block" 1 plowcost.graph_question
answer 1
same_rows "graph" 1 plowcost.graph
press_both C-t
same_rows "key guide on the graph" 2 key_guide
press_both C-t
same_rows "key guide off the graph" 1 plowcost.graph
answer 0
for pane_name in large small; do
  for ((i = 0; i < 100; i++)); do
    capture "$pane_name" | grep -qxE 'END-0' && break
    sleep 0.05
  done
  capture "$pane_name" | grep -qxE 'END-0' || fail "the run in the $pane_name pane did not end with 0"
done
echo "ok: the end"

# Too small: the request to enlarge, and one Ctrl+C ends the run.
tmx kill-session -t small
tmx new-session -d -s small -x 60 -y 20 \
  "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=/tmp sh -c '$program; echo END-\$?; sleep 600'"
expect_size_request 60 20 small
tmx send-keys -t small C-c
for ((i = 0; i < 100; i++)); do
  capture small | grep -qxE 'END-[0-9]+' && break
  sleep 0.05
done
capture small | grep -qxE 'END-1' || fail "one Ctrl+C did not end the run with 1: $(capture small)"
echo "ok: one Ctrl+C on a terminal too small"
echo "80 x 24: ok"
