#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost in a real sixel terminal (Debian's xterm as a VT340)
# under a virtual X server: its graph screen is the canvas, scaled to the
# terminal's cells, as the screen model of the same answers has it; after a
# key typed at the graph's question as well; and once the graph is cleared
# no pixel of it is left.
#
#   sixel_xterm.sh PLOWCOST SIXEL_SCREENSHOT_CHECK
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
binary=$1
check=$2
xvfb_test "the screenshots and the logs" 1024x768x24 xterm_pid

# The terminal's cell in pixels as its pseudo-terminal has it, then the
# program.
cat >"$work/run.sh" <<SCRIPT
python3 -c 'import fcntl, struct, termios
rows, cols, x, y = struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8)))
print(x // cols, y // rows)' >"$work/cell"
"$binary" --terminal 2>"$work/program.log"
echo "\$?" >"$work/status"
SCRIPT
LANG=C.UTF-8 xterm -ti vt340 -fa 'DejaVu Sans Mono' -fs 11 -geometry 80x25 \
  -xrm 'XTerm*cursorBlink: false' -e sh "$work/run.sh" >"$work/xterm.log" 2>&1 &
xterm_pid=$!
# Up to 30 s: xterm loads its font first, which a loaded machine makes slow.
window=""
for ((i = 0; i < 300; i++)); do
  window=$(xdotool search --pid "$xterm_pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && [ -s "$work/cell" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no xterm window appeared: $(cat "$work/xterm.log")"
[ -s "$work/cell" ] || fail "the terminal's cell size was not read"
read -r cell_w cell_h <"$work/cell"
[ "$cell_w" -gt 8 ] && [ "$cell_h" -gt 14 ] || fail "cells of ${cell_w}x$cell_h: not larger than the canvas's"
xdotool windowfocus --sync "$window" 2>/dev/null || true

typed=()
# answer LINE...: types each line and Enter.
answer() {
  local line
  for line in "$@"; do
    if [ -n "$line" ]; then xdotool type --delay 5 "$line"; fi
    xdotool key Return
    typed+=("$line")
    sleep 0.2
  done
}
# shows NAME SCREEN MODE: until a screenshot agrees with the model of the
# keys typed so far (see sixel_screenshot_check), which must be the screen
# SCREEN (tests/fixtures/screens.txt), for up to 20 s: a loaded machine
# draws late. At once a failure when the model is not that screen.
shows() {
  local i status
  for ((i = 0; i < 80; i++)); do
    xwd -id "$window" -silent >"$work/$1.xwd"
    status=0
    "$check" plowcost "$2" "$work/$1.xwd" "$cell_w" "$cell_h" "$3" "${typed[@]}" \
      >"$work/$1.txt" 2>&1 || status=$?
    if [ "$status" = 0 ]; then
      echo "ok: $1: $(cat "$work/$1.txt")"
      return 0
    fi
    [ "$status" = 1 ] || break
    sleep 0.25
  done
  fail "$1: $(cat "$work/$1.txt")"
}

answer "" "" "" 1 500000 1 ""
answer 1
shows graph plowcost.graph image
xdotool type --delay 5 "7"
typed+=("+7")
shows "graph with a key typed" plowcost.graph image
xdotool key BackSpace
typed+=($'+\b')
answer 1
shows "price question after the graph" plowcost.c1_question no-image
[ ! -s "$work/program.log" ] || fail "the program wrote: $(cat "$work/program.log")"
echo "plowcost in a sixel xterm: ok"
