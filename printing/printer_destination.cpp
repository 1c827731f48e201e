// SPDX-License-Identifier: MIT
#include "printing/printer_destination.h"

#include <string_view>

#include "printing/line_printer.h"
#if AGROMACH_CUPS
#include "printing/cups_printer.h"
#endif

namespace term {

std::variant<PrinterDeviceMaker, std::string> printer_destination(const std::string& dest) {
  return printer_destination(dest, std::chrono::seconds(30));
}

std::variant<PrinterDeviceMaker, std::string> printer_destination(
    const std::string& dest, std::chrono::milliseconds stall_limit) {
  const std::string_view name(dest);
  if (name.empty()) return std::string("--printer needs a device, a file, lp or lp:QUEUE");
  if (name == "lp" || name.starts_with("lp:")) {
    const std::string queue(name.substr(name.size() > 2 ? 3 : 2));
    if (name.size() > 2 && queue.empty()) return std::string("--printer lp: names no queue");
#if AGROMACH_CUPS
    return cups_printer(queue, stall_limit);
#else
    return std::string("this build prints through no CUPS queue (built without libcups)");
#endif
  }
  const MissingPath missing =
      name.starts_with("/dev/") ? MissingPath::unavailable : MissingPath::new_file;
  return line_printer(dest, missing, stall_limit);
}

}  // namespace term
