// SPDX-License-Identifier: MIT
// plowcost with its printer on a file of the build tree, for the end-to-end
// tests of the printer: the same program as `plowcost`, only the device the
// first parallel printer stands for differs. A device given as the only
// argument takes the place of that file.
#include "comparison.h"
#include "host/host.h"
#include "printing/line_printer.h"

int main(int argc, char** argv) {
  term::RunSettings settings;
  settings.printer_device = term::line_printer(argc == 2 ? argv[1] : PLOWCOST_TEST_PRINTER);
  return term::run_on_host(plowcost::run_comparison, settings);
}
