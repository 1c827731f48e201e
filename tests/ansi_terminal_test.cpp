// SPDX-License-Identifier: MIT
// The terminal presentation on a pty: its output is played on a small screen
// emulator that knows only the sequences the presentation may send, and the
// result is compared with the model.
#include "terminal/ansi_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/fault.h"
#include "core/terminal.h"
#include "messages/messages.h"
#include "support/key_print.h"
#include "support/palette.h"
#include "support/pty.h"
#include "support/test_names.h"
#include "support/vt_screen.h"

namespace term {
namespace {

using test_names::PrintTo;
using test_pty::Pty;
using test_vt::Emulator;

// The emulator's rows show the screen rows from `first` on.
void expect_shows(Emulator& emu, const ScreenModel& model, const std::string& step, int first = 1) {
  for (int r = first; r < first + emu.lines && r <= ScreenModel::rows; ++r) {
    for (int c = 1; c <= ScreenModel::width; ++c) {
      const Emulator::Cell& shown = emu.at(r - first + 1, c);
      const Cell& cell = model.cell(r, c);
      const char32_t braille = shown_cell(model, r, c).glyph;
      if (braille >= U'\u2800') {
        // Drawn pixels in a blank cell: the pattern, in UTF-8.
        const std::string pattern = {static_cast<char>(0xE0 | (braille >> 12)),
                                     static_cast<char>(0x80 | ((braille >> 6) & 0x3F)),
                                     static_cast<char>(0x80 | (braille & 0x3F))};
        ASSERT_EQ(shown.text, pattern) << step << " at " << r << "," << c;
        continue;
      }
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
    EXPECT_EQ(emu.row, mark.row - first + 1) << step;
    EXPECT_EQ(emu.col, mark.col) << step;
    EXPECT_EQ(emu.cursor_shape, mark.insert ? 2 : 4) << step;
  }
}

void print_line(ScreenModel& model, const std::string& text, int color) {
  model.set_color(color);
  print_item(model, text);
  model.line_end();
}

// The colour modes: 24-bit or the terminal's own colours, in either palette
// (the high-contrast one goes as the 256-colour palette's entries).
struct ColourMode {
  const char* name;
  bool truecolor;
  Contrast contrast;
};

class AnsiTerminalOnPty : public ::testing::TestWithParam<ColourMode> {
 protected:
  AnsiTerminalOptions options() const {
    return AnsiTerminalOptions{.truecolor = GetParam().truecolor,
                               .handle_signals = false,
                               .contrast = GetParam().contrast};
  }
  // An emulator that reads the colours in the mode's palette.
  static Emulator emulator() {
    Emulator emu;
    if (GetParam().contrast == Contrast::high) emu.palette = &test_palette::high_contrast_rgb;
    return emu;
  }
};

TEST_P(AnsiTerminalOnPty, TerminalShowsTheModelThroughScrollsAndChanges) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, options());
  Emulator emu = emulator();
  emu.play(pty.output());
  ASSERT_TRUE(emu.alternate);
  ASSERT_TRUE(emu.application_keypad);
  ASSERT_TRUE(emu.bracketed_paste);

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

// A screen cleared and filled again, which goes as an erased terminal and
// its text, sets no colour that is still in force: neither the text's, nor
// the black background, in either colour mode.
TEST_P(AnsiTerminalOnPty, AClearedScreenSetsNoColourStillInForce) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, options());
  Emulator emu = emulator();
  emu.play(pty.output());
  ScreenModel model;
  model.reset();
  for (int i = 0; i < 20; ++i) print_line(model, "first screen, row " + std::to_string(i), 11);
  terminal.present(model);
  emu.play(pty.output());

