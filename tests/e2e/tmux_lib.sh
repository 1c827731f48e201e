# SPDX-License-Identifier: MIT
# Helpers for running a real binary inside tmux: a private tmux server, a
# pane of a given size, keys typed with send-keys, the pane read back with
# capture-pane and compared with the screens the scripted presentation
# shows for the same keys (screens_lib.sh).
#
# E2E_EMULATOR, where set, is the command a binary of a cross build runs
# under (for example "qemu-aarch64 -L /usr/aarch64-linux-gnu").
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screens_lib.sh"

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

# wait_for TEXT [SECONDS]: until the pane shows TEXT (a mark of the script's
# own; a program's screens are waited for with expect_screen).
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if pane | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  fail "the pane never showed: $text"
}

# pane_shows PANE ROWS WANT WHAT [SECONDS]: until rows 1 to ROWS of the pane
# PANE are the lines of WANT (blank rows where it has none); after SECONDS
# (10) a failure that names WHAT, with the rows that differ.
pane_shows() {
  local target=$1 rows=$2 want=$3 what=$4 limit=${5:-10} got="" i
  for ((i = 0; i < limit * 20; i++)); do
    got=$(tmx capture-pane -p -t "$target" | head -n "$rows")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "the pane never showed $what; the rows that differ (< expected, > shown):
$(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") || true)"
}

# expect_screen NAME [SECONDS]: until the pane's rows 1 to 25 are the screen
# that the scripted run of the keys typed so far shows, which is the screen
# NAME: at once a failure when that run never shows NAME, after SECONDS (10)
# a failure with the rows that differ.
expect_screen() {
  local want
  want=$(expected "$1") || exit 1
  pane_shows e2e 25 "$want" "the screen $1" "${2:-10}"
}

# expect_size_request WIDTH HEIGHT [PANE]: until the pane (e2e unless named)
# shows the request to enlarge a terminal of WIDTH x HEIGHT.
expect_size_request() {
  local want
  want=$(size_request "$1" "$2") || exit 1
  pane_shows "${3:-e2e}" "$2" "$want" "the request to enlarge a terminal of $1 x $2"
}

# expect_last_screen NAME: after the run, the terminal (its history too)
# holds the lines of the last screen, NAME, one after the other, as the
# scripted run of the keys typed leaves them.
expect_last_screen() {
  local want
  want=$(expected "$1" --last) || exit 1
  tmx capture-pane -p -S - -t e2e | want=$want awk '
    BEGIN { n = split(ENVIRON["want"], w, "\n") }
    { line[NR] = $0 }
    END {
      for (s = 1; s + n - 1 <= NR; s++) {
        for (k = 1; k <= n && line[s + k - 1] == w[k]; k++) {}
        if (k > n) exit 0
      }
      exit 1
    }' || fail "the terminal does not hold the last screen $1 after the run:
$want"
}

# type_text TEXT: the keys of TEXT, without Enter.
type_text() {
  tmx send-keys -t e2e -l -- "$1"
  typed+=("=$1")
}

# type_line TEXT: the keys of TEXT, then Enter.
type_line() {
  if [ -n "$1" ]; then type_text "$1"; fi
  press Enter
  sleep 0.05
}

# key_word KEY: a key as tmux's send-keys names it, in expected_screen's
# words: the keypad's digits, signs and point are those characters.
key_word() {
  case "$1" in
    Enter | KPEnter) echo enter ;;
    Escape) echo escape ;;
    BSpace) echo backspace ;;
    Left) echo left ;;
    Right) echo right ;;
    C-c) echo ctrl_c ;;
    C-t) echo ctrl_t ;;
    KP[0-9] | KP- | KP+ | KP. | KP\* | KP/) echo "=${1#KP}" ;;
    *) fail "no word for the key $1" ;;
  esac
}

# press KEY...: the keys, as tmux's send-keys names them.
press() {
  local key
  for key in "$@"; do
    tmx send-keys -t e2e "$key"
    typed+=("$(key_word "$key")") || exit 1
  done
}

pane_flag() { tmx display-message -p -t e2e "#{$1}"; }

# break_run: Ctrl+C at the program in the pane, and a key once the report's
# short pause (which throws keys away) is over; the pane's command line then
# prints DONE-1 after the program, as the scripts that use it write it.
break_run() {
  press C-c
  expect_screen report.break
  dismiss_report
  wait_for "DONE-1"
}

# dismiss_report: a key once the report's short pause, which throws keys
# away, is over.
dismiss_report() {
  sleep 0.6
  type_text x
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

# Whether the pane's program asked for bracketed paste, which tmux has no
# flag for: a paste then comes between its marks, which the terminal's own
# mode echoes as ^[[200~. Only where the pane's shell reads in that mode; the
# probe's line is taken back with Ctrl+U.
bracketed_paste_on() {
  local shown="" i
  tmx set-buffer -b probe "paste-probe"
  tmx paste-buffer -p -d -b probe -t e2e
  for ((i = 0; i < 40; i++)); do
    shown=$(pane | grep -F "paste-probe" || true)
    [ -z "$shown" ] || break
    sleep 0.05
  done
  tmx send-keys -t e2e C-u
  [[ "$shown" == *"[200~paste-probe"* ]]
}

# expect_terminal_restored BEFORE AFTER WHEN: after a run the pane is off the
# alternate screen with its cursor shown, its keypad numeric and bracketed
# paste off, and the terminal modes saved with stty -a in AFTER are those
# saved in BEFORE.
expect_terminal_restored() {
  [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen $3"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor hidden $3"
  [ "$(pane_flag keypad_flag)" = 0 ] || fail "keypad left in application mode $3"
  cmp -s "$1" "$2" || fail "terminal modes changed $3: $(diff "$1" "$2")"
  ! bracketed_paste_on || fail "bracketed paste left on $3"
}

# expect_restored_after_sigterm COMMAND BEFORE AFTER WAIT...: runs COMMAND
# (see program_command) in the pane again, sends it SIGTERM once the command
# WAIT... is met (expect_screen NAME, wait_for TEXT), and expects the
# terminal restored as BEFORE has its modes.
expect_restored_after_sigterm() {
  local command=$1 before=$2 after=$3
  shift 3
  # The mark is quoted on the command line, which shows once the program has
  # left the alternate screen: only the echo's own line is the end.
  tmx send-keys -t e2e "clear; $command; stty -a > $after; echo TERM-'DONE'" Enter
  "$@"
  signal_program TERM "$command" || fail "no process to signal"
  wait_for "TERM-DONE"
  expect_terminal_restored "$before" "$after" "after SIGTERM"
}

# stalled_fifo PATH: a FIFO at PATH that takes nothing, a printer that has
# stalled: held open by a process that never reads it (its id in
# fifo_holder, for the caller to stop), and full.
stalled_fifo() {
  mkfifo "$1"
  sleep 600 < "$1" &
  fifo_holder=$!
  python3 -c '
import errno, os, sys, time
for _ in range(100):
    try:
        fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
        break
    except OSError as error:
        if error.errno != errno.ENXIO: raise
        time.sleep(0.05)
try:
    while True: os.write(fd, b"x" * 4096)
except BlockingIOError:
    pass' "$1"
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
