// SPDX-License-Identifier: MIT
// The last screen that run hands on when a run ends (run_on_host writes it
// to the standard output, where it stays in the user's terminal): after a
// normal end, and after the key of a fault report or of Ctrl+C, the report
// included; none when the display went away.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/fault.h"
#include "core/terminal.h"
#include "scripted/scripted.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

struct EndCase {
  const char* name;
  const char* typed;
  std::function<void()> program;
  int status;
  // Rows the last screen holds, in order; no last screen when empty.
  std::vector<std::string> rows;
};

class RunEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RunEnd, HandsOnTheLastScreenAfterTheReportsKey) {
  const EndCase& c = GetParam();
  ScriptedPresentation display(c.typed);
  std::optional<std::vector<std::string>> last;
  RunSettings settings;
  settings.last_screen = [&](const ScreenModel& model) {
    last.emplace();
    for (int row = 1; row <= ScreenModel::rows; ++row) {
      if (!model.row_line(row).empty()) last->push_back(model.row_line(row));
    }
  };
  const int status = run_scripted(
      display,
      [&] {
        set_graphics_screen();
        print_text("VYSLEDOK", line_end);
        c.program();
      },
      settings);
  EXPECT_EQ(status, c.status);
  if (c.rows.empty()) {
    EXPECT_FALSE(last.has_value());
    return;
  }
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(*last, c.rows);
  EXPECT_EQ(display.keys_left(), 0u) << "the report's key was not waited for";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEnd,
    testing::Values(EndCase{"NormalEnd", "", [] { end_program(); }, 0, {"VYSLEDOK"}},
                    EndCase{"FaultReport",
                            "x",
                            [] {
                              raise_fault("Division by zero", Where{"flow.cpp", 12});
                            },
                            1,
                            {"VYSLEDOK", "Division by zero in flow.cpp:12",
                             "Hit any key to return to system"}},
                    EndCase{"CtrlC",
                            "12\x03x",
                            [] { input_number(); },
                            1,
                            {"VYSLEDOK", "? 12*Break*", "Hit any key to return to system"}},
                    EndCase{"DisplayClosed", "", [] { throw DisplayClosed{129}; }, 129, {}}),
    test_names::by_name);

}  // namespace
}  // namespace term
