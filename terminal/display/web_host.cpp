// Start-up of a program in its web page: the same one-line main as on a
// Linux host (display/host.h), linked with this start-up instead. The run
// is repeated for as long as the page is open: when it ends, the last
// screen stays and the page offers to start the program again.
#include "display/host.h"
#include "display/web_page.h"

namespace term {

int run_on_host(const std::function<void()>& program, const RunSettings& given) {
  RunSettings settings = given;
  if (!settings.printer_device) settings.printer_device = page_printer;
  WebPage page;
  for (;;) {
    run(page, program, settings);
    page.wait_for_restart();
  }
}

}  // namespace term
