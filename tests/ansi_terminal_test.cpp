// The terminal presentation on a pty: its output is played on a small screen
// emulator that knows only the sequences the presentation may send, and the
// result is compared with the model.
#include "display/ansi_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fault.h"
#include "support/key_print.h"
#include "support/palette.h"
#include "support/pty.h"
#include "support/vt_screen.h"

namespace term {
namespace {

using test_pty::Pty;
using test_vt::Emulator;

void expect_shows(Emulator& emu, const ScreenModel& model, const std::string& step) {
  for (int r = 1; r <= ScreenModel::rows; ++r) {
    for (int c = 1; c <= ScreenModel::width; ++c) {
      const Emulator::Cell& shown = emu.at(r, c);
      const Cell& cell = model.cell(r, c);
      ASSERT_EQ(shown.ch, cell.ch) << step << " at " << r << "," << c;
      ASSERT_TRUE(shown.black_bg) << step << " at " << r << "," << c;
      if (cell.ch != ' ') {
        ASSERT_EQ(shown.fg, cell.color) << step << " at " << r << "," << c;
      }
    }
  }
  const CursorMark& mark = model.cursor_mark();
  ASSERT_EQ(emu.cursor_visible, mark.visible) << step;
  if (mark.visible) {
    EXPECT_EQ(emu.row, mark.row) << step;
    EXPECT_EQ(emu.col, mark.col) << step;
    EXPECT_EQ(emu.cursor_shape, mark.insert ? 2 : 4) << step;
  }
}

void print_line(ScreenModel& model, const std::string& text, int color) {
  model.set_color(color);
  print_item(model, text);
  model.line_end();
}

class AnsiTerminalOnPty : public ::testing::TestWithParam<bool> {};

TEST_P(AnsiTerminalOnPty, TerminalShowsTheModelThroughScrollsAndChanges) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{GetParam(), false});
  Emulator emu;
  emu.play(pty.output());
  ASSERT_TRUE(emu.alternate);

  ScreenModel model;
  model.reset();
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"every colour",
       [&] {
         for (int c = 0; c < 16; ++c) {
           model.set_color(c);
           // Appended, not "C" + a temporary: g++ 12 at -O3 warns falsely on that.
           print_item(model, std::string("C").append(std::to_string(c)).append(" "));
         }
         model.line_end();
       }},
      {"a screenful and more",
       [&] {
         for (int i = 0; i < 30; ++i) print_line(model, "line " + std::to_string(i), i % 16);
       }},
      {"one row scrolled", [&] { print_line(model, "one more", 14); }},
      {"three rows scrolled, row 25 stays",
       [&] {
         model.write_bottom_row("bottom row", 7);
         for (int i = 0; i < 3; ++i) print_line(model, "three " + std::to_string(i), 10);
       }},
      {"a full line in column 80", [&] { print_line(model, std::string(80, '#'), 11); }},
      {"cells changed with short and long gaps",
       [&] {
         model.locate(5, 1);
         model.set_color(4);
         model.put('x');
         model.locate(5, 3);
         model.put('y');
         model.locate(5, 40);
         model.set_color(5);
         model.put('z');
       }},
      {"colour changed, text kept",
       [&] {
         model.locate(6, 1);
         model.set_color(2);
         for (const char c : model.row_line(6)) model.put(c);
       }},
      {"cursor in overwrite mode",
       [&] {
         model.cursor_mark() = CursorMark{true, false, 24, 5};
       }},
      {"cursor in insert mode after a scroll",
       [&] {
         print_line(model, "typed", 15);
         model.cursor_mark() = CursorMark{true, true, 23, 80};
       }},
      {"cursor hidden", [&] { model.cursor_mark().visible = false; }},
      {"cleared", [&] { model.clear(); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    terminal.present(model);
    emu.play(pty.output());
    expect_shows(emu, model, name);
  }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, AnsiTerminalOnPty, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                           return mode.param ? "truecolor" : "standard";
                         });

