// SPDX-License-Identifier: MIT
// The page's start-up (web_page.h): the run is repeated for as long as the
// page is open, each replaying the scenario the page was given, and every
// answer goes into the run's scenario and the address.
#include <string>
#include <vector>

#include "results/results.h"
#include "scenario/address.h"
#include "scenario/replay.h"
#include "scenario/scenario.h"
#include "web/web_page.h"

namespace term {

int run_in_page(std::string_view name, const std::function<void()>& program,
                const RunSettings& given) {
  RunSettings settings = given;
  if (!settings.printer_device) settings.printer_device = page_printer;
  WebPage page;
  settings.scroll_observer = &page.scroll_observer();
  for (;;) {
    scenario::Replay replay(page.scenario_to_replay(name));
    std::string recorded = scenario::header(name, AGROMACH_VERSION);
    std::vector<std::string> answers;
    settings.typed_ahead = &replay;
    settings.answer_given = [&](const Answer& answer) {
      recorded += scenario::record_lines(answer);
      answers.push_back(answer.line);
      page.show_scenario(recorded, scenario::address_fragment(name, answers));
      results::answer(answer.question, answer.line);
    };
    page.show_scenario(recorded, "");
    {
      results::Recording recording(name, AGROMACH_VERSION);
      run(page, program, settings);
    }
    page.wait_for_restart();
  }
}

}  // namespace term
