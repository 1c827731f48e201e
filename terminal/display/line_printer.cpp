/*
 * Sends bytes one at a time to a printer device or file and turns errno values and printer status
 * bits into a DeviceStatus. The maker only builds a LinePrinter; open() must succeed before
 * write(), and the destructor closes the descriptor and undoes the abort setting that open() made.
 */
#include "display/line_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace term {

namespace {

// /dev/lp0 first, then the USB printers by number.
std::vector<std::string> host_line_printers() {
  std::vector<std::string> paths{"/dev/lp0"};
  std::vector<std::pair<unsigned long, std::string>> usb;
  std::error_code error;
  // With the error_code overload a missing /dev/usb gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/usb", error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 3 || name.compare(0, 2, "lp") != 0) continue;
    const std::string_view number = std::string_view(name).substr(2);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    usb.emplace_back(std::stoul(std::string(number)), entry.path().string());
  }
  // Sorted by the number, not the text: lp2 comes before lp10.
  std::sort(usb.begin(), usb.end());
  for (auto& [number, path] : usb) paths.push_back(std::move(path));
  return paths;
}

}  // namespace

LinePrinter::LinePrinter(std::string path, MissingPath missing)
    : path_(std::move(path)), missing_(missing) {}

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
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | create, 0644);
    if (fd_ >= 0) break;
  }
  if (fd_ < 0) return DeviceStatus::unavailable;

  // A line-printer driver normally waits for an off-line or paperless printer
  // for ever; the run is to end with the fault instead.
  int status = 0;
  // Only a line-printer driver answers this; a plain file or a pipe has no such setting and is
  // ready as it is.
  if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return DeviceStatus::ok;
  int flags = 0;
  // If abort mode is already on, restore_abort_ is not set here and the destructor leaves the
  // setting alone.
  if (::ioctl(fd_, LPGETFLAGS, &flags) == 0 && (flags & LP_ABORT) != 0) return DeviceStatus::ok;
  restore_abort_ = ::ioctl(fd_, LPABORT, 1) == 0;
  return DeviceStatus::ok;
}

DeviceStatus LinePrinter::write(unsigned char byte) {
  for (;;) {
    // A pipe whose reader has gone would end the process with SIGPIPE; here
    // it is a refused write and ends the run with the fault report.
    sigset_t pipe_signal;
    sigset_t previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, &previous);
    const ssize_t written = ::write(fd_, &byte, 1);
    // Saved at once, because the signal calls below may change errno.
    const int error = errno;
    if (written < 0 && error == EPIPE) {
      // Takes the pending SIGPIPE off without waiting; left pending, it would strike as soon as
      // the old mask is back.
      const timespec no_wait{};
      sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);

    if (written == 1) return DeviceStatus::ok;
    if (written < 0 && error == EINTR) continue;
    return write_failed(written < 0 ? error : EIO);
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
    // Paper is tested first, so a printer both empty and off-line reports out_of_paper. The last
    // two bits are set when all is well, hence the tests for zero.
    if ((status & LP_POUTPA) != 0) return DeviceStatus::out_of_paper;
    if ((status & LP_PSELECD) == 0) return DeviceStatus::timeout;
    if ((status & LP_PERRORP) == 0) return DeviceStatus::device_fault;
  }
  switch (error) {
    case ENOSPC:
      return DeviceStatus::out_of_paper;
    case ETIMEDOUT:
    case EAGAIN:
    case EBUSY:
      return DeviceStatus::timeout;
    default:
      return DeviceStatus::io_error;
  }
}

PrinterDeviceMaker line_printer(std::string path, MissingPath missing) {
  // path is copied at each call, not moved, so the maker can be used again.
  return [path = std::move(path), missing] { return std::make_unique<LinePrinter>(path, missing); };
}

}  // namespace term
