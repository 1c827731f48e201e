# Helpers for running a real binary inside tmux: a private tmux server, a
# pane of a given size, keys typed with send-keys, the pane read back with
# capture-pane.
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

# expect_terminal_restored BEFORE AFTER WHEN: after a run the pane is off the
# alternate screen with its cursor shown, and the terminal modes saved with
# stty -a in AFTER are those saved in BEFORE.
expect_terminal_restored() {
  [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen $3"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden $3"
  cmp -s "$1" "$2" || fail "terminal modes changed $3: $(diff "$1" "$2")"
}

# expect_restored_after_sigterm BINARY READY BEFORE AFTER: runs BINARY in the
# pane again, sends it SIGTERM once the pane shows READY, and expects the
# terminal restored as BEFORE has its modes.
expect_restored_after_sigterm() {
  tmx send-keys -t e2e "clear; $1; stty -a > $4; echo TERM-DONE" Enter
  wait_for "$2"
  # Only this pane's program: other tests may run the same binary meanwhile.
  local shell_pid
  shell_pid=$(tmx display-message -p -t e2e '#{pane_pid}')
  pkill -TERM -P "$shell_pid" -f "^$1\$" || fail "no process to signal"
  wait_for "TERM-DONE"
  expect_terminal_restored "$3" "$4" "after SIGTERM"
}
