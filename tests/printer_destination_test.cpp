// SPDX-License-Identifier: MIT
// Where --printer DEST sends the bytes: files appended to or made with mode
// 0644, devices under /dev never made, CUPS queues named or not, and the
// destinations that are none (the terminal the program runs in among them);
// the printer of a run without --printer.
#include "printing/printer_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "printing/default_printer.h"
#include "printing/line_printer.h"
#include "support/device_file.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_device::read_file;

// Sends `text` through the destination's device; the fault text, or "" when
// every byte went through and the device closed.
std::string print_through(const PrinterDeviceMaker& maker, const std::string& text) {
  try {
    Printer p(maker());
    print_item(p, text);
    p.line_end();
    p.close();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "";
}

PrinterDeviceMaker maker_of(const std::string& dest) {
  auto destination = printer_destination(dest);
  const auto* maker = std::get_if<PrinterDeviceMaker>(&destination);
  if (maker == nullptr) ADD_FAILURE() << dest << ": " << std::get<std::string>(destination);
  return maker != nullptr ? *maker : PrinterDeviceMaker{};
}

// A new file's mode is 0644 less the umask: with no umask the mode itself
// shows, and one that takes more than the group's and others' writing is
// honoured too.
TEST(PrinterDestination, NewFileIsMadeWithMode0644LessTheUmask) {
  const std::string path = testing::TempDir() + "printed_new.txt";
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{0, 0644}, {022, 0644}, {077, 0600}}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    unlink(path.c_str());
    const mode_t previous = umask(mask);
    EXPECT_EQ(print_through(maker_of(path), "first"), "");
    umask(previous);
    struct stat made {};
    ASSERT_EQ(stat(path.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, mode);
    EXPECT_EQ(read_file(path), "first\r\n");
  }
  unlink(path.c_str());
}

TEST(PrinterDestination, FileIsAppendedToNeverTruncated) {
  test_device::DeviceFile file;
  EXPECT_EQ(print_through(maker_of(file.path()), "first"), "");
  EXPECT_EQ(print_through(maker_of(file.path()), "second"), "");
  EXPECT_EQ(file.bytes(), "first\r\nsecond\r\n");
}

