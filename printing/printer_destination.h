// SPDX-License-Identifier: MIT
// Where `--printer DEST` sends the printer's bytes:
//
//   lp          the CUPS default destination   each printout as one job of
//   lp:QUEUE    the CUPS queue QUEUE           plain text (cups_printer.h)
//   a path      a device or a file             written as the run prints
//                                              (line_printer.h), appended to
//
// A path that is not there is made as a file, mode 0644, except under
// /dev, where a missing device is "Device unavailable" as without the
// option. A file named "lp" is ./lp. A path that names the terminal the
// program runs in (/dev/tty, its /dev/pts/N, /dev/stdout where that is the
// terminal) is no destination: the printout would be written over the
// program's own screen.
#pragma once

#include <chrono>
#include <string>
#include <variant>

#include "core/printer.h"

namespace term {

// The device maker for DEST, or why DEST is no destination (for the usage
// error of the command line). The device gives up a byte or a job that
// waits longer than `stall_limit` (30 s in the first form) with "Device
// timeout".
std::variant<PrinterDeviceMaker, std::string> printer_destination(const std::string& dest);
std::variant<PrinterDeviceMaker, std::string> printer_destination(
    const std::string& dest, std::chrono::milliseconds stall_limit);

}  // namespace term
