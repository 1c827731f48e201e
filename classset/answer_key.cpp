// SPDX-License-Identifier: MIT
#include "classset/answer_key.h"

#include <map>
#include <string_view>
#include <utility>
#include <variant>

#include "core/line_convert.h"

namespace classset {

namespace {

std::string_view first_word(std::string_view text) {
  return text.substr(0, text.find(' '));
}

// "Nk1=" names Nk1, "NUTNA DENNA VYKONNOST Wd=" Wd, "X=" X.
std::string label_of(std::string_view text) {
  while (!text.empty() && (text.back() == '=' || text.back() == ' ')) text.remove_suffix(1);
  const std::size_t blank = text.rfind(' ');
  return std::string(blank == std::string_view::npos ? text : text.substr(blank + 1));
}

// "[Sk/ha]" is the unit Sk/ha.
std::string unit_of(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return {};
  return std::string(text.substr(1, text.size() - 2));
}

// The numbers of a line that labels them: each after its text.
void labelled_numbers(const results::Line& line, const std::string& prefix,
                      std::vector<KeyNumber>& numbers) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!line[i].is_number()) continue;
    std::string label;
    for (std::size_t before = i; before-- > 0;) {
      if (!line[before].is_number()) {
        label = label_of(line[before].trimmed());
        break;
      }
    }
    const std::string unit =
        i + 1 < line.size() && !line[i + 1].is_number() ? unit_of(line[i + 1].trimmed()) : "";
    numbers.push_back(
        {prefix + " " + (label.empty() ? std::to_string(i + 1) : label), unit, line[i]});
  }
}

void table_numbers(const results::Table& table, std::vector<KeyNumber>& numbers) {
  const std::string prefix(first_word(table.name));
  for (const results::Line& line : table.caption) labelled_numbers(line, prefix, numbers);
  for (const results::Line& row : table.rows) {
    // A row under the table's headings: each cell after the first by its
    // column, the first naming the row.
    if (table.columns.size() == row.size() && row.size() > 1) {
      const std::string row_name = prefix + " " + std::string(row.front().trimmed()) + " ";
      for (std::size_t i = 1; i < row.size(); ++i) {
        if (!row[i].is_number()) continue;
        numbers.push_back({row_name + table.columns[i].heading, table.columns[i].unit, row[i]});
      }
    } else {
      labelled_numbers(row, prefix, numbers);
    }
  }
  for (const results::Line& line : table.notes) labelled_numbers(line, prefix, numbers);
}

}  // namespace

std::vector<KeyNumber> key_numbers(const results::Record& run) {
  std::vector<KeyNumber> numbers;
  for (const results::Item& item : run.items) {
    if (const auto* table = std::get_if<results::Table>(&item)) table_numbers(*table, numbers);
    if (const auto* graph = std::get_if<results::Graph>(&item); graph && graph->crossing) {
      const std::string prefix(first_word(graph->name));
      // The point where the curves cross, as the graph writes it: the cost,
      // then the output.
      numbers.push_back({prefix + " Priesecnik " + label_of(graph->y.title), graph->y.unit,
                         results::number_cell(graph->crossing->y)});
      numbers.push_back({prefix + " Priesecnik " + label_of(graph->x.title), graph->x.unit,
                         results::number_cell(graph->crossing->x)});
    }
  }
  // A name that a run gives twice is numbered from its second time on.
  std::map<std::string, int> times;
  for (KeyNumber& number : numbers) {
    const int time = ++times[number.name];
    if (time > 1) number.name += " (" + std::to_string(time) + ")";
  }
  return numbers;
}

results::Record key_record(const std::vector<KeyRow>& rows, const std::string& title,
                           const std::string& program, const std::string& version,
                           const std::string& date) {
  results::Record key;
  key.program = program;
  key.version = version;
  key.title = title;
  key.date = date;
  results::Table table;
  table.name = "Kluc";
  table.complete = true;
  table.columns = {{"ID", ""}, {"Meno", ""}};
  if (!rows.empty()) {
    for (const CaseValue& value : rows.front().student_case->values) {
      table.columns.push_back({std::string(value.rule->name), ""});
    }
  }
  const std::size_t case_columns = table.columns.size();
  // The columns of the results in the order the runs showed them; every
  // run of a set shows the same, and a number a run lacks stays empty.
  std::map<std::string, std::size_t> column_of;
  std::vector<std::vector<KeyNumber>> numbers;
  for (const KeyRow& row : rows) {
    numbers.push_back(key_numbers(row.run));
    for (const KeyNumber& number : numbers.back()) {
      if (column_of.emplace(number.name, table.columns.size()).second) {
        table.columns.push_back({number.name, number.unit});
      }
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const StudentCase& student_case = *rows[r].student_case;
    results::Line line(table.columns.size(), results::text_cell(""));
    line[0] = results::text_cell(student_case.student->identifier);
    line[1] = results::text_cell(student_case.student->name);
    for (std::size_t v = 0; v < student_case.values.size() && 2 + v < case_columns; ++v) {
      line[2 + v] = results::number_cell(
          term::convert_number_line(student_case.values[v].value.text()).value);
    }
    for (const KeyNumber& number : numbers[r]) line[column_of.at(number.name)] = number.cell;
    table.rows.push_back(std::move(line));
  }
  key.items.emplace_back(std::move(table));
  return key;
}

}  // namespace classset
