#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The key inspection tool in a real terminal: the bytes and the keys of a
# character, an arrow, a lone Esc and the keypad's 5 and Enter, Ctrl+C twice to end, and the terminal
# as it was found, after that end and after SIGTERM.
source "$(dirname "$0")/tmux_lib.sh"
program=$(program_command "$1")
before=$(mktemp) after=$(mktemp)
trap 'cleanup; rm -f "$before" "$after"' EXIT

# shows_line REGEX: until a pane line matches REGEX.
shows_line() {
  local i
  for ((i = 0; i < 200; i++)); do
    if pane | grep -qE -- "$1"; then return 0; fi
    sleep 0.05
  done
  fail "no line matches: $1"
}

start_shell 100 30
tmx send-keys -t e2e "stty -a > $before; $program; stty -a > $after; echo DONE-\$?" Enter
wait_for "Ctrl+C twice ends"
tmx send-keys -t e2e -l a
shows_line "^61 +a +-> character 'a'$"
tmx send-keys -t e2e Left
shows_line "^1b 5b 44 +\^\[\[D +-> left$"
tmx send-keys -t e2e Escape
shows_line "^1b +\^\[ +-> escape$"
# The keypad in application mode, as the programs have it.
[ "$(pane_flag keypad_flag)" = 1 ] || fail "the keypad is not in application mode"
tmx send-keys -t e2e KP5
shows_line "^1b 4f 75 +\^\[Ou +-> character '5'$"
tmx send-keys -t e2e KPEnter
shows_line "^1b 4f 4d +\^\[OM +-> enter$"
# One Ctrl+C, then a key: not yet the end.
tmx send-keys -t e2e C-c
shows_line "^03 +\^C +-> ctrl_c$"
tmx send-keys -t e2e -l b
shows_line "^62 +b +-> character 'b'$"
tmx send-keys -t e2e C-c
tmx send-keys -t e2e C-c
wait_for "DONE-0"
expect_terminal_restored "$before" "$after" "after the end"

# SIGTERM while it waits for a key.
expect_restored_after_sigterm "$program" "$before" "$after" wait_for "Ctrl+C twice ends"
echo "show_keys in tmux: ok"
