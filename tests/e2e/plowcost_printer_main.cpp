// SPDX-License-Identifier: MIT
// plowcost with its printer on a file of the build tree, for the end-to-end
// tests of the printer: the same program as `plowcost`, only the device the
// first parallel printer stands for differs.
//
//   plowcost_printer_e2e [--stall-limit MS] [DEVICE | lp | lp:QUEUE]
//
// A device given as the argument takes the place of that file, a CUPS
// destination as --printer takes it; --stall-limit shortens the wait for a
// printer or a print server that takes nothing (30 s in plowcost), so that
// the tests of those waits are short.
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "comparison.h"
#include "host/host.h"
#include "printing/line_printer.h"
#include "printing/printer_destination.h"

int main(int argc, char** argv) {
  std::chrono::milliseconds stall_limit = std::chrono::seconds(30);
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--stall-limit") {
    stall_limit = std::chrono::milliseconds(std::atoi(argv[2]));
    first = 3;
  }
  const std::string dest = first < argc ? argv[first] : PLOWCOST_TEST_PRINTER;
  term::RunSettings settings;
  if (dest == "lp" || dest.starts_with("lp:")) {
    settings.printer_device =
        std::get<term::PrinterDeviceMaker>(term::printer_destination(dest, stall_limit));
  } else {
    settings.printer_device = term::line_printer(dest, term::MissingPath::unavailable, stall_limit);
  }
  return term::run_on_host(plowcost::run_comparison, settings);
}
