// The line helpers every page of the planner shares: the walk-through's
// pages, its tables, the complex table and the questions between them.
#include <string>

#include "planner.h"
#include "terminal.h"

namespace obilniny {

using term::input_number;
using term::line_end;
using term::print_text;

void enter_pause(Planner& p) {
  print_text("STLAC -ENTER-", line_end);
  p.answer = input_number();
}

void table_rule() {
  for (int i = 0; i < 48; ++i) print_text("*");
  print_text("", line_end);
}

void heading_rule(int count) {
  print_text(std::string(static_cast<std::size_t>(count), '*'), line_end);
}

void blank_run(int count) {
  for (int i = 0; i < count; ++i) print_text("", line_end);
}

void credit_block() {
  for (const auto line : table_credit) print_text(line, line_end);
}

void ask_number(std::string_view prompt, Single& value) {
  print_text(prompt, line_end);
  value = input_number();
}

bool answer_is_no(std::string_view answer) {
  return answer == "N" || answer == "n";
}

}  // namespace obilniny
