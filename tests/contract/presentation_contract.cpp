// SPDX-License-Identifier: MIT
// The cases of the presentation contract (presentation_contract.h): each
// says one promise of core/presentation.h and holds for every presentation.
#include "contract/presentation_contract.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#include <unistd.h>
#endif

#include "core/print_rules.h"
#include "scripted/scripted.h"
#include "support/key_print.h"

namespace contract {

namespace {

#ifndef __EMSCRIPTEN__
// What end_late_wait says, made before the wait begins.
std::array<char, 512> late_message{};

void end_late_wait(int /*signal*/) {
  [[maybe_unused]] const ssize_t n =
      ::write(2, late_message.data(), std::strlen(late_message.data()));
  std::_Exit(1);
}
#endif

// Runs `call`, and ends the program when it has not returned after 20 s.
// An alarm rather than a thread keeps watch, as threads do not start under
// qemu-user.
template <typename Call>
auto waiting_at_most(const char* what, const Call& call) {
#ifdef __EMSCRIPTEN__
  // The page's own wait for the suite's end fails it instead.
  static_cast<void>(what);
  return call();
#else
  constexpr unsigned seconds = 20;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::snprintf(late_message.data(), late_message.size(), "%s.%s: %s did not return within %u s\n",
                test->test_suite_name(), test->name(), what, seconds);
  struct sigaction late {};
  late.sa_handler = end_late_wait;
  sigemptyset(&late.sa_mask);
  struct Watch {
    struct sigaction before {};
    ~Watch() {
      ::alarm(0);
      ::sigaction(SIGALRM, &before, nullptr);
    }
  } watch;
  ::sigaction(SIGALRM, &late, &watch.before);
  ::alarm(seconds);
  return call();
#endif
}

}  // namespace

term::Key PresentationContract::read_key() {
  return waiting_at_most("read_key", [&] { return presentation().read_key(); });
}

void PresentationContract::hold_last_screen() {
  waiting_at_most("hold_last_screen", [&] { presentation().hold_last_screen(); });
}

namespace {

using term::CursorMark;
using term::Key;
using term::KeyCode;
using term::ScreenModel;

void print_line(ScreenModel& model, const std::string& text, int color) {
  model.set_color(color);
  term::print_item(model, text);
  model.line_end();
}

struct Step {
  const char* name;
  std::function<void(ScreenModel&)> change;
};

// Screens as the programs make them, one change after another: text in
// every colour, scrolling, row 25, drawing over text, the editor's cursor
// mark, a single typed cell, a cleared screen and a new run's model. A cell
// shown from stale contents, left out or put one place off shows at the step
// that changed it.
const std::vector<Step>& screens() {
  static const std::vector<Step> steps = {
      {"the start-up screen", [](ScreenModel&) {}},
      {"text in every colour",
       [](ScreenModel& model) {
         for (int c = 0; c < 16; ++c) {
           model.set_color(c);
           term::print_item(model, std::string("C").append(std::to_string(c)).append(" "));
         }
         model.line_end();
       }},
      {"a screenful and more, scrolled",
       [](ScreenModel& model) {
         for (int i = 0; i < 30; ++i) print_line(model, "line " + std::to_string(i), 1 + i % 15);
       }},
      {"one more row scrolled", [](ScreenModel& model) { print_line(model, "one more", 14); }},
      {"row 25, which does not scroll",
       [](ScreenModel& model) { model.write_bottom_row("the key guide on row 25", 7); }},
      {"a line up to column 80",
       [](ScreenModel& model) { print_line(model, std::string(80, '#'), 11); }},
      {"cells far apart on a row",
       [](ScreenModel& model) {
         model.locate(5, 1);
         model.set_color(4);
         model.put('x');
         model.locate(5, 40);
         model.set_color(5);
         model.put('y');
         model.locate(5, 80);
         model.put('z');
       }},
      {"the colour of a row changed, its text kept",
       [](ScreenModel& model) {
         model.locate(6, 1);
         model.set_color(2);
         for (const char c : model.row_line(6)) model.put(c);
       }},
      {"a line drawn over text and blanks",
       [](ScreenModel& model) {
         for (int x = 20; x < 600; ++x) model.draw_pixel(x, 14 * 10 + 5, 4);
         for (int y = 20; y < 330; ++y) model.draw_pixel(300, y, 10);
       }},
      {"text written over the drawing",
       [](ScreenModel& model) {
         model.locate(11, 30);
         model.set_color(14);
         term::print_item(model, "over the line");
       }},
      {"a prompt with the cursor mark",
       [](ScreenModel& model) {
         term::print_item(model, "? ");
         model.cursor_mark() = CursorMark{true, false, model.cursor_row(), model.cursor_col()};
       }},
      {"one character typed at the mark",
       [](ScreenModel& model) {
         model.put('7');
         model.cursor_mark().col = model.cursor_col();
       }},
      {"nothing changed", [](ScreenModel&) {}},
      {"the mark moved, in insert mode",
       [](ScreenModel& model) {
         model.cursor_mark() = CursorMark{true, true, 3, 40};
       }},
      {"a row scrolled under the mark",
       [](ScreenModel& model) {
         print_line(model, "scrolled in", 13);
         model.cursor_mark() = CursorMark{true, true, 24, 1};
       }},
      {"the mark hidden", [](ScreenModel& model) { model.cursor_mark().visible = false; }},
      {"cleared", [](ScreenModel& model) { model.clear(); }},
      {"a new run's model",
       [](ScreenModel& model) {
         model = ScreenModel();
         model.reset();
         print_line(model, "a new run", 15);
       }},
  };
  return steps;
}

// After each change the model is presented, and its changes forgotten, as
// the library does before every key wait.
TEST_P(PresentationContract, PresentShowsTheModelExactly) {
  ScreenModel model;
  model.reset();
  for (const Step& step : screens()) {
    step.change(model);
    presentation().present(model);
    model.forget_changes();
    EXPECT_EQ(fixture().differences(model), "") << "after " << step.name;
  }
}

// A screen at a question, as the library presents it before it waits.
ScreenModel question() {
  ScreenModel model;
  model.reset();
  print_line(model, "AK CHCES GRAFICKY VYSTUP, ZADAJ 1", 11);
  term::print_item(model, "? ");
  model.cursor_mark() = CursorMark{true, false, model.cursor_row(), model.cursor_col()};
  return model;
}

// Every key the editor knows (Ctrl+J is the line feed it ignores, Ctrl+A one
// it refuses), typed as the user types while the program waits.
std::vector<Key> every_key() {
  std::vector<Key> keys;
  for (char c = ' '; c <= '~'; ++c) keys.push_back(Key::character(c));
  for (const KeyCode code :
       {KeyCode::enter, KeyCode::backspace, KeyCode::del, KeyCode::left, KeyCode::right,
        KeyCode::home, KeyCode::end, KeyCode::ctrl_left, KeyCode::ctrl_right, KeyCode::ctrl_end,
        KeyCode::escape, KeyCode::tab, KeyCode::insert, KeyCode::ctrl_t, KeyCode::ctrl_c,
        KeyCode::line_feed, KeyCode::refused}) {
    keys.push_back(Key::of(code));
  }
  return keys;
}

TEST_P(PresentationContract, EachKeyComesBackAsTyped) {
  ScreenModel model = question();
  presentation().present(model);
  model.forget_changes();
  for (const Key& key : every_key()) {
    fixture().type({key});
    ASSERT_EQ(read_key(), key);
  }
}

// Typed faster than the program reads: an answer with its edits comes back
// whole and in order. An Esc comes last, as on a terminal an Esc followed
// at once by another key is Alt with that key.
TEST_P(PresentationContract, KeysTypedAheadComeBackInOrder) {
  ScreenModel model = question();
  presentation().present(model);
  model.forget_changes();
  std::vector<Key> keys = term::keys_for("-12.5E3 x");
  for (const KeyCode code :
       {KeyCode::backspace, KeyCode::left, KeyCode::home, KeyCode::insert, KeyCode::del,
        KeyCode::end, KeyCode::ctrl_left, KeyCode::ctrl_right, KeyCode::ctrl_end, KeyCode::tab,
        KeyCode::ctrl_t, KeyCode::right, KeyCode::enter, KeyCode::escape}) {
    keys.push_back(Key::of(code));
  }
  fixture().type(keys);
  std::vector<Key> read;
  for (std::size_t i = 0; i < keys.size(); ++i) read.push_back(read_key());
  EXPECT_EQ(read, keys);
}

// Before a fault report's key wait: the keys typed so far are thrown away,
// and the next key is the one typed once the report is up.
TEST_P(PresentationContract, SettleThrowsAwayTheKeysTypedSoFar) {
  ScreenModel model = question();
  presentation().present(model);
  model.forget_changes();
  fixture().type(term::keys_for("123\r"));
  presentation().settle_and_discard_keys();
  if (!fixture().settle_discards_every_key()) {
    EXPECT_EQ(read_key(), Key::of(KeyCode::enter)) << "the last key was not kept";
    return;
  }
  fixture().type({Key::character('9')});
  EXPECT_EQ(read_key(), Key::character('9')) << "a key typed before was kept";
}

// While the run waits for a printer: Ctrl+C typed is seen without a key
// wait, and keys typed without it are neither taken nor lost.
TEST_P(PresentationContract, BreakIsSeenWhileThePrinterWaits) {
  if (!fixture().sees_break_while_busy()) GTEST_SKIP() << "no printer of its keeps the run waiting";
  ScreenModel model = question();
  presentation().present(model);
  model.forget_changes();
  fixture().type(term::keys_for("12"));
  EXPECT_FALSE(presentation().break_pressed());
  EXPECT_EQ(read_key(), Key::character('1'));
  EXPECT_EQ(read_key(), Key::character('2'));
  fixture().type({Key::of(KeyCode::ctrl_c)});
  EXPECT_TRUE(presentation().break_pressed());
}

TEST_P(PresentationContract, RestorePutsTheDisplayBackAndASecondChangesNothing) {
  ScreenModel model = question();
  model.cursor_mark().insert = true;
  presentation().present(model);
  model.forget_changes();
  presentation().restore();
  EXPECT_EQ(fixture().not_put_back(), "") << "after the first restore";
  const std::string once = fixture().state();
  presentation().restore();
  EXPECT_EQ(fixture().state(), once) << "the second restore did something";
  EXPECT_EQ(fixture().not_put_back(), "") << "after the second restore";
}

// After a normal end the library presents the last screen, with no line
// edited, and calls hold_last_screen() before restore().
TEST_P(PresentationContract, TheLastScreenStaysUntilItIsSeen) {
  ScreenModel last;
  last.reset();
  for (int i = 0; i < 6; ++i) print_line(last, "hodnota " + std::to_string(i), 11);
  presentation().present(last);
  last.forget_changes();
  const LastScreen kind = fixture().last_screen();
  // Typed ahead of the end, before the last screen could be read.
  fixture().type({Key::character('a')});
  if (kind == LastScreen::held_for_a_key) fixture().type_later(Key::character('b'));
  hold_last_screen();
  EXPECT_EQ(fixture().differences(last), "") << "once hold_last_screen returned";
  if (kind == LastScreen::held_for_a_key) {
    fixture().type({Key::character('c')});
    EXPECT_EQ(read_key(), Key::character('c'))
        << "the hold did not throw the key typed ahead away, or did not wait for the next";
  } else {
    EXPECT_EQ(read_key(), Key::character('a'))
        << "hold_last_screen took a key where it holds nothing";
  }
  presentation().restore();
  if (kind == LastScreen::stays) {
    EXPECT_EQ(fixture().differences(last), "") << "after restore";
  }
}

}  // namespace
}  // namespace contract
