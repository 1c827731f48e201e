// SPDX-License-Identifier: MIT
// A CUPS queue as the printer's device: the bytes of the run are kept and
// handed to CUPS as one raw job when the run ends, so that a job is the
// whole printout, never a part of a page. The server is the one libcups
// finds (CUPS_SERVER, ~/.cups/client.conf, /etc/cups/client.conf, the local
// scheduler).
//
//   open: no server, or no such queue (no default queue)   unavailable
//   close: the queue or the server gone meanwhile           unavailable
//          any other refusal of the job                     an I/O error
#pragma once

#include <string>

#include "core/printer.h"

namespace term {

namespace cups {
struct Library;
}  // namespace cups

class CupsPrinter final : public PrinterDevice {
 public:
  // `queue` empty: the default queue.
  explicit CupsPrinter(std::string queue);

  DeviceStatus open() override;
  DeviceStatus write(unsigned char byte) override;
  DeviceStatus close() override;

 private:
  std::string queue_;
  std::string bytes_;
  // libcups, from a successful open().
  const cups::Library* api_ = nullptr;
};

// The maker of a CupsPrinter for RunSettings::printer_device.
PrinterDeviceMaker cups_printer(std::string queue);

}  // namespace term
