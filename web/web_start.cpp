// SPDX-License-Identifier: MIT
// The page's start-up (web_page.h): the run is repeated for as long as the
// page is open, each replaying the scenario the page was given, and every
// answer goes into the run's scenario and the address. The run's record
// (and, after the run, the last run's) is what the page's workbook and
// report are made of (page_documents.h).
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "results/results.h"
#include "scenario/address.h"
#include "scenario/replay.h"
#include "scenario/scenario.h"
#include "web/page_documents.h"
#include "web/web_page.h"

namespace {

// The day in the page's time zone, as YYYYMMDD.
EM_JS(int, page_today, (), {
  const d = new Date();
  return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
});

std::string today() {
  const int day = page_today();
  std::string text = std::to_string(day / 10000) + "-00-00";
  text[5] = static_cast<char>('0' + day / 1000 % 10);
  text[6] = static_cast<char>('0' + day / 100 % 10);
  text[8] = static_cast<char>('0' + day / 10 % 10);
  text[9] = static_cast<char>('0' + day % 10);
  return text;
}

// The title field's text, UTF-8 without control characters.
EM_JS(int, page_title_size, (), { return agromachPage.titleBytes().length; });
EM_JS(void, page_title_copy, (std::uint8_t * to), { HEAPU8.set(agromachPage.titleBytes(), to); });

// The last run's record once it has ended.
std::optional<results::Record> finished_run;
std::string documents;

}  // namespace

// The workbook's and the report's layout of the run going on, or of the
// last one, as JSON, with the title field's line; "null" before any.
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_documents() {
  const results::Record* live = results::live_record();
  const results::Record* record = live != nullptr ? live : finished_run ? &*finished_run : nullptr;
  if (record == nullptr) return "null";
  std::string title(static_cast<std::size_t>(page_title_size()), '\0');
  page_title_copy(reinterpret_cast<std::uint8_t*>(title.data()));
  documents = term::page_documents_json(*record, title);
  return documents.c_str();
}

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
      recording.record().date = today();
      finished_run.reset();
      run(page, program, settings);
      finished_run = std::move(recording.record());
    }
    page.wait_for_restart();
  }
}

}  // namespace term