TEST(AnsiTerminal, ScrollingOneRowCostsAFewBytesAndNothingChangedCostsNothing) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{true, false});
  pty.output();
  ScreenModel model;
  model.reset();
  for (int i = 0; i < 24; ++i) print_line(model, "a row of text number " + std::to_string(i), 15);
  terminal.present(model);
  pty.output();

  terminal.present(model);
  EXPECT_EQ(pty.output(), "");

  print_line(model, "new", 15);
  terminal.present(model);
  const std::string scrolled = pty.output();
  EXPECT_LT(scrolled.size(), 32u) << scrolled;
}

// Going back along a row costs less than a colour: on a row where two
// colours alternate (a graph's curves), each is set once.
TEST(AnsiTerminal, ARowOfAlternatingColoursSetsEachColourOnce) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, false});
  Emulator emu;
  emu.play(pty.output());
  ScreenModel model;
  model.reset();
  for (int i = 0; i < 8; ++i) {
    model.locate(3, 1 + 2 * i);
    model.set_color(i % 2 == 0 ? 2 : 4);
    model.put('x');
  }
  terminal.present(model);
  const std::string sent = pty.output();
  emu.play(sent);
  expect_shows(emu, model, "alternating colours");
  const auto count = [&](std::string_view sequence) {
    int found = 0;
    for (auto at = sent.find(sequence); at != std::string::npos; at = sent.find(sequence, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(count("\x1b[32m"), 1) << sent;  // green, EGA 2
  EXPECT_EQ(count("\x1b[31m"), 1) << sent;  // red, EGA 4
}

TEST(AnsiTerminal, RestorePutsTheTerminalBackOnce) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, false});
  termios raw{};
  ::tcgetattr(pty.marker, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  pty.output();

  terminal.restore();
  Emulator emu;
  emu.alternate = true;
  emu.wrap = false;
  emu.cursor_visible = false;
  emu.cursor_shape = 4;
  emu.top = 1;
  emu.bottom = 24;
  emu.play(pty.output());
  EXPECT_FALSE(emu.alternate);
  EXPECT_TRUE(emu.wrap);
  EXPECT_TRUE(emu.cursor_visible);
  EXPECT_EQ(emu.cursor_shape, 0);
  EXPECT_EQ(emu.bottom, 25);
  termios now{};
  ::tcgetattr(pty.marker, &now);
  EXPECT_EQ(now.c_lflag, pty.original.c_lflag);
  EXPECT_EQ(now.c_iflag, pty.original.c_iflag);
  EXPECT_EQ(now.c_oflag, pty.original.c_oflag);

  terminal.restore();
  EXPECT_EQ(pty.output(), "");
}

TEST(AnsiTerminal, ReadsKeysUntilTheTerminalGoesAway) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, false});
  pty.type("a\x1b[3~\r");
  EXPECT_EQ(terminal.read_key(), Key::character('a'));
  EXPECT_EQ(terminal.read_key(), Key::of(KeyCode::del));
  EXPECT_EQ(terminal.read_key(), Key::of(KeyCode::enter));
  ::close(pty.master);
  pty.master = -1;
  try {
    terminal.read_key();
    FAIL() << "no DisplayClosed";
  } catch (const DisplayClosed& closed) {
    EXPECT_EQ(closed.status, 129);
  }
}

// Typed while the terminal was still in its own mode, where Enter became a
// line feed: the keys are the ones pressed. A line feed typed later is one.
TEST(AnsiTerminal, ReadsKeysTypedBeforeItBeganAsTyped) {
  Pty pty;
  pty.type("12\r34");
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, false});
  pty.type("\n5\r");
  std::vector<Key> keys(8);
  for (Key& key : keys) key = terminal.read_key();
  const std::vector<Key> expected = {Key::character('1'),     Key::character('2'),
                                     Key::of(KeyCode::enter), Key::character('3'),
                                     Key::character('4'),     Key::of(KeyCode::line_feed),
                                     Key::character('5'),     Key::of(KeyCode::enter)};
  EXPECT_EQ(keys, expected);
}

