// SPDX-License-Identifier: MIT
#include "classset/case_answers.h"

#include <string_view>

namespace classset {

namespace {

class Builder {
 public:
  Builder(const StudentCase& student_case, Program program)
      : case_(student_case), rules_(program_values(program)) {}

  // An answer that the case gives, or the program's usual value.
  void value(std::string_view name) {
    const Decimal* given = case_.find(name);
    const ValueRule* rule = find_value(rules_, name);
    answers_.answers.push_back({given != nullptr ? given->text() : rule->usual, false});
    if (given != nullptr) answers_.scenario_length = answers_.answers.size();
  }
  // An answer that no value of the case gives: the same in every case.
  void fixed(std::string line) { answers_.answers.push_back({std::move(line), false}); }
  void pauses(int count) {
    for (int i = 0; i < count; ++i) fixed("");
  }
  void shown_daily_output() { answers_.answers.push_back({"", true}); }
  // The value of `name` as this case types it.
  std::string text_of(std::string_view name) const {
    const Decimal* given = case_.find(name);
    return given != nullptr ? given->text() : find_value(rules_, name)->usual;
  }
  CaseAnswers done() { return std::move(answers_); }

 private:
  const StudentCase& case_;
  const ProgramValues& rules_;
  CaseAnswers answers_;
};

CaseAnswers obilniny_answers(const StudentCase& student_case) {
  Builder b(student_case, Program::obilniny);
  b.pauses(5);  // the title, pages A to D
  b.value("S");
  b.value("D");
  b.value("Km");
  b.fixed("Y");
  b.pauses(1);
  b.shown_daily_output();
  b.value("T07");
  b.value("K07");
  b.fixed("Y");
  b.pauses(2);  // under the combine-need table and its text
  // Step 4 shows the tables of the complex's own machines.
  b.fixed(b.text_of("combine"));
  b.fixed(b.text_of("vehicle"));
  b.pauses(2);
  b.fixed("0");  // no change of the transport table
  b.fixed(b.text_of("combine"));
  b.pauses(1);
  b.fixed("0");  // no change of the straw table
  b.pauses(1);   // step 5
  b.value("combine");
  b.value("vehicle");
  b.value("straw");
  b.value("J");
  b.pauses(1);   // above the rows of the complex table
  b.fixed("1");  // the graph
  b.pauses(1);
  b.fixed("0");  // no change of the composition
  b.fixed("0");  // no restart
  return b.done();
}

CaseAnswers plowcost_answers(const StudentCase& student_case, bool typed_data) {
  Builder b(student_case, Program::plowcost);
  b.pauses(3);  // the title and the two explanation screens
  if (typed_data) {
    b.fixed("0");
    for (const ValueRule& rule : program_values(Program::plowcost).values) b.value(rule.name);
  } else {
    b.fixed("1");
    b.value("C1");
  }
  b.fixed("1");  // the table on the screen
  b.pauses(1);
  b.fixed("1");  // the graph
  b.fixed("0");  // no change of C1: the value listing
  return b.done();
}

}  // namespace

CaseAnswers case_answers(Program program, const StudentCase& student_case, bool typed_data) {
  return program == Program::obilniny ? obilniny_answers(student_case)
                                      : plowcost_answers(student_case, typed_data);
}

std::string shown_daily_output(const std::vector<std::string>& lines) {
  constexpr std::string_view label = "NUTNA DENNA VYKONNOST Wd=";
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::size_t at = line->find(label);
    if (at == std::string::npos) continue;
    std::string_view number = std::string_view(*line).substr(at + label.size());
    number = number.substr(0, number.find('['));
    const std::size_t first = number.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    number.remove_prefix(first);
    return std::string(number.substr(0, number.find_last_not_of(' ') + 1));
  }
  return {};
}

}  // namespace classset