  model.clear();
  for (int i = 0; i < 20; ++i) print_line(model, "second screen, row " + std::to_string(i), 11);
  terminal.present(model);
  const std::string sent = pty.output();
  emu.play(sent);
  expect_shows(emu, model, "second screen");
  ASSERT_NE(sent.find("\x1b[2J"), std::string::npos) << "sent as an erased terminal: " << sent;
  for (auto at = sent.find("\x1b["); at != std::string::npos; at = sent.find("\x1b[", at + 1)) {
    const auto end = sent.find_first_not_of("0123456789;", at + 2);
    EXPECT_FALSE(end != std::string::npos && sent[end] == 'm')
        << "a colour was set: " << sent.substr(at, end + 1 - at);
  }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, AnsiTerminalOnPty,
                         ::testing::Values(ColourMode{"standard", false, Contrast::normal},
                                           ColourMode{"truecolor", true, Contrast::normal},
                                           ColourMode{"HighContrast256", false, Contrast::high},
                                           ColourMode{"HighContrastTruecolor", true,
                                                      Contrast::high}),
                         test_names::by_name);

TEST(AnsiTerminal, ScrollingOneRowCostsAFewBytesAndNothingChangedCostsNothing) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.truecolor = true, .handle_signals = false});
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
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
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
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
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
  emu.application_keypad = true;
  emu.bracketed_paste = true;
  emu.play(pty.output());
  EXPECT_FALSE(emu.alternate);
  EXPECT_FALSE(emu.application_keypad);
  EXPECT_FALSE(emu.bracketed_paste);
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
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
  pty.type("a\x1b[3~\r\x1bOu\x1bOM");
  EXPECT_EQ(terminal.read_key(), Key::character('a'));
  EXPECT_EQ(terminal.read_key(), Key::of(KeyCode::del));
  EXPECT_EQ(terminal.read_key(), Key::of(KeyCode::enter));
  EXPECT_EQ(terminal.read_key(), Key::character('5'));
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

// A paste of 100,000 characters into an answer: the line takes 255 of them,
// and the run of the others, each refused, rings the terminal's bell once.
TEST(AnsiTerminal, ARunOfRefusedKeysRingsOnce) {
  if (std::getenv("AGROMACH_EMULATED_RUN") != nullptr) {
    GTEST_SKIP() << "under qemu-user a pty typed into and read by threads does not end";
  }
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
  const std::string paste = "\x1b[200~" + std::string(100'000, 'x') + "\x1b[201~\r";
  std::thread typist([&] { pty.type(paste); });
  std::string shown;
  std::atomic<bool> ended{false};
  std::thread reader([&] {
    char buf[4096];
    for (;;) {
      pollfd fd{pty.master, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) {
        if (ended) return;
        continue;
      }
      const ssize_t n = ::read(pty.master, buf, sizeof buf);
      if (n <= 0) return;
      shown.append(buf, static_cast<std::size_t>(n));
    }
  });
  std::string line;
  const int status = run(terminal, [&] { line = input_text(); });
  ended = true;
  typist.join();
  reader.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line, std::string(255, 'x'));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), 1);
}

// The read and write system calls this process has made so far. The
// address sanitizer makes write calls of its own (it tries memory ranges
// through a pipe), so under it the counts are not this code's alone.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool counts_are_ours = false;
#elif defined(__has_feature)
constexpr bool counts_are_ours = !__has_feature(address_sanitizer);
#else
constexpr bool counts_are_ours = true;
#endif

std::pair<long, long> system_calls() {
  std::ifstream in("/proc/self/io");
  long reads = 0;
  long writes = 0;
  std::string name;
  long value = 0;
  while (in >> name >> value) {
    if (name == "syscr:") reads = value;
    if (name == "syscw:") writes = value;
  }
  return {reads, writes};
}

// A paste of 200 characters, read at once, each one echoed as a key is: the
// echo goes in one write, and the wait for the keys reads the terminal, not
// the signals' pipe at every key.
TEST(AnsiTerminal, APasteIsEchoedInOneWrite) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
  ScreenModel model;
  model.reset();
  terminal.present(model);
  Emulator emu;
  emu.play(pty.output());
  pty.type("\x1b[200~" + std::string(200, 'x') + "\x1b[201~");
  // Until the terminal holds all of it.
  pollfd typed{pty.marker, POLLIN, 0};
  ASSERT_EQ(::poll(&typed, 1, 5000), 1);
  // What reading the counts costs by itself.
  const auto [reads_counted, writes_counted] = system_calls();
  const auto [reads_before, writes_before] = system_calls();
  const long counting = reads_before - reads_counted;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(terminal.read_key(), Key::character('x'));
    model.forget_changes();
    model.put('x');
    terminal.present(model);
  }
  const auto [reads_after, writes_after] = system_calls();
  if (counts_are_ours) {
    EXPECT_EQ(writes_after - writes_before - (writes_before - writes_counted), 1);
    EXPECT_LE(reads_after - reads_before - counting, 2);
  }
  emu.play(pty.output());
  expect_shows(emu, model, "the paste's echo");
}

