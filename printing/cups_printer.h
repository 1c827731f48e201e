// SPDX-License-Identifier: MIT
// A CUPS queue as the printer's device: each printout (the bytes sent until
// the program goes back to the screen) is kept and handed to CUPS as one job
// when it ends, as plain text, which CUPS converts for whatever printer the
// queue has (a raw queue gets the bytes unchanged). A job is so never a part
// of a page, and what was printed is with CUPS before the run goes on: a run
// ended later, by a signal or a hang-up too, has lost none of it. The server
// is the one libcups finds (CUPS_SERVER, ~/.cups/client.conf,
// /etc/cups/client.conf, the local scheduler).
//
// Each exchange with the server (the queue looked up at the first byte, a
// job handed over) has a connection of its own and at most the stall limit
// (30 s unless said otherwise) to finish; every wait in it looks at the
// keyboard, so that Ctrl+C ends the run at once. A server that asks for a
// password is given none.
//
//   open: no server, or no such queue (no default queue)   unavailable
//   a job: the queue or the server gone meanwhile          unavailable
//          any other refusal of the job                    an I/O error
//   a server that answers nothing within the stall limit   timeout
//   Ctrl+C pressed meanwhile                               interrupted
#pragma once

#include <chrono>
#include <string>

#include "core/printer.h"

namespace term {

namespace cups {
struct Library;
}  // namespace cups

class CupsPrinter final : public PrinterDevice {
 public:
  // `queue` empty: the default destination.
  explicit CupsPrinter(std::string queue,
                       std::chrono::milliseconds stall_limit = std::chrono::seconds(30));

  DeviceStatus open() override;
  DeviceStatus write(unsigned char byte) override;
  DeviceStatus end_printout() override;

 private:
  std::string queue_;
  // The queue's place on the server (/printers/NAME), from open().
  std::string resource_;
  std::chrono::milliseconds stall_limit_;
  std::string printout_;
  // libcups, from a successful open().
  const cups::Library* api_ = nullptr;
};

// The maker of a CupsPrinter for RunSettings::printer_device.
PrinterDeviceMaker cups_printer(std::string queue,
                                std::chrono::milliseconds stall_limit = std::chrono::seconds(30));

}  // namespace term
