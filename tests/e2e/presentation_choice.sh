#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --terminal and --window on a machine that has both a terminal and a
# desktop (a virtual X server): --terminal runs full-screen in the terminal
# and opens no window; --window opens the window and leaves the terminal
# alone.
#
#   presentation_choice.sh OBILNINY
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/xvfb_lib.sh"
here=$(dirname "$0")
binary=$1
work=$(mktemp -d)
xvfb_pid=""
stop() {
  cleanup
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap stop EXIT

start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"
display=$xvfb_display
windows() { DISPLAY=$display xdotool search --name '^obilniny' 2>/dev/null || true; }

start_shell 90 30

screens_of obilniny
tmx send-keys -t e2e "DISPLAY=$display $binary --terminal; echo DONE-\$?" Enter
expect_screen obilniny.title
[ "$(pane_flag alternate_on)" = 1 ] || fail "--terminal is not on the terminal's alternate screen"
[ -z "$(windows)" ] || fail "--terminal opened a window"
break_run

tmx send-keys -t e2e "clear; DISPLAY=$display $binary --window; echo DONE-\$?" Enter
await_window
[ -n "$window" ] || fail "--window opened no window"
[ "$(pane_flag alternate_on)" = 0 ] || fail "--window took the terminal too"
if pane | grep -qF -- "$(screen_text obilniny.title)"; then
  fail "--window showed the title in the terminal"
fi
DISPLAY=$display python3 "$here/close_window.py" "$window"
wait_for "DONE-0"
echo "presentation choice: ok"
