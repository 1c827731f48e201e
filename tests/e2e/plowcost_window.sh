#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plowcost in a window under a virtual X server with a window
# manager, as a desktop has it. The window's title names the program and
# what it is. F11 and Alt+Enter switch full screen on and off, and Alt+Enter
# is no Enter for the program. The window keeps to its minimum size. Small
# and letterboxed, the cost graph shows every line of its frame and the
# lines that cross at the break-even point. After the value listing ends
# the run, the window stays on it with a title that says so, until a key
# closes it; the exit status is 0.
#
#   plowcost_window.sh PLOWCOST WINDOW_SCREENSHOT_CHECK
set -euo pipefail
binary=$1
check=$2
here=$(dirname "$0")
source "$here/xvfb_lib.sh"
source "$here/window_lib.sh"

screen_size=1024x768
xvfb_test "the screenshots, the model's PNG and the logs" ${screen_size}x24 program_pid wm_pid
# A window manager of no keys of its own: full screen is its to grant.
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"></openbox_config>
XML
openbox --config-file "$work/rc.xml" --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < 100; i++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

"$binary" >"$work/program.out" 2>"$work/program.log" &
program_pid=$!
windows() { xdotool search --onlyvisible --name '^plowcost' 2>/dev/null || true; }
await_window
[ -n "$window" ] || fail "no window appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "$(screen_text plowcost.window_title)" ] || fail "the window's title is '$title'"
xdotool windowfocus --sync "$window"

size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# has_size WxH: until the window has that size.
has_size() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(size)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

answers=()
shows() { window_shows plowcost "$1" "$2"; }

shows title plowcost.title || fail "the window does not show the title screen"
opened=$(size)
xdotool key F11
has_size "$screen_size" || fail "F11 did not make the window cover the screen: $(size)"
shows full_screen plowcost.title || fail "full screen does not show the title screen"
xdotool key F11
has_size "$opened" || fail "F11 again did not give the window its size back: $(size)"
# The title waits at its Enter pause: an Enter taken would show the next page.
xdotool key alt+Return
has_size "$screen_size" || fail "Alt+Enter did not make the window cover the screen: $(size)"
sleep 0.3
shows alt_enter plowcost.title || fail "Alt+Enter was taken as Enter"
xdotool key alt+Return
has_size "$opened" || fail "Alt+Enter again did not give the window its size back: $(size)"

xdotool windowsize "$window" 200 150
has_size 320x240 || fail "the window went below its minimum size: $(size)"

# The built-in sets, C1 = 500000, the screen table and the graph, in a small
# letterboxed window whose cells fall between its pixels.
xdotool windowsize "$window" 430 310
has_size 430x310 || fail "the window did not take 430 x 310: $(size)"
answer "" "" "" 1 500000 1 "" 1
shows small_graph plowcost.graph || fail "the small window does not show every line of the graph"

# No new C1: the value listing, and the end of the run.
xdotool windowsize "$window" 800 600
has_size 800x600 || fail "the window did not take 800 x 600: $(size)"
answer 0
held="$(screen_text plowcost.window_title) - $(screen_text window.held_title)"
for ((i = 0; i < 50; i++)); do
  [ "$(xdotool getwindowname "$window")" = "$held" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowname "$window")" = "$held" ] ||
  fail "the window's title at the end is '$(xdotool getwindowname "$window")'"
shows listing plowcost.listing || fail "the window does not show the value listing at the end"
kill -0 "$program_pid" 2>/dev/null || fail "the program did not wait at its last screen"

xdotool key space
await_end "$program_pid"
[ -n "$status" ] || fail "a key did not close the window at the end"
program_pid=""
[ "$status" = 0 ] || fail "the run ended with status $status"
echo "plowcost in a window: ok"
