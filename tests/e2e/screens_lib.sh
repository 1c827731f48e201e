# SPDX-License-Identifier: MIT
# What a real run must show, from the scripted presentation given the same
# keys: a script says whose run it starts (screens_of), records every key it
# types in `typed`, and names each screen it waits for. The text a name
# stands for is in tests/fixtures/screens.txt alone; expected_screen (which
# the tests find as E2E_EXPECTED_SCREEN) runs the program on the keys typed
# so far, says at once when that run never shows the named screen, and
# otherwise gives the whole screen the real run must then show.
#
# Uses the caller's `fail MESSAGE`.

if [ -z "${E2E_EXPECTED_SCREEN:-}" ]; then
  echo "FAIL: E2E_EXPECTED_SCREEN names no expected_screen; run the test through ctest" >&2
  exit 1
fi
read -r -a screen_emulator <<<"${E2E_EMULATOR:-}"

# The run's program and expected_screen's options for it, and the keys typed
# into it so far in expected_screen's words ("=TEXT" for characters, a key's
# name otherwise).
screen_program=""
screen_options=()
typed=()

# screens_of PROGRAM [OPTION...]: the run about to start is PROGRAM's
# (obilniny or plowcost), with expected_screen's OPTIONs (--printer WHAT,
# --cells CELLS); no key is typed into it yet.
screens_of() {
  screen_program=$1
  shift
  screen_options=("$@")
  typed=()
}

# expected NAME [OPTION...]: expected_screen's lines for the keys typed so
# far; fails at once, with its reasons, when that run never shows NAME.
expected() {
  local name=$1 lines
  shift
  [ -n "$screen_program" ] || fail "no screens_of before the screen $name"
  lines=$("${screen_emulator[@]}" "$E2E_EXPECTED_SCREEN" "$screen_program" \
    "${screen_options[@]}" "$@" "$name" "${typed[@]}") ||
    fail "the screen $name does not come (see above)"
  printf '%s\n' "$lines"
}

# screen_text NAME: the text the screen NAME shows, for a wait that has no
# scripted run to compare with.
screen_text() {
  "${screen_emulator[@]}" "$E2E_EXPECTED_SCREEN" --text "$1" || fail "no screen $1"
}

# size_request WIDTH HEIGHT: the rows a terminal of WIDTH x HEIGHT, too small
# for the screen, shows instead of it.
size_request() {
  "${screen_emulator[@]}" "$E2E_EXPECTED_SCREEN" --size-request "$1" "$2" ||
    fail "no request to enlarge a terminal of $1 x $2"
}
