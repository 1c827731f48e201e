// SPDX-License-Identifier: MIT
// The host's line printer as the printer's device: a character device (or
// any file that is there) written with write(2), one byte at a time.
//
// It is opened without waiting (a FIFO nobody reads is unavailable at once),
// and a byte the device does not take is waited for at most stall_limit
// (30 s unless said otherwise): the run never hangs on the printer. The
// wait looks at the keyboard: Ctrl+C ends it, and the run, at once.
//
//   no device, or it cannot be opened            unavailable
//   a refused write (broken pipe, no access)     unavailable
//   a failed write, by the line printer status:
//     paper out                                  out of paper
//     not selected (off line)                    timeout
//     error line active                          device fault
//   a failed write the status does not explain: by errno
//     ENOSPC, EFBIG (no room left) out of paper,
//     ETIMEDOUT/EAGAIN/EBUSY timeout, anything else an I/O error
//   no byte taken within stall_limit              timeout (or the status)
//   Ctrl+C pressed while a byte waits              interrupted
// A file that is named as the device is written the same way, appended to,
// never truncated.
// On a line-printer device the driver is told to report such faults to the
// write instead of waiting for the printer without end.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/printer.h"

namespace term {

// What a path that is not there stands for.
enum class MissingPath {
  unavailable,  // a device that is not there
  new_file,     // a file to make, with mode 0644 (less the umask)
};

class LinePrinter final : public PrinterDevice {
 public:
  // `path` is the device to write to; empty means the host's first line
  // printer: /dev/lp0, else the lowest-numbered /dev/usb/lpN. A path that
  // does not exist is unavailable unless `missing` makes it a new file.
  explicit LinePrinter(std::string path, MissingPath missing = MissingPath::unavailable,
                       std::chrono::milliseconds stall_limit = std::chrono::seconds(30));
  ~LinePrinter() override;
  LinePrinter(const LinePrinter&) = delete;
  LinePrinter& operator=(const LinePrinter&) = delete;

  DeviceStatus open() override;
  DeviceStatus write(unsigned char byte) override;

 private:
  DeviceStatus write_failed(int error) const;

  std::string path_;
  MissingPath missing_;
  std::chrono::milliseconds stall_limit_;
  int fd_ = -1;
  bool restore_abort_ = false;  // the driver's wait-for-ever mode is to come back at close
};

// The maker of a LinePrinter on `path` for RunSettings::printer_device.
PrinterDeviceMaker line_printer(std::string path = {},
                                MissingPath missing = MissingPath::unavailable,
                                std::chrono::milliseconds stall_limit = std::chrono::seconds(30));

// The USB line printers in `folder` (the host's is /dev/usb): the entries
// named lp and a number, lowest number first. Other names, and numbers too
// large for any device, are not printers.
std::vector<std::string> usb_line_printers(const std::filesystem::path& folder);

}  // namespace term
