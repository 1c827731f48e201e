#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs' command lines, run without a controlling terminal and
# without a desktop: --help and --version answer on standard output and never
# need a terminal; a wrong command line is one line and the hint on
# standard error, with status 2. The messages are English here; messages.sh
# has them in Slovak too.
#
#   command_line.sh OBILNINY PLOWCOST VERSION WINDOW   (WINDOW: ON when built with the window)
#
# E2E_EMULATOR, where set, is the command a binary of a cross build runs
# under.
set -euo pipefail
obilniny=$1 plowcost=$2 version=$3 window=$4
read -r -a emulator <<<"${E2E_EMULATOR:-}"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

# check NAME STATUS STDOUT_FIRST_LINE STDERR PROGRAM ARG...: STDOUT_FIRST_LINE
# and STDERR are the exact texts ("" for nothing); STDERR may hold "\n".
# Standard output goes to $stdout_to where that is set.
check() {
  local name=$1 status=$2 first=$3 errors=$4 got=0
  shift 4
  env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL=C.UTF-8 setsid -w "${emulator[@]}" "$@" </dev/null \
    >"${stdout_to:-$out}" 2>"$err" || got=$?
  local problems=()
  [ "$got" = "$status" ] || problems+=("status $got, not $status")
  [ "$(head -n 1 "$out")" = "$first" ] || problems+=("standard output begins: $(head -n 1 "$out")")
  [ "$(cat "$err")" = "$(printf '%b' "$errors")" ] || problems+=("standard error: $(cat "$err")")
  if [ ${#problems[@]} -gt 0 ]; then
    printf 'FAIL: %s:' "$name" >&2
    printf ' %s;' "${problems[@]}" >&2
    echo >&2
    failures=$((failures + 1))
  fi
}

hint() { printf "%s\\\\nTry '%s --help' for more information." "$1" "$2"; }

check "obilniny --help" 0 "Usage: obilniny [OPTION]..." "" "$obilniny" --help
check "plowcost --help" 0 "Usage: plowcost [OPTION]..." "" "$plowcost" --help
check "obilniny --version" 0 "obilniny (agromach) $version" "" "$obilniny" --version
check "plowcost --vers" 0 "plowcost (agromach) $version" "" "$plowcost" --vers
check "unknown option" 2 "" "$(hint "obilniny: unrecognized option '--bogus'" obilniny)" \
  "$obilniny" --bogus
check "operand" 2 "" "$(hint "plowcost: unexpected argument 'x'" plowcost)" "$plowcost" x
check "--printer of obilniny" 2 "" \
  "$(hint "obilniny: unrecognized option '--printer'" obilniny)" "$obilniny" --printer lp
check "--printer lp:" 2 "" "$(hint "plowcost: --printer lp: names no queue" plowcost)" \
  "$plowcost" --printer lp:
if [ "$window" = ON ]; then
  no_window="no window could be opened: DISPLAY and WAYLAND_DISPLAY name no desktop that takes one"
else
  no_window="this build has no window presentation"
fi
check "--contrast of another value" 2 "" \
  "$(hint "obilniny: --contrast takes normal or high, not 'max'" obilniny)" "$obilniny" --contrast max
check "--window without a desktop" 2 "" "plowcost: --window: $no_window" "$plowcost" --window
check "no terminal and no desktop" 1 "" \
  "This program needs a terminal or a desktop window to run in: cannot open /dev/tty: No such device or address." \
  "$obilniny" --terminal
stdout_to=/dev/full check "help on a full disk" 1 "" "obilniny: write error" "$obilniny" --help

# The help names every option and the keys.
env -u LANGUAGE LC_ALL=C.UTF-8 "${emulator[@]}" "$plowcost" --help >"$out"
for word in --printer --terminal --window --contrast --help --version Enter Ctrl+T Ctrl+C "Exit status"; do
  grep -qF -- "$word" "$out" || { echo "FAIL: plowcost --help does not name $word" >&2; failures=$((failures + 1)); }
done

[ "$failures" = 0 ] || exit 1
echo "command lines: ok"
