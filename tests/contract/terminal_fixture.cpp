// SPDX-License-Identifier: MIT
// The presentation contract on the terminal presentation as a program gets
// it (signals handled), on a pty: keys are the bytes an xterm sends for
// them, and what it shows is its output played on the test's screen
// emulator (support/vt_screen.h).
#include <signal.h>
#include <termios.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contract/presentation_contract.h"
#include "support/pty.h"
#include "support/terminal_shows.h"
#include "support/test_names.h"
#include "support/vt_screen.h"
#include "terminal/ansi_terminal.h"

namespace contract {
namespace {

using term::Key;
using term::KeyCode;

// The bytes of a key: the cursor keys as in the cursor keys' normal mode,
// which the presentation leaves as it is.
std::string_view bytes_of(KeyCode code) {
  switch (code) {
    case KeyCode::enter:
      return "\r";
    case KeyCode::backspace:
      return "\x7f";
    case KeyCode::del:
      return "\x1b[3~";
    case KeyCode::left:
      return "\x1b[D";
    case KeyCode::right:
      return "\x1b[C";
    case KeyCode::home:
      return "\x1b[H";
    case KeyCode::end:
      return "\x1b[F";
    // The 5 after the semicolon is xterm's modifier value for Ctrl; the final letter stays that of
    // the plain key, D for left and C for right.
    case KeyCode::ctrl_left:
      return "\x1b[1;5D";
    case KeyCode::ctrl_right:
      return "\x1b[1;5C";
    case KeyCode::ctrl_end:
      return "\x1b[1;5F";
    case KeyCode::escape:
      return "\x1b";
    case KeyCode::tab:
      return "\t";
    case KeyCode::insert:
      return "\x1b[2~";
    // Ctrl with a letter sends the letter's code less 0x40: T is 0x54, so 0x14, and C is 0x43, so
    // 0x03.
    case KeyCode::ctrl_t:
      return "\x14";
    case KeyCode::ctrl_c:
      return "\x03";
    // Differs from enter only while the terminal's ICRNL input mode is off; with it on, the kernel
    // turns the \r of enter into this byte before a program reads it.
    case KeyCode::line_feed:
      return "\n";
    case KeyCode::refused:
      return "\x01";  // Ctrl+A
    case KeyCode::ignored:
      return "\x1bOP";  // F1
    // A character has no fixed bytes: type() appends key.ch itself and does not ask here.
    case KeyCode::character:
      break;
  }
  return {};
}

// What the process does on the signals a terminal program cares about.
std::string signal_actions() {
  std::string actions;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH}) {
    // With a null new action sigaction is a plain query, so looking changes nothing.
    struct sigaction action {};
    ::sigaction(sig, nullptr, &action);
    // An entry reads like "INT:default ". Which function handles a signal is not part of the text,
    // just that one does.
    actions += std::string(sigabbrev_np(sig)) + ":" +
               (action.sa_handler == SIG_DFL   ? "default"
                : action.sa_handler == SIG_IGN ? "ignored"
                                               : "handled") +
               " ";
  }
  return actions;
}

class TerminalFixture final : public Fixture {
 public:
  // The members are built by now, so this plays whatever constructing terminal_ has sent.
  TerminalFixture() { take_output(); }

  term::Presentation& presentation() override { return terminal_; }
  LastScreen last_screen() const override { return LastScreen::goes_with_restore; }

  void type(const std::vector<Key>& keys) override {
    // The keys are gathered and handed over in one piece: left and then the character a become
    // "\x1b[Da".
    std::string bytes;
    for (const Key& key : keys) {
      if (key.code == KeyCode::character) {
        bytes += key.ch;
      } else {
        bytes += bytes_of(key.code);
      }
    }
    pty_.type(bytes);
  }
  // Since last_screen() answers goes_with_restore, there is no last screen here to type into
  // later, and a call counts as a test failure.
  void type_later(const Key& /*key*/) override {
    ADD_FAILURE() << "the terminal holds no last screen";
  }

