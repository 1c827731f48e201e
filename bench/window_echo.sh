#!/usr/bin/env bash
# Runs bench/window_echo against a program's window on a virtual X server of
# its own (Xvfb, 1600 x 1200 in 24-bit colour), with xterm beside it.
#
#   window_echo.sh WINDOW_ECHO PROGRAM [KEYS]
set -euo pipefail
bench=$1
shift
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")" "$bench" "$@"
