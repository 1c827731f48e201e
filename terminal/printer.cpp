/*
 * Turns printed text and numbers into raw bytes for one printer that the run record owns. The
 * print functions fetch that printer through run_printer, which also notes the statement to blame,
 * and hand it characters; these pass through send, which keeps the column and the CR LF rules, and
 * then write_byte, which opens the device at the first byte. Failures in opening or writing end in
 * raise_fault, located at caller_, so the caller has to be set before a byte is sent.
 */
#include "printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "terminal.h"
#include "terminal_record.h"

namespace term {

namespace {

constexpr unsigned char carriage_return = '\r';
constexpr unsigned char line_feed = '\n';
constexpr unsigned char backspace = '\b';

bool printable(unsigned char byte) {
  return byte >= 0x20 && byte != 0x7F;
}

// /dev/lp0 first, then the USB printers by number.
std::vector<std::string> host_line_printers() {
  std::vector<std::string> paths{"/dev/lp0"};
  std::vector<std::pair<unsigned long, std::string>> usb;
  std::error_code error;
  // With the error_code overload a missing /dev/usb gives an empty range instead of an exception,
  // and /dev/lp0 stays the only candidate.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/usb", error)) {
    const std::string name = entry.path().filename().string();
    // At least three characters means at least one after "lp": all_of accepts an empty string, but
    // stoul would throw on it.
    if (name.size() < 3 || name.compare(0, 2, "lp") != 0) continue;
    const std::string_view number = std::string_view(name).substr(2);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    usb.emplace_back(std::stoul(std::string(number)), entry.path().string());
  }
  // Pairs compare by number first, so lp2 comes before lp10; sorted as text, lp10 would come
  // first.
  std::sort(usb.begin(), usb.end());
  for (auto& [number, path] : usb) paths.push_back(std::move(path));
  return paths;
}

Printer& run_printer(const Where& where) {
  auto& r = record();
  // The device setting is read only when the Printer is made; later calls reuse the object, and
  // with it the open descriptor and the column.
  if (!r.printer) r.printer = std::make_unique<Printer>(r.settings.printer_device);
  r.printer->set_caller(where);
  return *r.printer;
}

}  // namespace

Printer::Printer(std::string device) : device_(std::move(device)) {}

Printer::~Printer() {
  if (fd_ < 0) return;
  // Abort mode belongs to the driver, not to this descriptor, so it is turned off again only if
  // open_device turned it on.
  if (restore_abort_) ::ioctl(fd_, LPABORT, 0);
  ::close(fd_);
}

void Printer::line_end() {
  send(carriage_return);
  send(line_feed);
}

void Printer::send(unsigned char byte) {
  // The line feed was already written along with the carriage return. This is why line_end can
  // send both bytes and the device still gets one CR LF.
  if (byte == line_feed && carriage_return_just_sent_) {
    carriage_return_just_sent_ = false;
    return;
  }
  carriage_return_just_sent_ = false;
  write_byte(byte);
  if (byte == carriage_return) {
    column_ = 0;
    write_byte(line_feed);
    carriage_return_just_sent_ = true;
  } else if (byte == backspace) {
    column_ = std::max(column_ - 1, 0);
  } else if (printable(byte) && ++column_ == width) {
    // The 80th character takes the column from 79 to 80, and the nested call sets it back to 0, so
    // column() never reports 80. The recursion ends there, as a carriage return is not printable.
    send(carriage_return);
  }
}

void Printer::open_device() {
  const std::vector<std::string> paths =
      device_.empty() ? host_line_printers() : std::vector<std::string>{device_};
  for (const auto& path : paths) {
    // Without O_CREAT a mistyped path fails instead of becoming a new file, and O_APPEND keeps
    // what an existing regular file holds.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) break;
  }
  if (fd_ < 0) raise_fault("Device unavailable", caller_);

  // A line-printer driver normally waits for an off-line or paperless printer
  // for ever; the run is to end with the fault instead.
  int status = 0;
  // A target that does not answer this request is not treated as a line printer, and its mode is
  // left alone.
  if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return;
  int flags = 0;
  // Abort mode was already on, so restore_abort_ stays false and the destructor leaves it on.
  if (::ioctl(fd_, LPGETFLAGS, &flags) == 0 && (flags & LP_ABORT) != 0) return;
  restore_abort_ = ::ioctl(fd_, LPABORT, 1) == 0;
}

void Printer::write_byte(unsigned char byte) {
  if (fd_ < 0) open_device();
  for (;;) {
    // A pipe whose reader has gone would end the process with SIGPIPE; here
    // it is a refused write and ends the run with the fault report.
    sigset_t pipe_signal;
    sigset_t previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, &previous);
    const ssize_t written = ::write(fd_, &byte, 1);
    // Saved at once, because the signal calls below may overwrite errno.
    const int error = errno;
    if (written < 0 && error == EPIPE) {
      const timespec no_wait{};
      // Takes the pending SIGPIPE off the queue while it is still blocked; otherwise restoring the
      // mask would deliver it.
      sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);

    if (written == 1) return;
    if (written < 0 && error == EINTR) continue;
    // A write that returns 0 sets no errno, so it is reported as EIO.
    write_failed(written < 0 ? error : EIO);
  }
}

void Printer::write_failed(int error) const {
  switch (error) {
    case EPIPE:
    case EACCES:
    case EPERM:
    case EBADF:
    case EROFS:
    case ENXIO:
    case ENODEV:
      raise_fault("Device unavailable", caller_);
    default:
      break;
  }
  int status = 0;
  if (::ioctl(fd_, LPGETSTATUS, &status) == 0) {
    // Paper is tested first, so a printer that is both out of paper and off line gives "Out of
    // paper". The other two bits mean trouble when they are clear, not when they are set.
    if ((status & LP_POUTPA) != 0) raise_fault("Out of paper", caller_);
    if ((status & LP_PSELECD) == 0) raise_fault("Device timeout", caller_);
    if ((status & LP_PERRORP) == 0) raise_fault("Device fault", caller_);
  }
  switch (error) {
    case ENOSPC:
      raise_fault("Out of paper", caller_);
    case ETIMEDOUT:
    case EAGAIN:
    case EBUSY:
      raise_fault("Device timeout", caller_);
    default:
      raise_fault("Device I/O error", caller_);
  }
}

void print_text(PrinterTarget, std::string_view text, LineEnd end, Where where) {
  Printer& p = run_printer(where);
  print_item(p, text);
  if (end) p.line_end();
}

void print_number(PrinterTarget target, Single value, LineEnd end, Where where) {
  print_text(target, format_number(value), end, where);
}

void tab_to(PrinterTarget, int n, Where where) {
  term::tab_to(run_printer(where), n);
}

}  // namespace term
