// SPDX-License-Identifier: MIT
// show_keys: the bytes a terminal sends for each key, and the key the
// terminal presentation's decoder makes of them. A new terminal's sequences
// are added to key_decoder.cpp from what this shows, not from guesses.
//
//   build/tools/show_keys
//
// It puts the controlling terminal in the raw mode the terminal presentation
// uses (no echo, no line editing, Ctrl+C and Ctrl+Z arrive as bytes, Enter
// as CR), with the keypad in application mode as there, and prints one line for each burst of
// bytes: the bytes in hex, the same bytes as text (control bytes as ^X, Esc as ^[), and the keys
// decoded from them. A lone Esc is told from the start of a sequence by the same 50 ms wait as the
// presentation's. Ctrl+C twice in a row ends it.
//
// The terminal's modes and its numeric keypad are put back however it ends: at the normal end, on
// an error, and on SIGTERM, SIGHUP, SIGINT, SIGQUIT and the crash signals,
// after which it dies of the signal as it would have.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/key_decoder.h"
#include "terminal/ansi_terminal.h"

namespace {

constexpr int escape_wait_ms = 50;

// What a signal handler needs to put the terminal back: set before the
// handlers are installed, read only by them.
int signal_tty = -1;
termios signal_saved{};

constexpr char application_keypad[] = "\x1b=";
constexpr char numeric_keypad[] = "\x1b>";

void restore_and_die(int sig) {
  [[maybe_unused]] const ssize_t n = ::write(signal_tty, numeric_keypad, 2);
  ::tcsetattr(signal_tty, TCSANOW, &signal_saved);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// The terminal, in raw mode while this lives; closed with it.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0) return;
    signal_tty = fd_;
    signal_saved = saved_;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
      std::signal(sig, restore_and_die);
    }
    const termios raw = term::raw_mode_of(saved_);
    raw_ = ::tcsetattr(fd_, TCSADRAIN, &raw) == 0;
    if (raw_) {
      [[maybe_unused]] const ssize_t n = ::write(fd_, application_keypad, 2);
    }
  }
  ~RawMode() {
    if (raw_) {
      [[maybe_unused]] const ssize_t n = ::write(fd_, numeric_keypad, 2);
      ::tcsetattr(fd_, TCSADRAIN, &saved_);
    }
    ::close(fd_);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  bool raw() const { return raw_; }

 private:
  int fd_;
  termios saved_{};
  bool raw_ = false;
};

std::string hex_of(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    std::array<char, 4> hex{};
    std::snprintf(hex.data(), hex.size(), "%02x ", byte);
    text += hex.data();
  }
  return text;
}

std::string text_of(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    if (byte < 0x20) {
      text += '^';
      text += static_cast<char>(byte + 0x40);
    } else if (byte == 0x7F) {
      text += "^?";
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

std::string keys_of(term::KeyDecoder& decoder, int& ctrl_c_in_a_row) {
  std::string text;
  while (const auto key = decoder.take()) {
    if (!text.empty()) text += ", ";
    text += term::key_code_name(key->code);
    if (key->code == term::KeyCode::character) text += std::string(" '") + key->ch + "'";
    ctrl_c_in_a_row = key->code == term::KeyCode::ctrl_c ? ctrl_c_in_a_row + 1 : 0;
  }
  return text;
}

}  // namespace

int main() {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    std::perror("show_keys: /dev/tty");
    return 1;
  }
  const RawMode raw_mode(tty);
  if (!raw_mode.raw()) {
    std::fprintf(stderr, "show_keys: cannot set the terminal to raw mode\n");
    return 1;
  }
  // Output processing is off: every line ends in CR LF.
  const char* const line_end = ::isatty(STDOUT_FILENO) != 0 ? "\r\n" : "\n";
  std::printf("Press keys to see their bytes and keys; Ctrl+C twice ends.%s", line_end);
  std::fflush(stdout);

  term::KeyDecoder decoder(term::AnsiTerminalOptions::from_environment(tty).keypad);
  std::vector<unsigned char> burst;
  int ctrl_c_in_a_row = 0;
  while (ctrl_c_in_a_row < 2) {
    pollfd fd{tty, POLLIN, 0};
    const int ready = ::poll(&fd, 1, decoder.waiting() ? escape_wait_ms : -1);
    if (ready < 0) continue;  // a signal that does not end the run
    if (ready == 0) {
      decoder.timeout();
    } else {
      std::array<unsigned char, 64> bytes{};
      const ssize_t got = ::read(tty, bytes.data(), bytes.size());
      if (got <= 0) break;  // the terminal has gone away
      burst.insert(burst.end(), bytes.begin(), bytes.begin() + got);
      for (ssize_t i = 0; i < got; ++i) decoder.feed(bytes[static_cast<std::size_t>(i)]);
      if (decoder.waiting()) continue;
    }
    const std::string keys = keys_of(decoder, ctrl_c_in_a_row);
    std::printf("%-30s %-16s -> %s%s", hex_of(burst).c_str(), text_of(burst).c_str(), keys.c_str(),
                line_end);
    std::fflush(stdout);
    burst.clear();
  }
  return 0;
}
