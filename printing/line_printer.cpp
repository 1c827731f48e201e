// SPDX-License-Identifier: MIT
#include "printing/line_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <string_view>
#include <system_error>
#include <utility>

namespace term {

namespace {

// Bytes the device would not take are offered again at least this long
// apart, also where it says it is ready (a driver that cannot be polled
// always does).
constexpr auto retry_pause = std::chrono::milliseconds(10);

// A wait for the device looks at the keyboard this often.
constexpr auto break_check_interval = std::chrono::milliseconds(100);

// /dev/lp0 first, then the USB printers by number.
std::vector<std::string> host_line_printers() {
  std::vector<std::string> paths{"/dev/lp0"};
  for (auto& path : usb_line_printers("/dev/usb")) paths.push_back(std::move(path));
  return paths;
}

struct WriteResult {
  ssize_t written;
  int error;
};

// One write(2) of one byte. A pipe whose reader has gone would end the
// process with SIGPIPE, a file at the size limit with SIGXFSZ; here both are
// failed writes that end the run with the fault report.
WriteResult write_once(int fd, unsigned char byte) {
  sigset_t write_signals;
  sigset_t previous;
  sigemptyset(&write_signals);
  sigaddset(&write_signals, SIGPIPE);
  sigaddset(&write_signals, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &write_signals, &previous);
  const ssize_t written = ::write(fd, &byte, 1);
  const int error = errno;
  if (written < 0 && (error == EPIPE || error == EFBIG)) {
    sigset_t raised;
    sigemptyset(&raised);
    sigaddset(&raised, error == EPIPE ? SIGPIPE : SIGXFSZ);
    const timespec no_wait{};
    sigtimedwait(&raised, nullptr, &no_wait);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return {written, error};
}

}  // namespace

std::vector<std::string> usb_line_printers(const std::filesystem::path& folder) {
  std::vector<std::pair<unsigned long, std::string>> usb;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 3 || name.compare(0, 2, "lp") != 0) continue;
    const std::string_view number = std::string_view(name).substr(2);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    unsigned long value = 0;
    const auto [end, parsed] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (parsed != std::errc{} || end != number.data() + number.size()) continue;
    usb.emplace_back(value, entry.path().string());
  }
  std::sort(usb.begin(), usb.end());
  std::vector<std::string> paths;
  paths.reserve(usb.size());
  for (auto& [number, path] : usb) paths.push_back(std::move(path));
  return paths;
}

LinePrinter::LinePrinter(std::string path, MissingPath missing,
                         std::chrono::milliseconds stall_limit)
    : path_(std::move(path)), missing_(missing), stall_limit_(stall_limit) {}

LinePrinter::~LinePrinter() {
  if (fd_ < 0) return;
  if (restore_abort_) ::ioctl(fd_, LPABORT, 0);
  ::close(fd_);
}

DeviceStatus LinePrinter::open() {
  const std::vector<std::string> paths =
      path_.empty() ? host_line_printers() : std::vector<std::string>{path_};
  for (const auto& path : paths) {
    const int create = missing_ == MissingPath::new_file ? O_CREAT : 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | create,
                 0644);
    if (fd_ >= 0) break;
  }
  if (fd_ < 0) return DeviceStatus::unavailable;

  // A line-printer driver normally waits for an off-line or paperless printer
  // for ever; the run is to end with the fault instead.
  int status = 0;
  if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return DeviceStatus::ok;
  int flags = 0;
  if (::ioctl(fd_, LPGETFLAGS, &flags) == 0 && (flags & LP_ABORT) != 0) return DeviceStatus::ok;
  restore_abort_ = ::ioctl(fd_, LPABORT, 1) == 0;
  return DeviceStatus::ok;
}

DeviceStatus LinePrinter::write(unsigned char byte) {
  using clock = std::chrono::steady_clock;
  const clock::time_point give_up = clock::now() + stall_limit_;
  bool said_ready = false;
  for (;;) {
    const auto [written, error] = write_once(fd_, byte);
    if (written == 1) return DeviceStatus::ok;
    if (written < 0 && error == EINTR) continue;
    if (written >= 0 || error != EAGAIN) {
      return write_failed(written < 0 ? error : EIO);
    }
    // The device takes nothing now: wait until it is ready again, the
    // stall limit is reached or Ctrl+C is pressed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(give_up - clock::now());
    if (left.count() <= 0) return write_failed(ETIMEDOUT);
    if (break_pressed()) return DeviceStatus::interrupted;
    if (said_ready) {
      const auto pause = std::min<std::chrono::milliseconds>(left, retry_pause);
      timespec rest{0, static_cast<long>(std::chrono::nanoseconds(pause).count())};
      while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
      }
    }
    pollfd ready{fd_, POLLOUT, 0};
    const auto wait = std::min<std::chrono::milliseconds>(left, break_check_interval);
    said_ready = ::poll(&ready, 1, static_cast<int>(wait.count())) > 0;
  }
}

DeviceStatus LinePrinter::write_failed(int error) const {
  switch (error) {
    case EPIPE:
    case EACCES:
    case EPERM:
    case EBADF:
    case EROFS:
    case ENXIO:
    case ENODEV:
      return DeviceStatus::unavailable;
    default:
      break;
  }
  int status = 0;
  if (::ioctl(fd_, LPGETSTATUS, &status) == 0) {
    if ((status & LP_POUTPA) != 0) return DeviceStatus::out_of_paper;
    if ((status & LP_PSELECD) == 0) return DeviceStatus::timeout;
    if ((status & LP_PERRORP) == 0) return DeviceStatus::device_fault;
  }
  switch (error) {
    case ENOSPC:
    case EFBIG:
      return DeviceStatus::out_of_paper;
    case ETIMEDOUT:
    case EAGAIN:
    case EBUSY:
      return DeviceStatus::timeout;
    default:
      return DeviceStatus::io_error;
  }
}

PrinterDeviceMaker line_printer(std::string path, MissingPath missing,
                                std::chrono::milliseconds stall_limit) {
  return [path = std::move(path), missing, stall_limit] {
    return std::make_unique<LinePrinter>(path, missing, stall_limit);
  };
}

}  // namespace term
