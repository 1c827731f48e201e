#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost on a terminal of 80 x 24, the size most terminals open
# at, beside the same run on 80 x 25: the same keys go to both, and at every
# step the small pane must show rows 1 to 24 of the large one, or rows 2 to
# 25 while the key guide (Ctrl+T) is on. Through the explanation screens,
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

capture() { tmx capture-pane -p -t "$1"; }
both() { tmx send-keys -t large "$@"; tmx send-keys -t small "$@"; }
# answer TEXT: TEXT and Enter in both panes.
answer() {
  if [ -n "$1" ]; then both -l -- "$1"; fi
  both Enter
}
# rows_of PANE FIRST LAST: the pane's rows FIRST to LAST, trailing blanks
# dropped as capture-pane drops them.
rows_of() { capture "$1" | sed -n "$2,$3p" | sed 's/ *$//'; }

# same_rows STEP FIRST: until the small pane shows the large one's rows
# FIRST to FIRST + 23, with TEXT showing in both.
same_rows() {
  local step=$1 first=$2 text=$3 i want got
  for ((i = 0; i < 100; i++)); do
    want=$(rows_of large "$first" $((first + 23)))
    got=$(rows_of small 1 24)
    if [ "$want" = "$got" ] && grep -qF -- "$text" <<<"$got"; then
      echo "ok: $step"
      return 0
    fi
    sleep 0.05
  done
  echo "FAIL: $step: the 80 x 24 pane does not show rows $first to $((first + 23)) of the 80 x 25 one" >&2
  diff <(echo "$want") <(echo "$got") >&2 || true
  exit 1
}

guide="Enter=hotovo Esc=zmaz riadok"

same_rows "title" 1 "S T A N O V E N I E   H R A N I C"
answer ""
same_rows "first explanation" 1 "Ak vyjadrime priebeh"
both C-t
same_rows "key guide on at a pause" 2 "$guide"
both C-t
same_rows "key guide off again" 1 "Ak vyjadrime priebeh"
answer ""
same_rows "second explanation" 1 "Program ale umoznuje"
answer ""
same_rows "data question" 1 "AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0"
answer 1
same_rows "price question" 1 "ZADAJ NADOBUDACIU CENU MP C1="
both C-t
both -l 5000
same_rows "typing with the key guide on" 2 "? 5000"
tmx resize-window -t small -x 80 -y 25
for ((i = 0; i < 100; i++)); do
  [ "$(capture small)" = "$(capture large)" ] && break
  sleep 0.05
done
[ "$(capture small)" = "$(capture large)" ] || fail "resized to 80 x 25, the panes differ"
echo "ok: resized to 80 x 25"
tmx resize-window -t small -x 80 -y 24
same_rows "resized back to 80 x 24" 2 "? 5000"
both C-t
same_rows "key guide off while typing" 1 "? 5000"
answer 00
same_rows "table question" 1 "AK CHCES TABULKU NA OBRAZOVKU ZADAJ 1"
answer 1
same_rows "table" 1 "stlac -ENTER-"
answer ""
same_rows "break-even block" 1 "AK CHCES GRAFICKY VYSTUP, ZADAJ 1"
answer 1
same_rows "graph" 1 "SURADNICE PRIESECNIKA:"
both C-t
same_rows "key guide on the graph" 2 "$guide"
both C-t
same_rows "key guide off the graph" 1 "SURADNICE PRIESECNIKA:"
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
for ((i = 0; i < 100; i++)); do
  capture small | grep -qF "at least 80 x 24;" && break
  sleep 0.05
done
capture small | grep -qF "at least 80 x 24;" || fail "no request to enlarge: $(capture small)"
tmx send-keys -t small C-c
for ((i = 0; i < 100; i++)); do
  capture small | grep -qxE 'END-[0-9]+' && break
  sleep 0.05
done
capture small | grep -qxE 'END-1' || fail "one Ctrl+C did not end the run with 1: $(capture small)"
echo "ok: one Ctrl+C on a terminal too small"
echo "80 x 24: ok"
