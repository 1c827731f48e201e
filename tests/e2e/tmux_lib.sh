# Helpers for running a real binary inside tmux: a private tmux server, a
# pane of a given size, keys typed with send-keys, the pane read back with
# capture-pane.
#
# E2E_EMULATOR, where set, is the command a binary of a cross build runs
# under (for example "qemu-aarch64 -L /usr/aarch64-linux-gnu").
set -euo pipefail

TMUX_SOCKET="e2e-$$-$RANDOM"
tmx() { tmux -L "$TMUX_SOCKET" -f /dev/null "$@"; }
cleanup() { tmx kill-server 2>/dev/null || true; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tmx capture-pane -p -t e2e >&2 || true
  exit 1
}

# start_shell COLS ROWS: a plain shell in a detached pane.
start_shell() {
  tmx new-session -d -s e2e -x "$1" -y "$2" "env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=/tmp sh"
  tmx set-option -t e2e -g status off >/dev/null
  sleep 0.2
}

pane() { tmx capture-pane -p -t e2e; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if pane | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  fail "the pane never showed: $text"
}

# type_line TEXT: the keys of TEXT, then Enter.
type_line() {
  if [ -n "$1" ]; then tmx send-keys -t e2e -l -- "$1"; fi
  tmx send-keys -t e2e Enter
  sleep 0.05
}

pane_flag() { tmx display-message -p -t e2e "#{$1}"; }

# program_command BINARY: the shell command that starts BINARY.
program_command() { echo "${E2E_EMULATOR:+$E2E_EMULATOR }$1"; }

# signal_program SIGNAL COMMAND: sends SIGNAL to the process of the pane
# that runs COMMAND (under an emulator, the emulator's process: the
# program's command line is in its own), however far below the pane's shell.
# Only this pane's (the session its shell leads): other tests may run the
# same binary meanwhile.
signal_program() {
  local shell_pid pattern
  shell_pid=$(tmx display-message -p -t e2e '#{pane_pid}')
  pattern=$(printf '%s' "$2" | sed 's/[]\\.*^$+?(){}|[]/\\&/g')
  pkill "-$1" -s "$shell_pid" -f "^$pattern\$"
}

# expect_terminal_restored BEFORE AFTER WHEN: after a run the pane is off the
# alternate screen with its cursor shown, and the terminal modes saved with
# stty -a in AFTER are those saved in BEFORE.
expect_terminal_restored() {
  [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen $3"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden $3"
  cmp -s "$1" "$2" || fail "terminal modes changed $3: $(diff "$1" "$2")"
}

# expect_restored_after_sigterm COMMAND READY BEFORE AFTER: runs COMMAND (see
# program_command) in the pane again, sends it SIGTERM once the pane shows
# READY, and expects the terminal restored as BEFORE has its modes.
expect_restored_after_sigterm() {
  # The mark is quoted on the command line, which shows once the program has
  # left the alternate screen: only the echo's own line is the end.
  tmx send-keys -t e2e "clear; $1; stty -a > $4; echo TERM-'DONE'" Enter
  wait_for "$2"
  signal_program TERM "$1" || fail "no process to signal"
  wait_for "TERM-DONE"
  expect_terminal_restored "$3" "$4" "after SIGTERM"
}
