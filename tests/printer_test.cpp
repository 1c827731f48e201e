// SPDX-License-Identifier: MIT
// The printer's bytes: its own column, CR LF after every line, the line
// closed at once after the 80th character, nothing more; the device opened
// at the first byte; its faults ending the run through the report. The
// device is the host's line printer on files, pipes and /dev/full.
#include "core/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/terminal.h"
#include "printing/line_printer.h"
#include "scripted/scripted.h"
#include "support/device_file.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

using test_device::DeviceFile;
using test_device::Fifo;

struct ByteCase {
  const char* name;
  std::function<void(Printer&)> send;
  std::string expected;
};

class PrinterBytes : public testing::TestWithParam<ByteCase> {};

// The bytes are read after the printer is closed: whatever the case leaves
// unfinished stays so, nothing is added at the end.
TEST_P(PrinterBytes, AreSentByTheRules) {
  DeviceFile device;
  {
    Printer p(std::make_unique<LinePrinter>(device.path()));
    GetParam().send(p);
  }
  EXPECT_EQ(device.bytes(), GetParam().expected);
}

const std::string x80(80, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterBytes,
    testing::Values(ByteCase{"EightyThenLineEndGivesTheAutomaticEndAndAnEmptyLine",
                             [](Printer& p) {
                               print_item(p, x80);
                               p.line_end();
                             },
                             x80 + "\r\n\r\n"},
                    ByteCase{"EmptyItemWithLineEndIsAnEmptyLine",
                             [](Printer& p) {
                               print_item(p, "");
                               p.line_end();
                             },
                             "\r\n"},
                    ByteCase{"TabLeftOfTheColumnEndsTheLineFirst",
                             [](Printer& p) {
                               print_item(p, std::string(25, 'x'));
                               tab_to(p, 20);
                             },
                             std::string(25, 'x') + "\r\n" + std::string(19, ' ')},
                    ByteCase{"TabCountsFromColumnZero",
                             [](Printer& p) {
                               print_item(p, "abc");
                               tab_to(p, 10);
                               print_item(p, "d");
                               tab_to(p, 85);
                             },
                             "abc      d\r\n    "},
                    ByteCase{"ItemLongerThanTheRoomStartsANewLine",
                             [](Printer& p) {
                               print_item(p, std::string(75, 'x'));
                               print_item(p, "123456");
                             },
                             std::string(75, 'x') + "\r\n123456"},
                    ByteCase{"ItemFillingTheRoomClosesTheLineAtOnce",
                             [](Printer& p) {
                               print_item(p, std::string(74, 'x'));
                               print_item(p, "123456");
                               print_item(p, "7");
                             },
                             std::string(74, 'x') + "123456\r\n7"},
                    ByteCase{"ItemLongerThanALineRunsOn",
                             [](Printer& p) { print_item(p, x80 + "yz"); }, x80 + "\r\nyz"},
                    ByteCase{"CarriageReturnInATextGetsOneLineFeed",
                             [](Printer& p) {
                               print_item(p, "ab\rcd\r\nef\n");
                               p.line_end();
                             },
                             "ab\r\ncd\r\nef\n\r\n"},
                    ByteCase{"BackspaceTakesOneOffTheColumn",
                             [](Printer& p) { print_item(p, std::string(79, 'x') + "\bab"); },
                             std::string(79, 'x') + "\bab\r\n"},
                    // Backspaces beyond the line's start leave the column at 0, so
                    // that a whole line still fits after them.
                    ByteCase{"BackspaceStopsAtTheStartOfTheLine",
                             [](Printer& p) { print_item(p, "a\b\b" + x80); },
                             "a\b\b" + x80 + "\r\n"},
                    // DEL is a control byte: it is sent, and the 80th character
                    // after it is the one that closes the line.
                    ByteCase{"DeleteTakesNoColumn",
                             [](Printer& p) {
                               print_item(p, std::string(79, 'x') +
                                                 "\x7f"
                                                 "ab");
                             },
                             std::string(79, 'x') + "\x7f"
                                                    "a\r\nb"}),
    test_names::by_name);

