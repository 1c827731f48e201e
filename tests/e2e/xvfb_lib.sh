# SPDX-License-Identifier: MIT
# A virtual X server of a test's own.

# start_xvfb DIR SCREEN: Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH),
# its log in DIR; the server picks a free display number and writes it to
# fd 3. It never resets: a server that resets when its last client leaves
# drops a connection still being set up, so a program starting while a
# test's xdotool polls would find no display. Sets xvfb_pid and xvfb_display (":N"); returns 1 when it does not
# start.
start_xvfb() {
  local i
  Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb_pid=$!
  for ((i = 0; i < 100; i++)); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  [ -s "$1/display" ] || return 1
  xvfb_display=":$(head -n 1 "$1/display")"
}

# xvfb_test WHAT SCREEN [PID_VARIABLE...]: the test's folder `work`, a
# virtual X server of SCREEN as DISPLAY, and `fail MESSAGE`, which keeps the
# folder and says that WHAT are in it. At the exit the processes whose ids
# the named variables hold then are ended, the X server last, and the
# folder is removed unless kept.
xvfb_test() {
  xvfb_test_kept=$1
  xvfb_test_pids=("${@:3}" xvfb_pid)
  local name
  for name in "${xvfb_test_pids[@]}"; do printf -v "$name" '%s' ""; done
  work=$(mktemp -d)
  keep=0
  trap xvfb_test_end EXIT
  fail() {
    echo "FAIL: $*" >&2
    echo "$xvfb_test_kept are in $work" >&2
    keep=1
    exit 1
  }
  start_xvfb "$work" "$2" || fail "Xvfb did not start"
  export DISPLAY=$xvfb_display
}

xvfb_test_end() {
  local name
  for name in "${xvfb_test_pids[@]}"; do
    if [ -n "${!name}" ]; then kill "${!name}" 2>/dev/null || true; fi
  done
  if [ "$keep" = 0 ]; then rm -rf "$work"; fi
}

# await_end PID: waits up to 5 s for PID, a child of this shell, to end and
# sets `status` to its exit status; `status` stays empty while it runs.
await_end() {
  local i
  status=""
  for ((i = 0; i < 50; i++)); do
    if ! kill -0 "$1" 2>/dev/null; then
      status=0
      wait "$1" || status=$?
      return 0
    fi
    sleep 0.1
  done
}

# await_window: sets `window` to the first window that the script's own
# `windows` function lists, waiting up to 10 s; empty when none appears.
await_window() {
  local i
  window=""
  for ((i = 0; i < 100; i++)); do
    window=$(windows | head -n 1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
}
