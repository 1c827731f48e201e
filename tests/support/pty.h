// SPDX-License-Identifier: MIT
// A pseudo-terminal for the terminal presentation: the presentation gets the
// terminal side, the test reads what it wrote and types keys on the other.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace test_pty {

class Pty {
 public:
  explicit Pty(int cols = 80, int lines = 25) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(lines);
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty");
    }
    ::tcgetattr(slave, &original);
    // The presentation owns (and closes) the terminal side; the test writes
    // its end mark and reads the modes through a second descriptor.
    marker = ::dup(slave);
  }
  ~Pty() {
    if (master >= 0) ::close(master);
    ::close(marker);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void resize(int cols, int lines) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(lines);
    ::ioctl(master, TIOCSWINSZ, &size);
  }

  // Everything the presentation has written so far: read up to an end mark
  // written after it, a sequence the presentation never sends.
  std::string output() const {
    constexpr std::string_view end_mark = "\x1bPend\x1b\\";
    [[maybe_unused]] const ssize_t n = ::write(marker, end_mark.data(), end_mark.size());
    std::string got;
    while (!got.ends_with(end_mark)) {
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 5000) <= 0) {
        ADD_FAILURE() << "no end mark in the output";
        return got;
      }
      char buf[4096];
      const ssize_t r = ::read(master, buf, sizeof buf);
      if (r <= 0) return got;
      got.append(buf, static_cast<std::size_t>(r));
    }
    got.resize(got.size() - end_mark.size());
    return got;
  }

  // Bytes as the keyboard sends them.
  void type(std::string_view bytes) const {
    [[maybe_unused]] const ssize_t n = ::write(master, bytes.data(), bytes.size());
  }

  int master = -1;
  int slave = -1;
  int marker = -1;
  termios original{};
};

}  // namespace test_pty