TEST(PrinterDevice, IsOpenedAtTheFirstByte) {
  const std::string missing = testing::TempDir() + "no_such_printer";
  unlink(missing.c_str());
  Printer p(std::make_unique<LinePrinter>(missing));
  // Nothing to send yet: no blanks for a tab to column 1, no empty item.
  tab_to(p, 1);
  print_item(p, "");
  EXPECT_FALSE(p.is_open());
  try {
    p.put('x');
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "Device unavailable");
  }
}

// Prints a line on the screen, then two lines on the printer with
// `between` in between; returns the lines the run left on the screen.
std::vector<std::string> print_two_lines(const PrinterDeviceMaker& device,
                                         const std::function<void()>& between, int& status) {
  RunSettings settings;
  settings.printer_device = device;
  ScriptedPresentation display(keys_for(" "));
  status = run_scripted(
      display,
      [&] {
        set_graphics_screen();
        print_text("on the screen", line_end);
        print_text(printer, "first", line_end);
        between();
        print_text(printer, "second", line_end);
        print_text("not reached", line_end);
      },
      settings);
  return display.transcript();
}

void expect_report(const std::vector<std::string>& lines, int status, const std::string& fault) {
  EXPECT_EQ(status, 1);
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[0], "on the screen");
  // The locator names the program's print statement, not the library.
  EXPECT_TRUE(lines[2].starts_with(fault + " in printer_test.cpp:")) << lines[2];
  EXPECT_EQ(lines[4], "Hit any key to return to system");
}

struct FaultCase {
  const char* name;
  std::function<std::string()> device;
  const char* fault;
};

class PrinterFault : public testing::TestWithParam<FaultCase> {};

TEST_P(PrinterFault, EndsTheRunWithTheReport) {
  int status = 0;
  const auto lines = print_two_lines(
      line_printer(GetParam().device()), [] {}, status);
  expect_report(lines, status, GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterFault,
    testing::Values(FaultCase{"NoDeviceIsUnavailable",
                              [] {
                                std::string missing = testing::TempDir() + "no_such_printer";
                                unlink(missing.c_str());
                                return missing;
                              },
                              "Device unavailable"},
                    FaultCase{"DirectoryIsUnavailable", [] { return testing::TempDir(); },
                              "Device unavailable"},
                    FaultCase{"FullDeviceIsOutOfPaper", [] { return std::string("/dev/full"); },
                              "Out of paper"}),
    test_names::by_name);

// The reader goes away after the first line: the run ends with the report
// instead of dying of SIGPIPE.
TEST(PrinterFault, BrokenPipeIsUnavailable) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int status = 0;
  const auto lines = print_two_lines(
      line_printer("/proc/self/fd/" + std::to_string(ends[1])), [&] { close(ends[0]); }, status);
  close(ends[1]);
  expect_report(lines, status, "Device unavailable");
}

// Opened without waiting for a reader that never comes.
TEST(PrinterFault, FifoWithoutAReaderIsUnavailable) {
  const Fifo fifo;
  int status = 0;
  const auto lines = print_two_lines(
      line_printer(fifo.path()), [] {}, status);
  expect_report(lines, status, "Device unavailable");
}

