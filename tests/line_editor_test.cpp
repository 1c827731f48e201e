// SPDX-License-Identifier: MIT
// The line editor's keys as key sequences and the line they leave.
#include "core/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/scripted.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

constexpr Key k(KeyCode code) {
  return Key::of(code);
}

// Appends the right sequence to the left, so a chain reads in typing order. The left operand is
// taken by value, so a named sequence stays unchanged. The leftmost operand must already be a
// vector, as these overloads do not add two plain keys such as L + L.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Key> operator+(std::vector<Key> a, Key b) {
  a.push_back(b);
  return a;
}

// One row of the table: the keys applied to a fresh state, then the line and position they must
// leave. Positions count from 0, so typing "12345" ends at 5, behind the last character.
struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string line;
  std::size_t pos;
};

class Editor : public testing::TestWithParam<EditCase> {};

// The outcomes of apply_key are dropped here: a case checks the final line and position, not
// whether a key was refused.
TEST_P(Editor, LeavesTheLine) {
  EditState state;
  for (const Key& key : GetParam().keys) apply_key(state, key);
  EXPECT_EQ(state.line, GetParam().line);
  EXPECT_EQ(state.pos, GetParam().pos);
}

const auto L = k(KeyCode::left);
const auto R = k(KeyCode::right);

// In "Overwrite" three Lefts go from 5 to 2, and "ab" replaces "34". In "MovingEndsInsert" the x
// goes in before the 1, then Right steps from 1 to 2 and ends inserting, so the y replaces the 2.
// The tab in "TabOverwrites" starts at 1, blanks 1 to 7 and stops at 8, leaving "ij". Ctrl+Left
// stops at 7 and then at 4, since the point separates words too.
INSTANTIATE_TEST_SUITE_P(
    Keys, Editor,
    testing::Values(
        EditCase{"Overwrite", keys_for("12345") + L + L + L + keys_for("ab"), "12ab5", 4},
        EditCase{"Insert", keys_for("12345") + L + L + L + k(KeyCode::insert) + keys_for("ab"),
                 "12ab345", 4},
        EditCase{"MovingEndsInsert",
                 keys_for("1234") + k(KeyCode::home) + k(KeyCode::insert) + keys_for("x") + R +
                     keys_for("y"),
                 "x1y34", 3},
        EditCase{"Backspace", keys_for("123") + k(KeyCode::backspace), "12", 2},
        EditCase{"BackspaceAtStartDeletesUnderThePosition",
                 keys_for("123") + k(KeyCode::home) + k(KeyCode::backspace), "23", 0},
        EditCase{"BackspaceOnAnEmptyLine", {k(KeyCode::backspace)}, "", 0},
        EditCase{"Del", keys_for("123") + L + L + k(KeyCode::del), "13", 1},
        EditCase{"DelAtTheEnd", keys_for("123") + k(KeyCode::del), "123", 3},
        EditCase{"RightAtTheEndTypesABlank", keys_for("12") + R + keys_for("3"), "12 3", 4},
        EditCase{"LeftAtTheStartStays", keys_for("1") + L + L, "1", 0},
        EditCase{
            "HomeEnd",
            keys_for("123") + k(KeyCode::home) + keys_for("9") + k(KeyCode::end) + keys_for("7"),
            "9237", 4},
        EditCase{"CtrlLeftToThePreviousWord", keys_for("ab  cd.ef") + k(KeyCode::ctrl_left),
                 "ab  cd.ef", 7},
        EditCase{"CtrlLeftTwice",
                 keys_for("ab  cd.ef") + k(KeyCode::ctrl_left) + k(KeyCode::ctrl_left), "ab  cd.ef",
                 4},
        EditCase{"CtrlLeftWithNoWordBefore",
                 keys_for("  ab") + k(KeyCode::home) + R + k(KeyCode::ctrl_left), "  ab", 0},
        EditCase{"CtrlRightToTheNextWord",
                 keys_for("ab  cd") + k(KeyCode::home) + k(KeyCode::ctrl_right), "ab  cd", 4},
        EditCase{"CtrlRightWithNoWordAfter",
                 keys_for("ab  ") + k(KeyCode::home) + k(KeyCode::ctrl_right), "ab  ", 4},
        EditCase{"CtrlEndDeletesToTheEnd", keys_for("12345") + L + L + L + k(KeyCode::ctrl_end),
                 "12", 2},
        EditCase{"EscEmptiesTheLine", keys_for("12345") + L + k(KeyCode::escape), "", 0},
        EditCase{"TabToTheNextMultipleOfEight", keys_for("abc") + k(KeyCode::tab) + keys_for("d"),
                 "abc     d", 9},
        EditCase{"TabAtAMultipleOfEight", keys_for("12345678") + k(KeyCode::tab),
                 "12345678        ", 16},
        EditCase{"TabOverwrites", keys_for("abcdefghij") + k(KeyCode::home) + R + k(KeyCode::tab),
                 "a       ij", 8},
        EditCase{"TabInserts",
                 keys_for("ab") + k(KeyCode::home) + k(KeyCode::insert) + k(KeyCode::tab),
                 "        ab", 8},
        EditCase{"LineFeedAndSilentKeysAreIgnored",
                 keys_for("1") + k(KeyCode::line_feed) + k(KeyCode::ignored) + keys_for("2"), "12",
                 2}),
    test_names::by_name);

TEST(Editor, RefusesKeysAndCharactersBeyond255) {
  EditState state;
  // Fills the line to its limit. ASSERT_EQ stops the test at an early refusal, because the checks
  // below rely on a full line with the position at its end.
  for (int i = 0; i < 255; ++i)
    ASSERT_EQ(apply_key(state, Key::character('x')), EditOutcome::editing);
  EXPECT_EQ(apply_key(state, Key::character('y')), EditOutcome::refused);
  // Right at the end types a blank, and the tab would add one to reach 256, so both need room that
  // the line lacks.
  EXPECT_EQ(apply_key(state, k(KeyCode::right)), EditOutcome::refused);
  EXPECT_EQ(apply_key(state, k(KeyCode::tab)), EditOutcome::refused);
  // Overwriting inside a full line is fine; inserting is not.
  apply_key(state, k(KeyCode::home));
  EXPECT_EQ(apply_key(state, Key::character('a')), EditOutcome::editing);
  apply_key(state, k(KeyCode::insert));
  EXPECT_EQ(apply_key(state, Key::character('b')), EditOutcome::refused);
  // The refused keys left nothing behind: the front is still the overwriting a, not the b.
  EXPECT_EQ(state.line.size(), 255U);
  EXPECT_EQ(state.line.front(), 'a');

  EXPECT_EQ(apply_key(state, k(KeyCode::refused)), EditOutcome::refused);
  EXPECT_EQ(apply_key(state, Key::character('\x07')), EditOutcome::refused);
  // Enter, Ctrl+C and Ctrl+T each report an outcome of their own, which the caller has to act on.
  EXPECT_EQ(apply_key(state, k(KeyCode::enter)), EditOutcome::done);
  EXPECT_EQ(apply_key(state, k(KeyCode::ctrl_c)), EditOutcome::break_run);
  EXPECT_EQ(apply_key(state, k(KeyCode::ctrl_t)), EditOutcome::toggle_key_guide);
}

}  // namespace
}  // namespace term
