// SPDX-License-Identifier: MIT
// The page's start-up (web_page.h): the run is repeated for as long as the
// page is open.
#include "results/results.h"
#include "web/web_page.h"

namespace term {

int run_in_page(std::string_view name, const std::function<void()>& program,
                const RunSettings& given) {
  RunSettings settings = given;
  if (!settings.printer_device) settings.printer_device = page_printer;
  WebPage page;
  settings.scroll_observer = &page.scroll_observer();
  for (;;) {
    {
      results::Recording recording(name, AGROMACH_VERSION);
      run(page, program, settings);
    }
    page.wait_for_restart();
  }
}

}  // namespace term