// A reader that stops taking bytes: once the FIFO is full, the byte not
// taken within the stall limit is a timeout, not a wait without end.
TEST(LinePrinterDevice, ThatStopsTakingBytesTimesOut) {
  const Fifo fifo;
  const int reader = ::open(fifo.path().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  LinePrinter device(fifo.path(), MissingPath::unavailable, std::chrono::milliseconds(100));
  ASSERT_EQ(device.open(), DeviceStatus::ok);
  DeviceStatus status = DeviceStatus::ok;
  std::size_t taken = 0;
  for (; taken < (std::size_t{1} << 22) && status == DeviceStatus::ok; ++taken) {
    status = device.write('x');
  }
  ::close(reader);
  EXPECT_EQ(status, DeviceStatus::timeout);
  EXPECT_GT(taken, 1U);
}

// Writes 20 bytes to `path` with the process's file size limit at 10, and
// ends the process with 10 times the bytes taken plus the status of the
// first failed write.
[[noreturn]] void write_past_the_size_limit(const std::string& path) {
  const rlimit limit{10, 10};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  LinePrinter device(path);
  if (device.open() != DeviceStatus::ok) std::_Exit(255);
  for (int i = 0; i < 20; ++i) {
    const DeviceStatus status = device.write('x');
    if (status != DeviceStatus::ok) std::_Exit(i * 10 + static_cast<int>(status));
  }
  std::_Exit(254);
}

// A file at the size limit takes no more: the run is not ended by SIGXFSZ,
// and what the file has taken stays in it.
TEST(LinePrinterDevice, FileAtTheSizeLimitIsOutOfPaper) {
  if (std::getenv("AGROMACH_EMULATED_RUN") != nullptr) {
    GTEST_SKIP() << "under qemu-user the child at the size limit never ends";
  }
  const DeviceFile file;
  EXPECT_EXIT(write_past_the_size_limit(file.path()),
              testing::ExitedWithCode(10 * 10 + static_cast<int>(DeviceStatus::out_of_paper)), "");
  EXPECT_EQ(file.bytes(), std::string(10, 'x'));
}

// The device search: USB printers named lp and a number, by number; a
// name whose number no device has (twenty digits) is passed over, not the
// end of the run.
TEST(LinePrinterSearch, TakesUsbPrintersByNumberAndSkipsOtherNames) {
  const std::filesystem::path folder = testing::TempDir() + "usb_printers";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  for (const char* name :
       {"lp10", "lp2", "lp0", "lp99999999999999999999", "lp", "lpt1", "lp1x", "hiddev0"}) {
    std::ofstream(folder / name).put('\n');
  }
  const std::vector<std::string> found = usb_line_printers(folder);
  std::filesystem::remove_all(folder);
  const std::vector<std::string> expected = {folder / "lp0", folder / "lp2", folder / "lp10"};
  EXPECT_EQ(found, expected);
}

// What a device reports, whatever device it is, names the report.
class ReportingDevice final : public PrinterDevice {
 public:
  ReportingDevice(DeviceStatus at_open, DeviceStatus at_write)
      : at_open_(at_open), at_write_(at_write) {}
  DeviceStatus open() override { return at_open_; }
  DeviceStatus write(unsigned char /*byte*/) override { return at_write_; }

 private:
  DeviceStatus at_open_;
  DeviceStatus at_write_;
};

struct StatusCase {
  const char* name;
  DeviceStatus at_open;
  DeviceStatus at_write;
  const char* fault;
};

class DeviceStatusReport : public testing::TestWithParam<StatusCase> {};

TEST_P(DeviceStatusReport, EndsTheRunWithItsFault) {
  const StatusCase c = GetParam();
  int status = 0;
  const auto lines = print_two_lines(
      [c] { return std::make_unique<ReportingDevice>(c.at_open, c.at_write); }, [] {}, status);
  expect_report(lines, status, c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceStatusReport,
    testing::Values(
        StatusCase{"NotOpened", DeviceStatus::unavailable, DeviceStatus::ok, "Device unavailable"},
        StatusCase{"Refused", DeviceStatus::ok, DeviceStatus::unavailable, "Device unavailable"},
        StatusCase{"PaperOut", DeviceStatus::ok, DeviceStatus::out_of_paper, "Out of paper"},
        StatusCase{"OffLine", DeviceStatus::ok, DeviceStatus::timeout, "Device timeout"},
        StatusCase{"ErrorLine", DeviceStatus::ok, DeviceStatus::device_fault, "Device fault"},
        StatusCase{"Other", DeviceStatus::ok, DeviceStatus::io_error, "Device I/O error"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A device that keeps the run's bytes and reports at the end of the run.
class ClosingDevice final : public PrinterDevice {
 public:
  ClosingDevice(DeviceStatus at_close, int& closes) : at_close_(at_close), closes_(closes) {}
  DeviceStatus open() override { return DeviceStatus::ok; }
  DeviceStatus write(unsigned char /*byte*/) override { return DeviceStatus::ok; }
  DeviceStatus close() override {
    ++closes_;
    return at_close_;
  }

 private:
  DeviceStatus at_close_;
  int& closes_;
};

struct CloseCase {
  const char* name;
  bool prints;            // the run prints a line
  const char* typed;      // the keys of the run's one input line (0: a fault)
  DeviceStatus at_close;  // what closing the device reports
  int status;
  int closes;
  std::vector<std::string> screen;
};

class PrinterClose : public testing::TestWithParam<CloseCase> {};

// However the run ends, an opened device is closed once, and what the
// close reports is on the screen, never lost.
TEST_P(PrinterClose, ReportsWhatTheDeviceSaysAtTheEnd) {
  const CloseCase& c = GetParam();
  int closes = 0;
  RunSettings settings;
  settings.printer_device = [&] { return std::make_unique<ClosingDevice>(c.at_close, closes); };
  ScriptedPresentation display(keys_for(std::string(c.typed) + " "));
  const int status = run_scripted(
      display,
      [&] {
        set_graphics_screen();
        if (c.prints) print_text(printer, "printed", line_end);  // the close's locator
        print_text("asked", line_end);
        // 0 is a fault of the program's own.
        if (input_number() == 0) raise_fault("Division by zero");
      },
      settings);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(closes, c.closes);
  auto lines = display.transcript();
  for (auto& line : lines) {
    if (const auto at = line.find(" in printer_test.cpp:"); at != std::string::npos) {
      line.erase(at + 4);
    }
  }
  EXPECT_EQ(lines, c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterClose,
    testing::Values(
        CloseCase{"NormalEndClosesOnce", true, "1\r", DeviceStatus::ok, 0, 1, {"asked", "? 1"}},
        CloseCase{"NothingPrintedNothingClosed",
                  false,
                  "1\r",
                  DeviceStatus::io_error,
                  0,
                  0,
                  {"asked", "? 1"}},
        CloseCase{
            "RefusedJobAtTheEndIsReported",
            true,
            "1\r",
            DeviceStatus::io_error,
            1,
            1,
            {"asked", "? 1", "", "Device I/O error in ", "", "Hit any key to return to system"}},
        CloseCase{
            "QueueGoneAtTheEndIsUnavailable",
            true,
            "1\r",
            DeviceStatus::unavailable,
            1,
            1,
            {"asked", "? 1", "", "Device unavailable in ", "", "Hit any key to return to system"}},
        CloseCase{
            "BreakStillClosesAndReports",
            true,
            "1\x03",
            DeviceStatus::io_error,
            1,
            1,
            {"asked", "? 1*Break*", "Device I/O error in ", "Hit any key to return to system"}},
        CloseCase{"FaultStillClosesAndReports",
                  true,
                  "0\r",
                  DeviceStatus::unavailable,
                  1,
                  1,
                  {"asked", "? 0", "", "Division by zero in ", "Device unavailable in ", "",
                   "Hit any key to return to system"}}),
    test_names::by_name);

TEST(PrinterFault, NoDeviceInTheSettingsIsUnavailable) {
  int status = 0;
  const auto lines = print_two_lines(
      nullptr, [] {}, status);
  expect_report(lines, status, "Device unavailable");
}

}  // namespace
}  // namespace term
