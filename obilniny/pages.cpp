// SPDX-License-Identifier: MIT
// The line helpers every page of the planner shares: the walk-through's
// pages, its tables, the complex table and the questions between them.
#include <string>

#include "core/terminal.h"
#include "planner.h"

namespace obilniny {

using term::input_number;
using term::line_end;
using term::print_text;
using term::set_color;

void enter_pause(Planner& p) {
  print_text("STLAC -ENTER-", line_end);
  p.answer = input_number();
}

void table_rule() {
  for (int i = 0; i < 48; ++i) print_text("*");
  print_text("", line_end);
}

// `count` must not be negative: cast to `std::size_t` it would become a huge length and the string
// constructor would throw.
void heading_rule(int count) {
  print_text(std::string(static_cast<std::size_t>(count), '*'), line_end);
}

void heading(std::initializer_list<std::string_view> lines) {
  set_color(10);
  term::print_lines(lines);
  // The list must hold at least one line, since its first is read here. Later lines do not count:
  // the heading of step 4 gets 41 asterisks, whatever the length of "  LINKY".
  heading_rule(static_cast<int>(lines.begin()->size()));
  set_color(11);
}

void blank_run(int count) {
  for (int i = 0; i < count; ++i) print_text("", line_end);
}

void credit_block() {
  for (const auto line : table_credit) print_text(line, line_end);
}

void confirmed_entry(std::initializer_list<std::string_view> above,
                     std::initializer_list<NumberPrompt> prompts, std::string_view question,
                     std::string& answer) {
  // Each pass overwrites all the values through their pointers, so after a no nothing of the
  // earlier entry is kept.
  do {
    term::print_lines(above);
    for (const NumberPrompt& p : prompts) {
      print_text(p.prompt, line_end);
      *p.value = input_number();
    }
    blank_run(1);
    print_text(question, line_end);
    answer = term::input_text();
  } while (answer_is_no(answer));
}

// Anything else accepts, so "nie" or Enter alone counts as yes.
bool answer_is_no(std::string_view answer) {
  return answer == "N" || answer == "n";
}

}  // namespace obilniny
