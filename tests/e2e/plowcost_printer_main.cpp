// plowcost with its printer on a file of the build tree, for the end-to-end
// test of the printer: the same program as `plowcost`, only the device the
// first parallel printer stands for differs.
#include "comparison.h"
#include "display/host.h"
#include "display/line_printer.h"

int main() {
  term::RunSettings settings;
  settings.printer_device = term::line_printer(PLOWCOST_TEST_PRINTER);
  return term::run_on_host(plowcost::run_comparison, settings);
}
