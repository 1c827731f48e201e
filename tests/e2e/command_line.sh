#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs' command lines, run without a controlling terminal and
# without a desktop: --help and --version answer on standard output and never
# need a terminal; a wrong command line is one line and the hint on
# standard error, with status 2, as is a scenario file that cannot be
# replayed or recorded (the table of bad files); without a terminal the
# program runs in plain mode. The messages are English here; messages.sh
# has them in Slovak too.
#
#   command_line.sh OBILNINY PLOWCOST VERSION WINDOW WORKBOOK
#
# WINDOW is ON when built with the window, WORKBOOK when with workbooks.
#
# E2E_EMULATOR, where set, is the command a binary of a cross build runs
# under.
set -euo pipefail
obilniny=$1 plowcost=$2 version=$3 window=$4 workbook=$5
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
check "--printer /dev/tty" 2 "" \
  "$(hint "plowcost: --printer /dev/tty: that is the terminal this program runs in; the printout would be written over its screen" plowcost)" \
  "$plowcost" --printer /dev/tty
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
check "plain mode where nothing shows the screen" 1 "Z O S T A V O V A N I E    S T R O J O V Y C H" \
  "obilniny: no terminal to show the screen in (cannot open /dev/tty: No such device or address); running in plain mode (lines of text, --plain)\nobilniny: the standard input ended before the end of the run" \
  "$obilniny"

# Scenario files that cannot be replayed or recorded: one line naming the
# file (and the line), status 2, no run; a file only read, or one that
# exists, is left as it was.
files=$(mktemp -d)
trap 'rm -f "$out" "$err"; rm -rf "$files"' EXIT
printf '# scenario of obilniny 1.0.0\n\n' >"$files/planner"
printf '# scenario of plowcost 1.0.0\n1\n%0256d\n' 0 >"$files/long"
printf '# scenario of plowcost 1.0.0\n# Cvi\xc4\x8denie 3\n1\n' >"$files/utf8"
printf '\xef\xbb\xbf# scenario of plowcost 1.0.0\n' >"$files/bom"
printf '1000\n10\n' >"$files/answers"
head -c 1100000 /dev/zero | tr '\0' '\n' | sed '1s/^/# scenario of plowcost/' >"$files/large"
printf '# scenario of plowcost 1.0.0\n' >"$files/exists"
mkdir "$files/folder"
sums=$(cd "$files" && md5sum planner long utf8 bom answers large exists)
scenario_check() {
  local name=$1 message=$2
  shift 2
  check "$name" 2 "" "plowcost: $message" "$plowcost" --plain "$@"
}
scenario_check "a scenario of the other program" \
  "$files/planner:1: a scenario of obilniny, not of plowcost" --replay "$files/planner"
scenario_check "a line too long" "$files/long:3: line too long: 256 characters, at most 255" \
  --replay "$files/long"
scenario_check "UTF-8" "$files/utf8:2: not plain ASCII: byte 0xC4 in column 6" --replay "$files/utf8"
scenario_check "a byte order mark" "$files/bom:1: not plain ASCII: byte 0xEF in column 1" \
  --replay "$files/bom"
scenario_check "answers without the first line" \
  "$files/answers:1: not a scenario: the first line is not \"# scenario of plowcost VERSION\"" \
  --replay "$files/answers"
scenario_check "larger than any scenario" "$files/large: larger than 1 MiB: not a scenario" \
  --replay "$files/large"
scenario_check "no such file" "$files/none: cannot be read: No such file or directory" \
  --replay "$files/none"
scenario_check "a folder" "$files/folder: cannot be read: Is a directory" --replay "$files/folder"
scenario_check "a recording over a file" \
  "$files/exists: exists already; a recording never writes over a file (give a new name)" \
  --record "$files/exists"
scenario_check "a recording over the replayed file" \
  "$files/exists: exists already; a recording never writes over a file (give a new name)" \
  --replay "$files/exists" --record "$files/exists"
scenario_check "a recording in no folder" \
  "$files/none/new: cannot be made: No such file or directory" --record "$files/none/new"
scenario_check "a bad replay makes no recording" "$files/long:3: line too long: 256 characters, at most 255" \
  --replay "$files/long" --record "$files/new"
[ ! -e "$files/new" ] || { echo "FAIL: a refused run made its recording" >&2; failures=$((failures + 1)); }
[ "$(cd "$files" && md5sum planner long utf8 bom answers large exists)" = "$sums" ] ||
  { echo "FAIL: a scenario file changed" >&2; failures=$((failures + 1)); }

# Class sets: a class file that is wrong, of the other program or not there,
# and a folder that exists, with 2; a folder that cannot be made, with 1;
# none leaves anything behind. A good one makes its folder alone.
printf 'seed s\nC1 500000 990000\nstudent 1 Jana\n' >"$files/wrong.txt"
printf 'seed s\nC1 500000\nstudent 1 Jana\nstudent 2 Peter\n' >"$files/trieda.txt"
check "a wrong class file" 2 "" \
  "plowcost: $files/wrong.txt:2: C1 990000: the program refuses a C1 above 950000" \
  "$plowcost" --class "$files/wrong.txt" --out "$files/set"
check "a class set over a folder" 2 "" \
  "plowcost: $files/folder exists already: a class set is made in a folder of its own" \
  "$plowcost" --class "$files/trieda.txt" --out "$files/folder"
check "a class set of the other program" 2 "" \
  "obilniny: $files/trieda.txt:2: 'C1' is neither seed, student, page nor a value obilniny asks for (S, D, Km, T07, K07, combine, vehicle, straw, J)" \
  "$obilniny" --class "$files/trieda.txt" --out "$files/set"
check "a class file that cannot be read" 2 "" \
  "plowcost: $files/none.txt: cannot be read: No such file or directory" \
  "$plowcost" --class "$files/none.txt" --out "$files/set"
if [ "$workbook" = ON ]; then
  check "a class set where no folder can be made" 1 "" \
    "plowcost: $files/none/set: the folder cannot be made: No such file or directory" \
    "$plowcost" --class "$files/trieda.txt" --out "$files/none/set"
  [ ! -e "$files/set" ] && [ -z "$(find "$files" -name '.*' ! -name "$(basename "$files")")" ] ||
    { echo "FAIL: a class set that failed left files" >&2; failures=$((failures + 1)); }
  check "a class set" 0 "" "" "$plowcost" --class "$files/trieda.txt" --out "$files/set/"
  [ "$(cd "$files/set" && echo *)" = "1.scenario 2.scenario kluc.xlsx odkazy.txt" ] ||
    { echo "FAIL: the class set holds $(cd "$files/set" && echo *)" >&2; failures=$((failures + 1)); }
else
  check "a class set without its key" 1 "" \
    "plowcost: kluc.xlsx: this build of the program writes no workbooks" \
    "$plowcost" --class "$files/trieda.txt" --out "$files/set/"
fi

# The help names every option and the keys.
env -u LANGUAGE LC_ALL=C.UTF-8 "${emulator[@]}" "$plowcost" --help >"$out"
for word in --printer --terminal --window --contrast --plain --record --replay --class --out \
  --student --help --version \
  Enter Ctrl+T Ctrl+C "Exit status"; do
  grep -qF -- "$word" "$out" || { echo "FAIL: plowcost --help does not name $word" >&2; failures=$((failures + 1)); }
done

[ "$failures" = 0 ] || exit 1
echo "command lines: ok"
