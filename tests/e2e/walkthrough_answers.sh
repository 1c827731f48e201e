# SPDX-License-Identifier: MIT
# The planner's title and walk-through, answered plainly, from the fixture
# file that the scripted sessions and the session benchmark read too: the
# array walk_through holds one typed line per element (comments left out).
mapfile -t walk_through < <(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../fixtures/obilniny_walkthrough_answers.txt")
[ "${#walk_through[@]}" -gt 0 ] || { echo "FAIL: no walk-through answers" >&2; exit 1; }