  std::string differences(const term::ScreenModel& model) override {
    // The emulator knows only what has been played to it, so pending output has to be taken in
    // before the comparison.
    take_output();
    return terminal_shows::differences(emulator_, model);
  }

  // A text to compare between two moments. The byte count makes output show even where it leaves
  // the screen looking the same.
  std::string state() override {
    take_output();
    const test_vt::Emulator& e = emulator_;
    termios now{};
    ::tcgetattr(pty_.marker, &now);
    std::string state = std::to_string(written_) + " bytes written; alternate " +
                        std::to_string(e.alternate) + ", keypad " +
                        std::to_string(e.application_keypad) + ", wrap " + std::to_string(e.wrap) +
                        ", cursor " + std::to_string(e.cursor_visible) + " shape " +
                        std::to_string(e.cursor_shape) + " at " + std::to_string(e.row) + "," +
                        std::to_string(e.col) + ", rows " + std::to_string(e.top) + ".." +
                        std::to_string(e.bottom) + ", colour " + std::to_string(e.fg) + " on " +
                        (e.black_bg ? "black" : "default") + "; modes " +
                        std::to_string(now.c_iflag) + " " + std::to_string(now.c_oflag) + " " +
                        std::to_string(now.c_lflag) + "; " + signal_actions() + "\n";
    // The emulator counts rows and columns from 1, so both loops include their upper bound.
    for (int r = 1; r <= test_vt::Emulator::h; ++r) {
      for (int c = 1; c <= test_vt::Emulator::w; ++c) state += e.at(r, c).text;
      state += '\n';
    }
    return state;
  }

  std::string not_put_back() override {
    take_output();
    const test_vt::Emulator& e = emulator_;
    std::string wrong;
    // Collects instead of stopping at the first failure, so the result names each thing still
    // changed; an empty result means that these checks all passed.
    const auto expect = [&](bool put_back, const char* what) {
      if (!put_back) wrong += std::string(what) + "; ";
    };
    expect(!e.alternate, "still on the alternate screen");
    expect(!e.application_keypad, "the keypad still in application mode");
    expect(e.wrap, "auto-wrap still off");
    expect(e.cursor_visible && e.cursor_shape == 0, "the cursor hidden or in another shape");
    expect(e.top == 1 && e.bottom == e.lines, "a scroll region left");
    expect(e.fg == -1 && !e.black_bg, "colours left in force");
    termios now{};
    ::tcgetattr(pty_.marker, &now);
    expect(now.c_iflag == pty_.original.c_iflag && now.c_oflag == pty_.original.c_oflag &&
               now.c_lflag == pty_.original.c_lflag,
           "the terminal's modes not as found");
    expect(signal_actions() == found_actions_, "signal handlers left");
    return wrong;
  }

 private:
  // Playing bytes a second time would move the cursor or scroll again, so counting and playing are
  // done together, here alone, on what output() hands over.
  void take_output() {
    const std::string sent = pty_.output();
    written_ += sent.size();
    emulator_.play(sent);
  }

  // As the process had them before its first terminal presentation, so
  // that handlers one case leaves behind show in the next as well.
  static const std::string& process_actions() {
    // Set on the first call, which the first fixture's found_actions_ makes; later fixtures get
    // the same text.
    static const std::string actions = signal_actions();
    return actions;
  }

  test_pty::Pty pty_;
  // Members are initialised in the order they are declared: this must stay ahead of terminal_, so
  // that the actions are read before the presentation can set its handlers, and pty_ ahead of
  // terminal_, which is given its slave end.
  const std::string found_actions_ = process_actions();
  term::AnsiTerminal terminal_{pty_.slave, term::AnsiTerminalOptions{}};
  test_vt::Emulator emulator_;
  std::size_t written_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Terminal, PresentationContract,
                         testing::Values(Maker{"Terminal",
                                               [] { return std::make_unique<TerminalFixture>(); }}),
                         test_names::by_name);

}  // namespace
}  // namespace contract