// Typed while the terminal was still in its own mode, where Enter became a
// line feed: the keys are the ones pressed. A line feed typed later is one.
TEST(AnsiTerminal, ReadsKeysTypedBeforeItBeganAsTyped) {
  Pty pty;
  pty.type("12\r34");
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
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
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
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

// A terminal resized between 25 and 24 rows, the key guide switched on and
// off: 25 rows show the whole screen, 24 rows show rows 1 to 24, or 2 to 25
// while the guide is on.
TEST(AnsiTerminal, ShowsTheRowsThatFitAsItIsResizedAndTheKeyGuideComesAndGoes) {
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
  Emulator emu;
  emu.play(pty.output());
  ScreenModel model;
  model.reset();
  for (int i = 0; i < 30; ++i) print_line(model, "row of text " + std::to_string(i), 1 + i % 15);
  model.cursor_mark() = CursorMark{true, false, 24, 3};
  struct Step {
    const char* name;
    int lines;
    bool guide;
    int first;
  };
  const std::array<Step, 6> steps = {{
      {"25 rows, guide on", 25, true, 1},
      {"24 rows, guide on", 24, true, 2},
      {"24 rows, guide switched off", 24, false, 1},
      {"24 rows, guide switched on", 24, true, 2},
      {"25 rows again", 25, true, 1},
      {"24 rows, guide off", 24, false, 1},
  }};
  for (const Step& step : steps) {
    if (step.lines != emu.lines) {
      pty.resize(80, step.lines);
      ::raise(SIGWINCH);
      emu.lines = step.lines;
    }
    model.write_bottom_row(step.guide ? "the key guide" : "", 7);
    print_line(model, step.name, 14);
    model.cursor_mark().row = 24;
    terminal.present(model);
    emu.play(pty.output());
    expect_shows(emu, model, step.name, step.first);
  }
}

// On 24 rows, row 25 comes into sight (and row 1 goes) only for text there,
// and never while a line is edited on row 1; pixels drawn in row 25 (costs
// far below a graph's frame) do not cost row 1, where the frame's top is.
TEST(AnsiTerminal, OnTwentyFourRowsRow25ComesIntoSightOnlyForItsText) {
  struct Case {
    const char* name;
    bool guide;
    bool pixels_in_row_25;
    int mark_row;
    int first;
  };
  const std::array<Case, 4> cases = {{
      {"the key guide", true, false, 24, 2},
      {"drawn pixels alone", false, true, 24, 1},
      {"the key guide over drawn pixels", true, true, 24, 2},
      {"the key guide while row 1 is edited", true, false, 1, 1},
  }};
  for (const Case& c : cases) {
    Pty pty(80, 24);
    AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
    Emulator emu(24);
    emu.play(pty.output());
    ScreenModel model;
    model.reset();
    for (int x = 100; x <= 600; ++x) model.draw_pixel(x, 10, 11);  // a frame's top, in row 1
    print_line(model, "row one", 15);
    if (c.pixels_in_row_25) {
      for (int x = 100; x <= 300; ++x) model.draw_pixel(x, 340, 2);
    }
    if (c.guide) model.write_bottom_row("the key guide", 7);
    model.cursor_mark() = CursorMark{true, false, c.mark_row, 9};
    terminal.present(model);
    emu.play(pty.output());
    expect_shows(emu, model, c.name, c.first);
  }
}

// The notice of a terminal too small is a message of the program's own, in
// the user's language; the screen it stands for is not.
TEST(AnsiTerminal, TooSmallNoticeIsInTheUsersLanguage) {
  struct Case {
    const char* language;
    std::array<const char*, 3> lines;
  };
  const std::array<Case, 2> cases{{
      {"",
       {"This program needs a terminal of at least 80 x 24;", "this one is 60 x 20.",
        "Please enlarge it."}},
      {"sk",
       {"Tento program potrebuje terminal velky aspon 80 x 24;", "tento ma 60 x 20.",
        "Zvacsite ho, prosim."}},
  }};
  for (const Case& c : cases) {
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LANGUAGE", c.language, 1);
    term::use_the_users_language();
    Pty pty(60, 20);
    AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
    const std::string shown = pty.output();
    for (const char* line : c.lines) {
      EXPECT_NE(shown.find(line), std::string::npos) << c.language << ": " << line;
    }
    terminal.restore();
  }
  ::unsetenv("LANGUAGE");
  std::setlocale(LC_MESSAGES, "C");
}

// Where the screen cannot be seen, the report's key wait does not ask for a
// second Ctrl+C: the one that stopped the run ends it.
TEST(AnsiTerminal, TooSmallTerminalEndsTheRunAtTheFirstCtrlC) {
  if (std::getenv("AGROMACH_EMULATED_RUN") != nullptr) {
    GTEST_SKIP() << "under qemu-user this test does not end";
  }
  Pty pty(80, 23);
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
  EXPECT_NE(pty.output().find("at least 80 x 24"), std::string::npos);
  pty.type("\x03");
  EXPECT_EQ(terminal.read_key(), Key::of(KeyCode::ctrl_c));
  terminal.settle_and_discard_keys();
  std::atomic<bool> taken{false};
  // Where the wait would go on, a second press ends it, and the test fails.
  std::thread second_press([&] {
    for (int i = 0; i < 100 && !taken; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!taken) pty.type("\x03");
  });
  const Key key = terminal.read_key();
  taken = true;
  second_press.join();
  EXPECT_EQ(key, Key::of(KeyCode::ignored)) << "the report waited for another key";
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
  const std::string sent = pty.output();
  EXPECT_NE(sent.find("\x1b="), std::string::npos) << "the keypad was never in application mode";
  EXPECT_NE(sent.find("\x1b[?2004h"), std::string::npos) << "bracketed paste was never on";
  emu.play(sent);
  EXPECT_FALSE(emu.alternate);
  EXPECT_FALSE(emu.application_keypad);
  EXPECT_FALSE(emu.bracketed_paste);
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
        AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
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

// A terminal that has stopped reading what it is sent (a stalled ssh
// session: the pty's output is never read here), the run waiting to write
// the next screen: a terminating signal ends it at once with that signal,
// the settings put back, and the restore string is what the terminal gets
// once it reads again, in place of the screens it never took.
TEST(AnsiTerminalStalled, TerminatingSignalEndsTheRunAtOnce) {
  if (forks_cannot_be_checked()) GTEST_SKIP() << "no forks checked under an emulator";
  Pty pty;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
    ScreenModel model;
    model.reset();
    for (int i = 0;; ++i) {
      print_line(model, std::string(70, static_cast<char>('a' + i % 26)), 1 + i % 15);
      terminal.present(model);
      model.forget_changes();
    }
  }
  // Long enough to fill what the pty holds many times over.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 200 && ended == 0; ++i) {
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "still running 2 s after SIGTERM";
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  termios now{};
  ::tcgetattr(pty.marker, &now);
  EXPECT_EQ(now.c_lflag, pty.original.c_lflag);
  EXPECT_EQ(now.c_iflag, pty.original.c_iflag);
  Emulator emu;
  emu.alternate = true;
  emu.application_keypad = true;
  emu.bracketed_paste = true;
  emu.wrap = false;
  emu.cursor_visible = false;
  emu.play(pty.output());
  EXPECT_FALSE(emu.alternate);
  EXPECT_FALSE(emu.application_keypad);
  EXPECT_FALSE(emu.bracketed_paste);
  EXPECT_TRUE(emu.wrap);
  EXPECT_TRUE(emu.cursor_visible);
}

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
        AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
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
        AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = true});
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
