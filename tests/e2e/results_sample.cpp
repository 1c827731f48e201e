// SPDX-License-Identifier: MIT
// A run of either program on the scripted presentation whose results are
// written as the real files are, with what a reader of them must find:
//
//   results_sample PROGRAM OUTDIR [ANSWERS_FILE] KEYS
//
// runs PROGRAM (obilniny or plowcost) on the typed answers of ANSWERS_FILE
// (one a line, as tests/fixtures has them), then KEYS ("\r" for Enter),
// and writes OUTDIR/book.xlsx and OUTDIR/report.pdf through the host's
// writers, and OUTDIR/expected.json: for each item of the record in order,
// its kind, the digits and shortest value of every number of a table in
// row order, its lines as the screen lays them out, and for a graph its
// curves' point counts and whether it has a crossing. The results test
// proves the record equal to the screen; the readers' test holds the files
// to this.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "comparison.h"
#include "host/result_files.h"
#include "planner.h"
#include "results/results.h"
#include "scripted/scripted.h"

namespace {

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string shortest(float v) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  return {digits, end};
}

std::string json_of(const results::Record& record) {
  std::string out = "{\"answers\": " + std::to_string(record.answers.size()) + ", \"items\": [";
  bool first_item = true;
  for (const results::Item& item : record.items) {
    out += first_item ? "\n" : ",\n";
    first_item = false;
    if (const auto* t = std::get_if<results::Table>(&item)) {
      out += "{\"kind\": \"table\", \"name\": " + quoted(t->name) + ", \"numbers\": [";
      std::string lines;
      bool first_number = true;
      for (const auto* part : {&t->caption, &t->heading, &t->rows, &t->notes}) {
        // The heading is the columns' names in the workbook: its lines are
        // checked in the report alone.
        for (const results::Line& line : *part) {
          for (const std::string& row : results::laid_out(line)) {
            lines += (lines.empty() ? "" : ", ") + quoted(row);
          }
          if (part == &t->heading) continue;
          for (const results::Cell& cell : line) {
            if (!cell.is_number()) continue;
            out += (first_number ? "" : ", ") + std::string("[") + quoted(cell.trimmed()) + ", " +
                   quoted(shortest(*cell.value)) + "]";
            first_number = false;
          }
        }
      }
      out += "], \"lines\": [" + lines + "]}";
    } else {
      const auto& g = std::get<results::Graph>(item);
      out += "{\"kind\": \"graph\", \"name\": " + quoted(g.name) + ", \"points\": [";
      for (std::size_t i = 0; i < g.curves.size(); ++i) {
        out += (i == 0 ? "" : ", ") + std::to_string(g.curves[i].points.size());
      }
      out += std::string("], \"crossing\": ") + (g.crossing ? "true" : "false") + "}";
    }
  }
  return out + "\n]}\n";
}

std::string unescaped(std::string_view keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\\' && i + 1 < keys.size() && keys[i + 1] == 'r') {
      out += '\r';
      ++i;
    } else {
      out += keys[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: results_sample obilniny|plowcost OUTDIR [ANSWERS_FILE] KEYS\n";
    return 2;
  }
  const std::string program = argv[1];
  const std::string dir = argv[2];
  std::string keys = argc == 5 ? term::typed_answers(term::read_answers(argv[3])) : "";
  keys += unescaped(argv[argc - 1]);

  term::ScriptedPresentation display(term::keys_for(keys));
  results::Recording recording(program, "1.0.0");
  recording.record().title = term::printable_title("Skuska \xC5\xA1tudenta, cvicenie 3");
  recording.record().date = "2026-01-02";
  term::RunSettings settings;
  settings.answer_given = [](const term::Answer& a) { results::answer(a.question, a.line); };
  // The printer's bytes go nowhere: the record has the printed tables.
  settings.printer_device = [] {
    struct Nowhere final : term::PrinterDevice {
      term::DeviceStatus open() override { return term::DeviceStatus::ok; }
      term::DeviceStatus write(unsigned char) override { return term::DeviceStatus::ok; }
    };
    return std::make_unique<Nowhere>();
  };
  const int status = term::run_scripted(
      display, program == "obilniny" ? obilniny::run_planner : plowcost::run_comparison, settings);

  const term::ResultFiles files{dir + "/book.xlsx", dir + "/report.pdf"};
  bool written = true;
  for (const std::string& problem : term::write_result_files(files, recording.record())) {
    std::cerr << problem << "\n";
    written = false;
  }
  std::ofstream(dir + "/expected.json") << json_of(recording.record());
  std::cout << "status " << status << "\n";
  return written ? 0 : 1;
}
