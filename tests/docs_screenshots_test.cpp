// SPDX-License-Identifier: MIT
// The screenshots of docs/ and the icons of desktop/icons/ are what the
// programs draw: each scene is run on the scripted presentation up to its
// wait and its 4:3 window picture (screen_picture.h, 640 x 480) must equal
// the committed PNG pixel for pixel, and so must each icon, made from the
// title screen. A failing picture leaves what is drawn now in the test's
// folder;
//
//   AGROMACH_UPDATE_SCREENSHOTS=1 build/tests/docs_screenshots_test
//
// writes the pictures into docs/ and desktop/icons/ instead (then look at
// them before a commit).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "comparison.h"
#include "pixels/screen_picture.h"
#include "planner.h"
#include "scripted/scripted.h"
#include "support/test_names.h"
#include "support/walkthrough.h"

namespace {

using test_names::PrintTo;

struct Scene {
  const char* name;  // docs/NAME.png
  std::function<void()> program;
  std::function<std::string()> typed;  // the keys up to the scene's wait
};

// `drawn` equals the committed PNG, or is written over it when the update is
// asked for.
void expect_committed(const term::RgbaImage& drawn, const std::string& committed,
                      const std::string& name) {
  const char* update = std::getenv("AGROMACH_UPDATE_SCREENSHOTS");
  if (update != nullptr && std::string(update) == "1") {
    term::write_png(drawn, committed);
    return;
  }
  term::RgbaImage shot;
  ASSERT_NO_THROW(shot = term::read_png(committed));
  if (shot != drawn) {
    const std::string now = testing::TempDir() + name + ".png";
    term::write_png(drawn, now);
    ADD_FAILURE() << committed << " is no longer what the program draws, which is in " << now
                  << "; AGROMACH_UPDATE_SCREENSHOTS=1 writes the new one into the tree";
  }
}

class DocsScreenshot : public testing::TestWithParam<Scene> {};

TEST_P(DocsScreenshot, MatchesWhatTheProgramDraws) {
  const Scene& scene = GetParam();
  term::ScriptedPresentation display(term::keys_for(scene.typed()));
  EXPECT_THROW(term::run_scripted(display, scene.program), term::ScriptExhausted);
  expect_committed(term::window_picture(display.shown(), 640),
                   std::string(AGROMACH_DOCS "/") + scene.name + ".png", scene.name);
}

struct Icon {
  const char* name;  // desktop/icons/SIZExSIZE/PROGRAM.png
  const char* program_name;
  std::function<void()> program;
  int size;
};

class DesktopIcon : public testing::TestWithParam<Icon> {};

// The program without a key stops at its title screen's pause: that screen,
// made small, is the icon.
TEST_P(DesktopIcon, IsTheTitleScreenMadeSmall) {
  const Icon& icon = GetParam();
  term::ScriptedPresentation display;
  EXPECT_THROW(term::run_scripted(display, icon.program), term::ScriptExhausted);
  const std::string size = std::to_string(icon.size);
  expect_committed(
      term::icon_picture(display.shown(), icon.size),
      std::string(AGROMACH_ICONS "/") + size + "x" + size + "/" + icon.program_name + ".png",
      icon.name);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, DesktopIcon,
    testing::Values(Icon{"obilniny_64", "obilniny", obilniny::run_planner, 64},
                    Icon{"obilniny_256", "obilniny", obilniny::run_planner, 256},
                    Icon{"plowcost_64", "plowcost", plowcost::run_comparison, 64},
                    Icon{"plowcost_256", "plowcost", plowcost::run_comparison, 256}),
    test_names::by_name);

// The planner's walk-through, then E-514, S 706, H 4800 over 5 km.
std::string planner_to_table() {
  return walkthrough::keys() + "2\r2\r2\r5\r\r";
}

// The built-in sets with C1 = 500000 and the table on the screen.
const std::string comparison_to_table = "\r\r\r1\r500000\r1\r";

INSTANTIATE_TEST_SUITE_P(
    Scenes, DocsScreenshot,
    testing::Values(Scene{"obilniny_title", obilniny::run_planner, [] { return std::string(); }},
                    Scene{"obilniny_table", obilniny::run_planner, planner_to_table},
                    Scene{"obilniny_graph", obilniny::run_planner,
                          [] { return planner_to_table() + "1\r"; }},
                    Scene{"plowcost_title", plowcost::run_comparison, [] { return std::string(); }},
                    Scene{"plowcost_table", plowcost::run_comparison,
                          [] { return comparison_to_table + "\r"; }},
                    Scene{"plowcost_graph", plowcost::run_comparison,
                          [] { return comparison_to_table + "\r1\r"; }}),
    test_names::by_name);

}  // namespace
