// SPDX-License-Identifier: MIT
// Where --printer DEST sends the bytes: files appended to or made with mode
// 0644, devices under /dev never made, CUPS queues named or not, and the
// destinations that are none.
#include "printing/printer_destination.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <variant>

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
                    WrongCase{"QueueWithoutAName", "lp:", "--printer lp: names no queue"}),
    test_names::by_name);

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
#endif

}  // namespace
}  // namespace term
