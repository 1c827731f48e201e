#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's two commands: each begins by updating the package lists and
# works as root and through sudo; the test command turns the tests on itself;
# and .ci/run runs the test command exactly as the README writes it.
#
#   readme_commands.sh SOURCE_DIR
set -euo pipefail
cd "$1"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# command_under HEADING: the first indented line of that README section.
command_under() {
  awk -v heading="## $1" '$0 == heading { in_section = 1; next }
    in_section && /^## / { exit }
    in_section && /^    [^ ]/ { sub(/^    /, ""); print; exit }' README.md
}
start=$(command_under "Build and start")
test_command=$(command_under "Build and test")
for name in start test_command; do
  command=${!name}
  [ -n "$command" ] || { fail "no $name command in README.md"; continue; }
  [[ $command == '$(command -v sudo) apt-get update && $(command -v sudo) apt-get install -y '* ]] ||
    fail "the $name command does not begin with apt-get update, as root or through sudo: $command"
done
[[ $test_command == *"-DAGROMACH_TESTS=ON"* ]] || fail "the test command does not turn the tests on"
grep -qxF -- "$test_command" .ci/run || fail ".ci/run does not run the README's test command as written"
[ "$failures" = 0 ] || exit 1
echo "README commands: ok"
