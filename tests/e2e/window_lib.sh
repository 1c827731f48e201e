# SPDX-License-Identifier: MIT
# Typing into a program's window and comparing it with the screen model.
# Uses the caller's `window` (the window's id), `work` (the test's folder,
# with the model picture's path `$work/model.png`), `check` (the window
# check) and `answers` (an array of the lines typed so far).
source "$(dirname "${BASH_SOURCE[0]}")/screens_lib.sh"

# answer LINE...: types each line and Enter.
answer() {
  local line
  for line in "$@"; do
    if [ -n "$line" ]; then xdotool type --delay 5 "$line"; fi
    xdotool key Return
    answers+=("$line")
  done
}

# window_shows PROGRAM NAME SCREEN: until a screenshot of the window agrees
# with the model of PROGRAM for the answers typed so far, which must be the
# screen SCREEN (tests/fixtures/screens.txt), for up to 10 s; at once when
# the model is not that screen. The last check's words go to standard error
# when it never agrees.
window_shows() {
  local i status
  for ((i = 0; i < 40; i++)); do
    xwd -id "$window" -silent >"$work/$2.xwd"
    status=0
    "$check" "$1" "$3" "$work/$2.xwd" "$work/model.png" "${answers[@]}" >"$work/$2.txt" 2>&1 ||
      status=$?
    [ "$status" = 0 ] && return 0
    [ "$status" = 1 ] || break
    sleep 0.25
  done
  cat "$work/$2.txt" >&2
  return 1
}
