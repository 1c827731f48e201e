# SPDX-License-Identifier: MIT
# Typing into a program's window and comparing it with the screen model.
# Uses the caller's `window` (the window's id), `work` (the test's folder,
# with the model picture's path `$work/model.png`), `check` (the window
# check) and `answers` (an array of the lines typed so far).

# answer LINE...: types each line and Enter.
answer() {
  local line
  for line in "$@"; do
    if [ -n "$line" ]; then xdotool type --delay 5 "$line"; fi
    xdotool key Return
    answers+=("$line")
  done
}

# window_shows PROGRAM NAME: until a screenshot of the window agrees with
# the model of PROGRAM for the answers typed so far, for up to 10 s; the
# last check's words go to standard error when it never does.
window_shows() {
  local i
  for ((i = 0; i < 40; i++)); do
    xwd -id "$window" -silent >"$work/$2.xwd"
    if "$check" "$1" "$work/$2.xwd" "$work/model.png" "${answers[@]}" >"$work/$2.txt" 2>&1; then
      return 0
    fi
    sleep 0.25
  done
  cat "$work/$2.txt" >&2
  return 1
}