TEST(AnsiTerminal, TooSmallTerminalAsksToBeEnlargedThenShowsTheScreen) {
  Pty pty(70, 20);
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, true});
  EXPECT_NE(pty.output().find("this one is 70 x 20"), std::string::npos);

  ScreenModel model;
  model.reset();
  print_line(model, "hidden for now", 15);
  terminal.present(model);
  EXPECT_EQ(pty.output(), "");
  pty.type("x\x03");
  EXPECT_EQ(terminal.read_key(), Key::of(KeyCode::ctrl_c));

  pty.resize(100, 30);
  ::raise(SIGWINCH);
  terminal.present(model);
  Emulator emu;
  emu.wrap = false;
  emu.play(pty.output());
  expect_shows(emu, model, "after enlarging");
}

// A run that dies in a forked child: death tests need a real fork, which
// qemu-user does not give.
bool forks_cannot_be_checked() {
  return std::getenv("AGROMACH_EMULATED_RUN") != nullptr;
}

// After the child's run on `pty` ended: the terminal shows its own screen
// with the cursor, auto-wrap and colours of before, in the modes it had.
void expect_left_as_found(const Pty& pty) {
  Emulator emu;
  emu.play(pty.output());
  EXPECT_FALSE(emu.alternate);
  EXPECT_TRUE(emu.wrap);
  EXPECT_TRUE(emu.cursor_visible);
  EXPECT_EQ(emu.fg, -1);
  EXPECT_FALSE(emu.black_bg);
  termios now{};
  ::tcgetattr(pty.marker, &now);
  EXPECT_EQ(now.c_lflag, pty.original.c_lflag);
  EXPECT_EQ(now.c_iflag, pty.original.c_iflag);
  EXPECT_EQ(now.c_oflag, pty.original.c_oflag);
}

// Every signal whose default action ends the process.
class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalThenEndsTheProcessWithIt) {
  if (forks_cannot_be_checked()) GTEST_SKIP() << "no death tests under an emulator";
  const int sig = GetParam();
  Pty pty;
  EXPECT_EXIT(
      {
        AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, true});
        ::raise(sig);
        std::_Exit(0);
      },
      testing::KilledBySignal(sig), "");
  expect_left_as_found(pty);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS,
                                         SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
                                         SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
                                         SIGIO, SIGPWR, SIGSYS, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX),
                         [](const testing::TestParamInfo<int>& signal_info) {
                           const int sig = signal_info.param;
                           if (sig >= SIGRTMIN)
                             return "RTMIN_plus_" + std::to_string(sig - SIGRTMIN);
                           return std::string(sigabbrev_np(sig));
                         });

volatile bool keep_recursing = true;

// Calls itself until the stack runs out.
int use_up_the_stack(int depth) {
  // NOLINTNEXTLINE(modernize-avoid-c-arrays): a frame the compiler must keep.
  volatile char frame[1024] = {};
  frame[0] = static_cast<char>(depth);
  if (!keep_recursing) return 0;
  return use_up_the_stack(depth + 1) + frame[0];
}

// The handler runs on a stack of its own: a stack overflow still restores.
TEST(AnsiTerminalCrash, StackOverflowRestoresTheTerminal) {
  if (forks_cannot_be_checked()) GTEST_SKIP() << "no death tests under an emulator";
  Pty pty;
  EXPECT_EXIT(
      {
        AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, true});
        std::_Exit(use_up_the_stack(0));
      },
      testing::KilledBySignal(SIGSEGV), "");
  expect_left_as_found(pty);
}

// A stop the kernel discards, as it does for a process whose shell has no
// job control (here: the only process of its own session): the run goes on
// in raw mode on its screen, not in the terminal's own mode.
TEST(AnsiTerminalStop, StopThatCannotHappenComesBackToTheScreen) {
  if (forks_cannot_be_checked()) GTEST_SKIP() << "no death tests under an emulator";
  Pty pty;
  EXPECT_EXIT(
      {
        ::setsid();
        AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{false, true});
        ::raise(SIGTSTP);
        ScreenModel model;
        model.reset();
        terminal.present(model);
        termios now{};
        ::tcgetattr(pty.marker, &now);
        std::_Exit((now.c_lflag & (ICANON | ECHO)) == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace term
