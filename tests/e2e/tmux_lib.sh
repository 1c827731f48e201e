# SPDX-License-Identifier: MIT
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

# The clean environment of a pane's shell; the sanitizers' options of a
# sanitizer build go through it.
clean_env="env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME=/tmp"
for option in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  if [ -n "${!option:-}" ]; then clean_env+=" $option=$(printf %q "${!option}")"; fi
done

# start_shell COLS ROWS: a plain shell in a detached pane.
start_shell() {
  tmx new-session -d -s e2e -x "$1" -y "$2" "$clean_env sh"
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

# break_run: Ctrl+C at the program in the pane, and a key once the report's
# short pause (which throws keys away) is over; the pane's command line then
# prints DONE-1 after the program, as the scripts that use it write it.
break_run() {
  tmx send-keys -t e2e C-c
  wait_for "Hit any key to return to system"
  sleep 0.6
  tmx send-keys -t e2e x
  wait_for "DONE-1"
}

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
# alternate screen with its cursor shown and its keypad numeric, and the
# terminal modes saved with stty -a in AFTER are those saved in BEFORE.
expect_terminal_restored() {
  [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen $3"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden $3"
  [ "$(pane_flag keypad_flag)" = 0 ] || fail "keypad left in application mode $3"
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

# --- one run per pane, with its exit status ---
#
# start_run CASE COMMAND [no-job-control]: a fresh pane where a shell script
# saves the terminal's modes, runs COMMAND (which holds no single quote),
# saves the modes again and shows END- and the status. The script is
# started from an interactive shell with job control, which the script
# keeps from acting on the program's stops and signals; with no-job-control
# the script is the pane's only shell, and nothing could continue a stopped
# program. The files of the run are in $run_dir, which the caller removes.
start_run() {
  case_name=$1
  : "${run_dir:=$(mktemp -d)}"
  local script="stty -g > $run_dir/before; $2; s=\$?; stty -g > $run_dir/after; echo END-\$s"
  # A server of its own: a new one on the socket of a server that is still
  # going away may find it gone under it.
  cleanup
  TMUX_SOCKET="e2e-$$-$RANDOM-${case_name//[^A-Za-z0-9]/}"
  rm -f "$run_dir/before" "$run_dir/after" "$run_dir/err"
  if [ "${3:-}" = no-job-control ]; then
    tmx new-session -d -s e2e -x 90 -y 30 \
      "$clean_env sh -c '$script; sleep 600'"
    tmx set-option -t e2e -g status off >/dev/null
  else
    start_shell 90 30
    tmx send-keys -t e2e "sh -c '$script'" Enter
  fi
}

# The colours in force when the script wrote END-: only resets since the
# command line (the pane's own screen holds nothing of the program's).
colours_reset() {
  tmx capture-pane -e -p -t e2e | awk '{ print } /^END-[0-9]+$/ { exit }' |
    grep -o $'\e\[[0-9;]*m' | grep -qvxE $'\e\\[(0|39|49|39;49)?m' && return 1
  return 0
}

# run_ended STATUS: the run ended with STATUS and left the terminal as found:
# the same modes, off the alternate screen, the cursor shown, the colours
# reset.
run_ended() {
  local got="" i
  # The line the script writes, not the command line that shows it.
  for ((i = 0; i < 200; i++)); do
    got=$(pane | grep -oxE 'END-[0-9]+' || true)
    [ -z "$got" ] || break
    sleep 0.05
  done
  [ -n "$got" ] || fail "$case_name: the run did not end"
  [ "$got" = "END-$1" ] || fail "$case_name: ended with ${got#END-}, not $1"
  expect_terminal_restored "$run_dir/before" "$run_dir/after" "($case_name)"
  colours_reset || fail "$case_name: colours not reset: $(tmx capture-pane -e -p -t e2e | cat -v)"
  echo "ok: $case_name"
}

# The pane's terminal modes now, while its shell cannot look.
modes_now() { stty -g < "$(pane_flag pane_tty)"; }