TEST(PrinterDestination, MissingDeviceIsUnavailableAndNotMade) {
  const std::string path = "/dev/agromach_no_such_printer";
  EXPECT_EQ(print_through(maker_of(path), "x"), "Device unavailable");
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(PrinterDestination, FileInAMissingFolderIsUnavailable) {
  EXPECT_EQ(print_through(maker_of(testing::TempDir() + "no_such_folder/out.txt"), "x"),
            "Device unavailable");
}

struct WrongCase {
  const char* name;
  const char* dest;
  const char* error;
};

class WrongDestination : public testing::TestWithParam<WrongCase> {};

TEST_P(WrongDestination, IsAUsageError) {
  const auto destination = printer_destination(GetParam().dest);
  ASSERT_TRUE(std::holds_alternative<std::string>(destination));
  EXPECT_EQ(std::get<std::string>(destination), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongDestination,
    testing::Values(WrongCase{"Empty", "", "--printer needs a device, a file, lp or lp:QUEUE"},
                    WrongCase{"QueueWithoutAName", "lp:", "--printer lp: names no queue"},
                    WrongCase{"TheControllingTerminal", "/dev/tty",
                              "--printer /dev/tty: that is the terminal this program runs in; "
                              "the printout would be written over its screen"}),
    test_names::by_name);

// The terminal of a standard stream by its own name is the program's
// terminal; another terminal (a serial printer is one too) is a device.
TEST(PrinterDestination, OwnTerminalByItsNameIsNoneAnotherIsADevice) {
  int own_master = -1;
  int own = -1;
  int other_master = -1;
  int other = -1;
  ASSERT_EQ(openpty(&own_master, &own, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(openpty(&other_master, &other, nullptr, nullptr, nullptr), 0);
  const std::string own_name = ttyname(own);
  const std::string other_name = ttyname(other);
  const int saved_stderr = dup(STDERR_FILENO);
  dup2(own, STDERR_FILENO);
  const auto own_destination = printer_destination(own_name);
  const auto other_destination = printer_destination(other_name);
  dup2(saved_stderr, STDERR_FILENO);
  for (const int fd : {saved_stderr, own, own_master, other, other_master}) close(fd);
  ASSERT_TRUE(std::holds_alternative<std::string>(own_destination));
  EXPECT_EQ(std::get<std::string>(own_destination),
            "--printer " + own_name +
                ": that is the terminal this program runs in; the printout would be written "
                "over its screen");
  EXPECT_TRUE(std::holds_alternative<PrinterDeviceMaker>(other_destination));
}

// The controlling terminal by its own name, with no standard stream on it:
// the process's own record says which terminal that is.
[[noreturn]] void name_controlling_terminal() {
  int master = -1;
  int terminal = -1;
  if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) std::_Exit(3);
  const std::string name = ttyname(terminal);
  // A new session takes the first terminal it opens as its own.
  if (setsid() < 0) std::_Exit(4);
  const int controlling = open(name.c_str(), O_RDWR);
  if (controlling < 0) std::_Exit(5);
  const int nothing = open("/dev/null", O_RDWR);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, fd);
  std::_Exit(std::holds_alternative<std::string>(printer_destination(name)) ? 0 : 1);
}

TEST(PrinterDestination, ControllingTerminalByItsNameIsNone) {
  if (std::getenv("AGROMACH_EMULATED_RUN") != nullptr) {
    GTEST_SKIP() << "under qemu-user a forked child may hang";
  }
  EXPECT_EXIT(name_controlling_terminal(), testing::ExitedWithCode(0), "");
}

// A device that is there or not, and keeps what it is sent.
class CandidateDevice final : public PrinterDevice {
 public:
  CandidateDevice(DeviceStatus at_open, std::string& sent) : at_open_(at_open), sent_(sent) {}
  DeviceStatus open() override { return at_open_; }
  DeviceStatus write(unsigned char byte) override {
    sent_ += static_cast<char>(byte);
    return DeviceStatus::ok;
  }

 private:
  DeviceStatus at_open_;
  std::string& sent_;
};

struct DefaultCase {
  const char* name;
  DeviceStatus line_printer;  // at the open of the first candidate
  DeviceStatus cups;          // at the open of the second
  const char* fault;
  const char* line_printer_got;
  const char* cups_got;
};

class DefaultPrinter : public testing::TestWithParam<DefaultCase> {};

// The first candidate that is there takes the printout; one that is there
// but does not answer is not passed over.
TEST_P(DefaultPrinter, IsTheFirstThatIsThere) {
  const DefaultCase& c = GetParam();
  std::string line_printer_got;
  std::string cups_got;
  const PrinterDeviceMaker chosen = first_available(
      {[&] { return std::make_unique<CandidateDevice>(c.line_printer, line_printer_got); },
       [&] { return std::make_unique<CandidateDevice>(c.cups, cups_got); }});
  EXPECT_EQ(print_through(chosen, "x"), c.fault);
  EXPECT_EQ(line_printer_got, c.line_printer_got);
  EXPECT_EQ(cups_got, c.cups_got);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultPrinter,
    testing::Values(DefaultCase{"ALinePrinterIsThere", DeviceStatus::ok, DeviceStatus::ok, "",
                                "x\r\n", ""},
                    DefaultCase{"NoLinePrinterACupsDefault", DeviceStatus::unavailable,
                                DeviceStatus::ok, "", "", "x\r\n"},
                    DefaultCase{"Neither", DeviceStatus::unavailable, DeviceStatus::unavailable,
                                "Device unavailable", "", ""},
                    DefaultCase{"NoLinePrinterAServerThatDoesNotAnswer", DeviceStatus::unavailable,
                                DeviceStatus::timeout, "Device timeout", "", ""}),
    test_names::by_name);

// The host's default: a line printer that is there is the printer.
TEST(DefaultPrinter, TakesTheHostsLinePrinterFirst) {
  test_device::DeviceFile device;
  std::string cups_got;
  const PrinterDeviceMaker chosen =
      first_available({line_printer(device.path()), [&] {
                         return std::make_unique<CandidateDevice>(DeviceStatus::ok, cups_got);
                       }});
  EXPECT_EQ(print_through(chosen, "x"), "");
  EXPECT_EQ(device.bytes(), "x\r\n");
  EXPECT_EQ(cups_got, "");
}

#if AGROMACH_CUPS
// Without a CUPS server the queue is unavailable at the first byte, named or
// the default; a real server's jobs are the end-to-end test's.
class CupsWithoutServer : public testing::TestWithParam<const char*> {};

TEST_P(CupsWithoutServer, IsUnavailable) {
  const std::string socket = testing::TempDir() + "no_cups_server.sock";
  setenv("CUPS_SERVER", socket.c_str(), 1);
  EXPECT_EQ(print_through(maker_of(GetParam()), "x"), "Device unavailable");
  unsetenv("CUPS_SERVER");
}

INSTANTIATE_TEST_SUITE_P(Cases, CupsWithoutServer, testing::Values("lp", "lp:TESTQUEUE"),
                         [](const auto& param_info) {
                           return test_names::name_of(param_info.param);
                         });

// A server that takes the connection and never answers (a socket that
// listens, and nobody accepts) is a timeout once the stall limit is
// reached, not a wait without end.
class CupsServerThatNeverAnswers : public testing::TestWithParam<const char*> {};

TEST_P(CupsServerThatNeverAnswers, TimesOut) {
  const std::string socket_path = testing::TempDir() + "hung_cups.sock";
  unlink(socket_path.c_str());
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  setenv("CUPS_SERVER", socket_path.c_str(), 1);
  auto destination = printer_destination(GetParam(), std::chrono::milliseconds(300));
  const auto* maker = std::get_if<PrinterDeviceMaker>(&destination);
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(print_through(*maker, "x"), "Device timeout");
  unsetenv("CUPS_SERVER");
  close(listener);
  unlink(socket_path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, CupsServerThatNeverAnswers, testing::Values("lp", "lp:TESTQUEUE"),
                         [](const auto& param_info) {
                           return test_names::name_of(param_info.param);
                         });
#endif

}  // namespace
}  // namespace term
