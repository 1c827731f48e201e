// SPDX-License-Identifier: MIT
// Printouts: what the printer is sent until the program goes back to the
// screen is one printout, handed to the device as soon as any screen,
// drawing or input operation comes, and at the end of the run; a device
// that fails it ends the run there, and is not handed it again. Ctrl+C
// while a device waits ends the run as at an answer, the host's line
// printer too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/printer.h"
#include "core/terminal.h"
#include "printing/line_printer.h"
#include "scripted/scripted.h"
#include "support/device_file.h"
#include "support/test_names.h"

namespace term {
namespace {

// A device that writes down what it is told: the bytes as they come, "|"
// at the end of each printout and "#" at its close.
class LoggingDevice final : public PrinterDevice {
 public:
  LoggingDevice(std::string& log, DeviceStatus at_end) : log_(log), at_end_(at_end) {}
  DeviceStatus open() override { return DeviceStatus::ok; }
  DeviceStatus write(unsigned char byte) override {
    log_ += static_cast<char>(byte);
    return DeviceStatus::ok;
  }
  DeviceStatus end_printout() override {
    log_ += '|';
    return at_end_;
  }
  DeviceStatus close() override {
    log_ += '#';
    return DeviceStatus::ok;
  }

 private:
  std::string& log_;
  DeviceStatus at_end_;
};

RunSettings logging(std::string& log, DeviceStatus at_end = DeviceStatus::ok) {
  RunSettings settings;
  settings.printer_device = [&log, at_end] { return std::make_unique<LoggingDevice>(log, at_end); };
  return settings;
}

struct ScreenOperation {
  const char* name;
  std::function<void()> run;
};

class PrintoutEnd : public testing::TestWithParam<ScreenOperation> {};

// Two printer statements are one printout; the operation after them ends
// it before it does anything else, and the run's end ends the next one.
TEST_P(PrintoutEnd, ComesWithTheFirstScreenOperation) {
  std::string log;
  std::string before_operation;
  std::string after_operation;
  ScriptedPresentation display(keys_for("1\r"));
  const int status = run_scripted(
      display,
      [&] {
        print_text(printer, "a", line_end);
        print_number(printer, 2, line_end);
        before_operation = log;
        GetParam().run();
        after_operation = log;
        print_text(printer, "b", line_end);
      },
      logging(log));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(before_operation, "a\r\n 2 \r\n");
  EXPECT_EQ(after_operation, "a\r\n 2 \r\n|");
  EXPECT_EQ(log, "a\r\n 2 \r\n|b\r\n|#");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintoutEnd,
    testing::Values(ScreenOperation{"SetGraphicsScreen", [] { set_graphics_screen(); }},
                    ScreenOperation{"ClearScreen", [] { clear_screen(); }},
                    ScreenOperation{"SetColor", [] { set_color(10); }},
                    ScreenOperation{"Locate", [] { locate(23, 1); }},
                    ScreenOperation{"PrintText", [] { print_text("AK CHCES", line_end); }},
                    ScreenOperation{"PrintNumber", [] { print_number(1); }},
                    ScreenOperation{"TabTo", [] { tab_to(5); }},
                    ScreenOperation{"DrawLine", [] { draw_line(0, 0, 10, 10); }},
                    ScreenOperation{"PlotPoint", [] { plot_point(1, 1, 14); }},
                    ScreenOperation{"InputNumber", [] { input_number(); }}),
    test_names::by_name);

// A printout the device refuses ends the run at the screen operation, with
// the report located at the print statement, and is not handed over again
// when the run ends.
TEST(PrintoutEnd, RefusedEndsTheRunThere) {
  std::string log;
  ScriptedPresentation display(keys_for(" "));
  const int status = run_scripted(
      display,
      [&] {
        print_text(printer, "a", line_end);  // the locator
        print_text("not reached", line_end);
      },
      logging(log, DeviceStatus::io_error));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(log, "a\r\n|#");
  const auto lines = display.transcript();
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(lines[1].starts_with("Device I/O error in printout_test.cpp:")) << lines[1];
  EXPECT_EQ(lines[3], "Hit any key to return to system");
}

// A device whose printer takes nothing, waiting for it up to `limit` and
// looking at the keyboard meanwhile.
class StalledDevice final : public PrinterDevice {
 public:
  DeviceStatus open() override { return DeviceStatus::ok; }
  DeviceStatus write(unsigned char /*byte*/) override {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
      if (break_pressed()) return DeviceStatus::interrupted;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return DeviceStatus::timeout;
  }
};

// The lines of a run that prints a line on the screen, then to `device`,
// with Ctrl+C typed while the printer works; a key ends the report.
std::vector<std::string> break_while_printing(const PrinterDeviceMaker& device, int& status) {
  RunSettings settings;
  settings.printer_device = device;
  ScriptedPresentation display(keys_for("\x03 "));
  status = run_scripted(
      display,
      [] {
        print_text("on the screen", line_end);
        print_text(printer, std::string(8000, 'x'), line_end);
        print_text("not reached", line_end);
      },
      settings);
  return display.transcript();
}

const std::vector<std::string> broken_off = {"on the screen", "*Break*",
                                             "Hit any key to return to system"};

TEST(BreakWhilePrinting, EndsTheRunAsAtAnAnswer) {
  int status = 0;
  const auto lines = break_while_printing([] { return std::make_unique<StalledDevice>(); }, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines, broken_off);
}

// The host's line printer on a FIFO whose reader takes nothing: once the
// FIFO is full, Ctrl+C ends the wait long before the stall limit would.
TEST(BreakWhilePrinting, EndsTheLinePrintersWait) {
  const test_device::Fifo fifo;
  const int reader = ::open(fifo.path().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  int status = 0;
  const auto lines = break_while_printing(
      [&] {
        return std::make_unique<LinePrinter>(fifo.path(), MissingPath::unavailable,
                                             std::chrono::seconds(60));
      },
      status);
  ::close(reader);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines, broken_off);
}

}  // namespace
}  // namespace term
