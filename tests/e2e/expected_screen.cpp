// SPDX-License-Identifier: MIT
// What a real run in a terminal must show, from the scripted presentation
// given the same keys: the end-to-end scripts wait for a screen by its name
// (tests/fixtures/screens.txt) and compare the terminal with this.
//
//   expected_screen PROGRAM [OPTION...] SCREEN [KEY...]
//   expected_screen --text SCREEN
//   expected_screen --size-request WIDTH HEIGHT
//
// PROGRAM is obilniny or plowcost; each KEY is "=TEXT" for the characters
// of TEXT or a key by its name ("enter", "ctrl_c"; support/key_names.h).
// Writes the 25 rows of the screen at the key wait after the last KEY, as a
// terminal shows them, each without its trailing blanks. Options:
//   --cells braille|ascii|console_lines  how drawn pixels show in blank
//                       cells (terminal/pixel_cells.h); braille unless said
//   --printer WHAT      the printer's answers (support/reference_run.h); ok
//   --last              the run ends with the keys: the lines its last
//                       screen leaves in the terminal
// Exits 3, saying so, when that screen does not show the text SCREEN names
// or the run ends before the keys run out (without --last) or does not end
// (with it): the script's wait would never be met. --text writes the text
// SCREEN names; --size-request the rows a terminal of WIDTH x HEIGHT, too
// small for the screen, shows instead. Exits 2 on a wrong command line or a
// fixture not read.
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/key_names.h"
#include "support/named_screens.h"
#include "support/programs.h"
#include "support/reference_run.h"
#include "terminal/ansi_terminal.h"
#include "terminal/pixel_cells.h"

namespace {

constexpr int usage_status = 2;
constexpr int not_shown_status = 3;

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A row as the terminal shows it, without trailing blanks.
std::string shown_row(const term::ScreenModel& model, int row, term::PixelCells cells) {
  std::string line;
  for (int col = 1; col <= term::ScreenModel::width; ++col) {
    append_utf8(line, term::shown_cell(model, row, col, cells).glyph);
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

term::PixelCells cells_named(std::string_view name) {
  if (name == "braille") return term::PixelCells::braille;
  if (name == "ascii") return term::PixelCells::ascii;
  if (name == "console_lines") return term::PixelCells::console_lines;
  throw std::runtime_error("no pixel cells are named \"" + std::string(name) + "\"");
}

std::string words(const std::vector<std::string>& keys) {
  if (keys.empty()) return "no key";
  std::string text = "the keys";
  for (const std::string& key : keys) text += " " + key;
  return text;
}

struct Request {
  std::string program;
  term::PixelCells cells = term::PixelCells::braille;
  std::string printer = "ok";
  bool last = false;
  std::string screen;
  std::vector<std::string> keys;
};

Request parse(int argc, char** argv) {
  Request request;
  if (argc < 3) throw std::invalid_argument("too few arguments");
  request.program = argv[1];
  int i = 2;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    if (option == "--last") {
      request.last = true;
    } else if ((option == "--cells" || option == "--printer") && i + 1 < argc) {
      if (option == "--cells") {
        request.cells = cells_named(argv[++i]);
      } else {
        request.printer = argv[++i];
      }
    } else {
      throw std::invalid_argument("unknown option " + std::string(option));
    }
  }
  if (i == argc) throw std::invalid_argument("no screen named");
  request.screen = argv[i++];
  request.keys.assign(argv + i, argv + argc);
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string_view(argv[1]) == "--text") {
      std::cout << named_screens::text_of(argv[2]) << "\n";
      return 0;
    }
    if (argc == 4 && std::string_view(argv[1]) == "--size-request") {
      for (const std::string& row :
           term::size_request_rows(std::stoi(argv[2]), std::stoi(argv[3]))) {
        std::cout << row << "\n";
      }
      return 0;
    }
    const Request request = parse(argc, argv);
    const std::function<void()>* const program = test_programs::named(request.program);
    if (program == nullptr) throw std::invalid_argument("no program " + request.program);
    const std::string& text = named_screens::text_of(request.screen);
    const reference_run::Run run = reference_run::run(
        *program, key_names::keys_of_words(request.keys), reference_run::printer(request.printer));

    const auto not_shown = [&](const std::string& why) {
      std::cerr << request.program << " never shows the screen " << request.screen << " (\"" << text
                << "\"): after " << words(request.keys) << ", " << why << "; the screen then:\n";
      int last = term::ScreenModel::rows;
      while (last > 1 && run.shown.row_line(last).empty()) --last;
      for (int row = 1; row <= last; ++row) std::cerr << run.shown.row_line(row) << "\n";
      return not_shown_status;
    };
    if (request.last) {
      if (!run.status) return not_shown("it waits for a key instead of ending");
      if (!named_screens::shows(run.shown, text)) return not_shown("it ends at another screen");
      for (const std::string& line : run.last_screen) std::cout << line << "\n";
      std::cout.flush();
      return std::cout ? 0 : usage_status;
    }
    if (run.status) {
      return not_shown("the run ends with status " + std::to_string(*run.status));
    }
    if (!named_screens::shows(run.shown, text)) return not_shown("it waits at another screen");
    for (int row = 1; row <= term::ScreenModel::rows; ++row) {
      std::cout << shown_row(run.shown, row, request.cells) << "\n";
    }
    std::cout.flush();
    return std::cout ? 0 : usage_status;
  } catch (const std::invalid_argument& error) {
    std::cerr << "expected_screen: " << error.what()
              << "\nusage: expected_screen PROGRAM [--cells CELLS] [--printer WHAT] [--last] "
                 "SCREEN [KEY...]\n       expected_screen --text SCREEN\n"
                 "       expected_screen --size-request WIDTH HEIGHT\n";
    return usage_status;
  } catch (const std::exception& error) {
    std::cerr << "expected_screen: " << error.what() << "\n";
    return usage_status;
  }
}
