// SPDX-License-Identifier: MIT
// Bad input at scale, typed into a real run on the terminal presentation
// over a pty: a paste of 10,000 lines that are no numbers, then a stream of
// random bytes (invalid UTF-8, NUL, lone Esc, a sequence that never ends),
// all at one answer. The run neither crashes nor hangs, the terminal is sent
// nothing but printable ASCII and the presentation's own sequences, and the
// answer typed after it all, and the next one, are taken as typed.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "core/terminal.h"
#include "support/pty.h"
#include "terminal/ansi_terminal.h"

namespace term {
namespace {

using test_pty::Pty;

// 10,000 lines, each refused ("Redo from start"); every 1000th is longer
// than a line may be.
std::string paste() {
  constexpr std::string_view refused[] = {"x", "1,5", ",", "--", "1.2.3", "5x", "E E"};
  std::string text;
  for (int i = 0; i < 10'000; ++i) {
    if (i % 1000 == 999) {
      text += std::string(300, 'a');
    } else {
      text += refused[static_cast<std::size_t>(i) % std::size(refused)];
    }
    text += '\r';
  }
  return text;
}

// Random bytes with NULs, bytes outside UTF-8 and cut UTF-8 characters among
// them, lone Escs and a sequence of 20,000 parameter bytes; no Enter (CR,
// keypad Enter) and no Ctrl+C, which would end the answer or the run.
std::string random_bytes() {
  std::mt19937 random(20240601);
  std::string bytes;
  for (int i = 0; i < 8192; ++i) {
    auto byte = static_cast<char>(random() & 0xFF);
    if (byte == '\r' || byte == '\x03') byte = '\0';
    bytes += byte;
    if (i % 1024 == 0) bytes += "\xc3\x1b\xe2\x82\xff\x80";
    if (i == 4000) bytes += "\x1b[" + std::string(20'000, ';') + "1";
  }
  for (std::size_t at = bytes.find("\x1bOM"); at != std::string::npos; at = bytes.find("\x1bOM")) {
    bytes.erase(at + 2, 1);
  }
  return bytes;
}

// What the presentation sent, byte for byte: its CSI sequences, printable
// ASCII, the moves it makes with control bytes (carriage return, backspace,
// line feed) and the beep; the first byte of anything else, or npos.
std::size_t first_foreign_byte(const std::string& sent) {
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto byte = static_cast<unsigned char>(sent[i]);
    if (byte == 0x1B) {
      // The keypad's two modes, application and numeric.
      if (i + 1 < sent.size() && (sent[i + 1] == '=' || sent[i + 1] == '>')) {
        ++i;
        continue;
      }
      if (i + 1 >= sent.size() || sent[i + 1] != '[') return i;
      std::size_t end = i + 2;
      while (end < sent.size() && !(sent[end] >= 0x40 && sent[end] <= 0x7E)) ++end;
      if (end == sent.size()) return i;
      i = end;
    } else if (!(byte >= 0x20 && byte <= 0x7E) && byte != '\n' && byte != '\r' && byte != '\b' &&
               byte != '\a') {
      return i;
    }
  }
  return std::string::npos;
}

TEST(BadInput, PasteAndRandomBytesAtAnAnswerLeaveTheNextAnswersWorking) {
  if (std::getenv("AGROMACH_EMULATED_RUN") != nullptr) {
    GTEST_SKIP() << "under qemu-user the run takes more than ten minutes to read the paste";
  }
  Pty pty;
  AnsiTerminal terminal(pty.slave, AnsiTerminalOptions{.handle_signals = false});
  Single first = -1;
  Single second = -1;
  std::atomic<int> status{-1};
  std::thread run_thread([&] {
    status = run(terminal, [&] {
      set_graphics_screen();
      print_text("FIRST", line_end);
      first = input_number();
      print_text("SECOND", line_end);
      second = input_number();
      end_program();
    });
  });

  // Everything the presentation writes is read at once, so that it never
  // waits for the test.
  std::string sent;
  std::atomic<std::size_t> sent_size{0};
  std::atomic<bool> ended{false};
  std::thread read_thread([&] {
    char buffer[65536];
    while (!ended) {
      pollfd ready{pty.master, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      const ssize_t got = ::read(pty.master, buffer, sizeof buffer);
      if (got <= 0) break;
      sent.append(buffer, static_cast<std::size_t>(got));
      sent_size = sent.size();
    }
  });

  using namespace std::chrono_literals;
  const auto type_slowly = [&](std::string_view bytes) {
    // A pty takes a few kilobytes at a time: the run reads them meanwhile.
    for (std::size_t at = 0; at < bytes.size(); at += 512) {
      pty.type(bytes.substr(at, 512));
    }
  };
  // Until the run has read every byte typed and shown what they did: the
  // keyboard has been still for longer than the decoder's wait.
  const auto still = [&] {
    int waiting = 1;
    while (::ioctl(pty.marker, FIONREAD, &waiting) == 0 && waiting > 0) {
      std::this_thread::sleep_for(10ms);
    }
    for (std::size_t before = sent_size + 1; before != sent_size;) {
      before = sent_size;
      std::this_thread::sleep_for(500ms);
    }
  };
  type_slowly(paste());
  type_slowly(random_bytes());
  // The stillness ends any sequence the bytes began; then a lone Esc empties
  // the line, and the answers.
  still();
  pty.type("\x1b");
  still();
  pty.type("7\r8\r");

  const auto deadline = std::chrono::steady_clock::now() + 240s;
  while (status == -1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  if (status == -1) {
    ADD_FAILURE() << "the run hangs";
    std::abort();
  }
  run_thread.join();
  ended = true;
  read_thread.join();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 8);
  const std::size_t foreign = first_foreign_byte(sent);
  EXPECT_EQ(foreign, std::string::npos)
      << "byte " << static_cast<int>(static_cast<unsigned char>(sent[foreign])) << " at " << foreign
      << " of " << sent.size();
  EXPECT_NE(sent.find("Redo from start"), std::string::npos);
}

}  // namespace
}  // namespace term
