// SPDX-License-Identifier: MIT
// The teacher's guides (docs/guide.md, docs/sprievodca.md) against the
// programs: every value a guide quotes from the catalogue, the model's
// constants and the built-in data is the program's own, and every screen
// excerpt it shows is what the program prints for the answers it names.
//
// A guide marks what it quotes with a comment the reader does not see,
// followed by the quoted table, line or code block:
//
//   <!-- check: obilniny.combines -->      the combine table (also .vehicles,
//                                          .straw_sets, .constants, .key_link)
//   <!-- check: plowcost.built_in -->      the 28 values with their built-in values
//   <!-- check: plowcost.c1_range -->      the next line names the C1 bounds
//   <!-- check: scenario PROGRAM -->      the code block is a scenario file of
//                                          PROGRAM, whose answers it takes
//                                          without "Redo from start"
//   <!-- check: run PROGRAM A | B | ... -->  the code block that follows is
//                                          part of what PROGRAM shows when
//                                          answered A, B, ... ("walkthrough"
//                                          stands for the planner's plain
//                                          walk-through answers)
//   <!-- check: class PROGRAM -->         the code block is a class file of
//                                          PROGRAM, of which a set is made
//   <!-- check: class link PROGRAM ID -->  the code block is the address
//                                          of student ID in the links of the
//                                          set of PROGRAM made last
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#if AGROMACH_CLASS_SETS
#include <unistd.h>

#include "classset/class_set.h"
#include "support/folder_files.h"
#endif
#include "catalogue.h"
#include "comparison.h"
#include "scenario/scenario.h"
#include "scripted/scripted.h"
#include "support/programs.h"
#include "support/walkthrough.h"

namespace {

using Lines = std::vector<std::string>;
using Row = std::vector<std::string>;
using obilniny::Single;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A table cell as the reader sees it: without blanks, code marks and quotes.
std::string cell_text(const std::string& cell) {
  std::string text = trimmed(cell);
  for (const char* mark : {"`", "\""}) {
    if (text.size() >= 2 && text.starts_with(mark) && text.ends_with(mark)) {
      text = text.substr(1, text.size() - 2);
    }
  }
  return text;
}

// A decimal written out whole ("0.911", "202025"), as the float nearest to it.
std::optional<Single> decimal(const std::string& text) {
  static const std::regex form("[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, form)) return std::nullopt;
  return std::strtof(text.c_str(), nullptr);
}

struct Check {
  std::string what;       // the comment's words after "check:"
  int line = 0;           // where the comment stands, from 1
  Lines block;            // the code block after it, or the line after it
  std::vector<Row> rows;  // the table after it, without its heading
};

struct Guide {
  std::string name;
  std::vector<Check> checks;
};

Guide read_guide(const std::string& name) {
  std::ifstream in(std::string(AGROMACH_DOCS) + "/" + name);
  EXPECT_TRUE(in) << "cannot read docs/" << name;
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  Guide guide{name, {}};
  static const std::regex comment("<!-- check: (.*) -->");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch found;
    if (!std::regex_match(lines[i], found, comment)) continue;
    Check check{trimmed(found[1]), static_cast<int>(i + 1), {}, {}};
    std::size_t at = i + 1;
    while (at < lines.size() && trimmed(lines[at]).empty()) ++at;
    if (at < lines.size() && lines[at].starts_with("```")) {
      for (++at; at < lines.size() && !lines[at].starts_with("```"); ++at) {
        check.block.push_back(lines[at]);
      }
    } else if (at < lines.size() && lines[at].starts_with("|")) {
      // The heading and the rule under it, then the rows.
      for (at += 2; at < lines.size() && lines[at].starts_with("|"); ++at) {
        Row row;
        std::string rest = lines[at].substr(1);
        for (auto bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|')) {
          row.push_back(cell_text(rest.substr(0, bar)));
          rest = rest.substr(bar + 1);
        }
        check.rows.push_back(row);
      }
    } else if (at < lines.size()) {
      check.block.push_back(lines[at]);
    }
    guide.checks.push_back(check);
  }
  return guide;
}

std::string where(const Guide& guide, const Check& check) {
  return "docs/" + guide.name + ":" + std::to_string(check.line) + " (" + check.what + ")";
}

// A table of catalogue rows: choice, label, then the record's numbers.
template <typename Record, std::size_t N, std::size_t M>
void expect_catalogue(const std::string& at, const std::vector<Row>& rows,
                      const std::array<Record, N>& records,
                      const std::array<Single Record::*, M>& numbers) {
  ASSERT_EQ(rows.size(), N) << at << ": the table has another number of rows";
  for (std::size_t i = 0; i < N; ++i) {
    const Row& row = rows[i];
    ASSERT_EQ(row.size(), 2 + M) << at << ": row " << i + 1;
    EXPECT_EQ(row[0], std::to_string(i + 1)) << at << ": the choice of row " << i + 1;
    EXPECT_EQ(row[1], records[i].label) << at << ": the label of row " << i + 1;
    for (std::size_t k = 0; k < M; ++k) {
      EXPECT_EQ(decimal(row[2 + k]), records[i].*numbers[k])
          << at << ": " << records[i].label << ", column " << 3 + k << " reads " << row[2 + k];
    }
  }
}

// Rows of a name (the first column) and its value (the second), against the
// program's values by name; every name must be there once.
void expect_named_values(const std::string& at, const std::vector<Row>& rows,
                         const std::map<std::string, Single>& values) {
  std::set<std::string> seen;
  for (const Row& row : rows) {
    ASSERT_GE(row.size(), 2U) << at;
    const std::string& name = row[0];
    const auto value = values.find(name);
    if (value == values.end()) {
      ADD_FAILURE() << at << ": no value of the program is named " << name;
      continue;
    }
    EXPECT_TRUE(seen.insert(name).second) << at << ": " << name << " is quoted twice";
    EXPECT_EQ(decimal(row[1]), value->second) << at << ": " << name << " reads " << row[1];
  }
  EXPECT_EQ(seen.size(), values.size()) << at << ": not every value is quoted";
}

void expect_built_in_data(const std::string& at, const std::vector<Row>& rows) {
  // Marks a value the built-in data leaves alone: C1 is asked for.
  constexpr Single untouched = -1.0f;
  plowcost::CostModel m;
  m.C1 = untouched;
  plowcost::load_built_in_sets(m);
  using plowcost::CostModel;
  const std::map<std::string, Single CostModel::*> members{
      {"A1", &CostModel::A1}, {"U1", &CostModel::U1}, {"K1", &CostModel::K1},
      {"C1", &CostModel::C1}, {"G1", &CostModel::G1}, {"A2", &CostModel::A2},
      {"U2", &CostModel::U2}, {"K2", &CostModel::K2}, {"C2", &CostModel::C2},
      {"G2", &CostModel::G2}, {"A3", &CostModel::A3}, {"U3", &CostModel::U3},
      {"K3", &CostModel::K3}, {"C3", &CostModel::C3}, {"G3", &CostModel::G3},
      {"A4", &CostModel::A4}, {"U4", &CostModel::U4}, {"K4", &CostModel::K4},
      {"C4", &CostModel::C4}, {"G4", &CostModel::G4}, {"Z1", &CostModel::Z1},
      {"O1", &CostModel::O1}, {"P1", &CostModel::P1}, {"Z2", &CostModel::Z2},
      {"O2", &CostModel::O2}, {"P2", &CostModel::P2}, {"W1", &CostModel::W1},
      {"W2", &CostModel::W2}};
  ASSERT_EQ(rows.size(), members.size()) << at << ": the table has another number of rows";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    ASSERT_GE(row.size(), 3U) << at;
    // The order of entry.
    EXPECT_EQ(row[0], std::to_string(i + 1)) << at << ": row " << i + 1;
    const auto member = members.find(row[1]);
    if (member == members.end()) {
      ADD_FAILURE() << at << ": row " << i + 1 << " names no input value: " << row[1];
      continue;
    }
    const Single value = m.*member->second;
    if (value == untouched) {
      EXPECT_FALSE(decimal(row.back())) << at << ": " << row[1] << " has no built-in value";
    } else {
      EXPECT_EQ(decimal(row.back()), value) << at << ": " << row[1] << " reads " << row.back();
    }
  }
}

void expect_c1_range(const std::string& at, const Lines& block) {
  ASSERT_EQ(block.size(), 1U) << at;
  static const std::regex number("[0-9][0-9 ]*[0-9]");
  std::vector<Single> quoted;
  for (std::sregex_iterator it(block[0].begin(), block[0].end(), number), end; it != end; ++it) {
    std::string digits = it->str();
    std::erase(digits, ' ');
    quoted.push_back(std::strtof(digits.c_str(), nullptr));
  }
  EXPECT_EQ(quoted, (std::vector<Single>{plowcost::c1_lowest, plowcost::c1_highest}))
      << at << ": " << block[0];
}

// What the program shows for the answers, every row that scrolled away
// included, without trailing blanks.
Lines shown_for(const std::string& at, const std::string& program, const std::string& answers) {
  Lines typed;
  std::string rest = answers + "|";
  for (auto bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|')) {
    const std::string answer = trimmed(rest.substr(0, bar));
    rest = rest.substr(bar + 1);
    if (answer == "walkthrough") {
      typed.insert(typed.end(), walkthrough::answers().begin(), walkthrough::answers().end());
    } else {
      typed.push_back(answer);
    }
  }
  const auto* run = test_programs::named(program);
  if (run == nullptr) {
    ADD_FAILURE() << at << ": no program " << program;
    return {};
  }
  term::ScriptedPresentation display(term::typed_answers(typed));
  try {
    term::run_scripted(display, *run);
  } catch (const term::ScriptExhausted&) {
    // The excerpt is what was shown up to the last answer.
  }
  Lines shown = display.transcript();
  for (std::string& line : shown) line = line.substr(0, line.find_last_not_of(' ') + 1);
  return shown;
}

void expect_excerpt(const std::string& at, const std::string& what, const Lines& block) {
  static const std::regex run("run (\\S+) (.*)");
  std::smatch found;
  ASSERT_TRUE(std::regex_match(what, found, run)) << at;
  ASSERT_FALSE(block.empty()) << at << ": no code block follows";
  const Lines shown = shown_for(at, found[1], found[2]);
  Lines expected;
  for (const std::string& line : block) {
    expected.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  for (std::size_t start = 0; start + expected.size() <= shown.size(); ++start) {
    if (std::equal(expected.begin(), expected.end(), shown.begin() + static_cast<long>(start))) {
      return;
    }
  }
  std::string all;
  for (const std::string& line : shown) all += line + "\n";
  ADD_FAILURE() << at << ": the excerpt is not what the program shows; it shows:\n" << all;
}

// A scenario file as a guide shows it: read as the program reads it, and
// its answers taken as they are.
void expect_scenario(const std::string& at, const std::string& what, const Lines& block) {
  const std::string program = what.substr(what.find(' ') + 1);
  std::string text;
  for (const std::string& line : block) text += line + "\n";
  const auto read = scenario::parse(text, program);
  if (const auto* error = std::get_if<scenario::ReadError>(&read)) {
    ADD_FAILURE() << at << ": line " << error->line << ": " << error->message();
    return;
  }
  const auto& answers = std::get<scenario::Scenario>(read).answers;
  ASSERT_FALSE(answers.empty()) << at;
  std::string typed;
  for (const std::string& answer : answers) typed += " | " + answer;
  const Lines shown = shown_for(at, program, typed.substr(3));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Redo from start"), 0)
      << at << ": an answer of the scenario is refused";
}

// The class sets a guide's class files make: each made into a folder of
// its own, its files kept by name for the checks of its links.
class ClassSets {
 public:
  using Files = std::map<std::string, std::string>;

#if AGROMACH_CLASS_SETS
  ClassSets() {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/guide_values_test.XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  }
  ~ClassSets() {
    if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  ClassSets(const ClassSets&) = delete;
  ClassSets& operator=(const ClassSets&) = delete;

  void make(const std::string& at, const std::string& program, const Lines& block) {
    Files& last = last_[program];
    last.clear();
    ASSERT_FALSE(folder_.empty()) << at << ": no folder for the set";
    const std::string name = std::to_string(++made_);
    std::ofstream(folder_ + "/" + name + ".txt") << joined(block);
    const std::string out = folder_ + "/" + name;
    const auto* run = test_programs::named(program);
    ASSERT_NE(run, nullptr) << at << ": no program " << program;
    const classset::ProgramRun made{
        program == "obilniny" ? classset::Program::obilniny : classset::Program::plowcost, program,
        "guide", *run};
    const int status = classset::make_class_set(made, {out + ".txt", out, {}, "2026-01-01"});
#if AGROMACH_WORKBOOK
    ASSERT_EQ(status, 0) << at << ": the set is not made (its reason is on standard error)";
    last = test_files::files_in(out);
#else
    // Without workbooks no set is made, but the class file is read first:
    // a mistake in it is status 2.
    EXPECT_EQ(status, 1) << at << ": the class file is refused (its reason is on standard error)";
#endif
  }

  // `what` is "PROGRAM ID".
  void expect_link(const std::string& at, const std::string& what, const Lines& block) {
#if AGROMACH_WORKBOOK
    ASSERT_EQ(block.size(), 1U) << at;
    const std::string program = what.substr(0, what.find(' '));
    const std::string identifier = what.substr(what.find(' ') + 1);
    const Files& last = last_[program];
    const auto links = last.find("odkazy.txt");
    ASSERT_NE(links, last.end()) << at << ": no class set of " << program << " was made before";
    std::istringstream lines(links->second);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with(identifier + "\t")) continue;
      EXPECT_EQ(line.substr(line.rfind('\t') + 1), block[0]) << at;
      return;
    }
    ADD_FAILURE() << at << ": the set has no student " << identifier;
#else
    static_cast<void>(at), static_cast<void>(what), static_cast<void>(block);
#endif
  }

 private:
  static std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  std::string folder_;
  int made_ = 0;
  std::map<std::string, Files> last_;
#else
  // A build without class sets (the web pages' under node) leaves these
  // checks to the native one.
  void make(const std::string&, const std::string&, const Lines&) {}
  void expect_link(const std::string&, const std::string&, const Lines&) {}
#endif
};

class TeachersGuide : public testing::TestWithParam<const char*> {};

TEST_P(TeachersGuide, QuotesTheProgramsOwnValuesAndScreens) {
  const Guide guide = read_guide(GetParam());
  using obilniny::CombineType;
  using obilniny::StrawSetType;
  using obilniny::VehicleType;
  // Each of these must be quoted, so that a table left out is found too.
  std::set<std::string> required{"obilniny.combines",  "obilniny.vehicles", "obilniny.straw_sets",
                                 "obilniny.constants", "obilniny.key_link", "plowcost.built_in",
                                 "plowcost.c1_range"};
  int excerpts = 0;
  ClassSets sets;
  for (const Check& check : guide.checks) {
    const std::string at = where(guide, check);
    required.erase(check.what);
    if (check.what == "obilniny.combines") {
      expect_catalogue(at, check.rows, obilniny::combines,
                       std::array{&CombineType::area_rate, &CombineType::tank_load,
                                  &CombineType::tank_unload_time, &CombineType::cost_per_ha});
    } else if (check.what == "obilniny.vehicles") {
      expect_catalogue(at, check.rows, obilniny::vehicles,
                       std::array{&VehicleType::speed_loaded, &VehicleType::speed_empty,
                                  &VehicleType::payload, &VehicleType::cost_per_hour});
    } else if (check.what == "obilniny.straw_sets") {
      expect_catalogue(at, check.rows, obilniny::straw_sets,
                       std::array{&StrawSetType::area_rate, &StrawSetType::hauler_load,
                                  &StrawSetType::cost_per_ha, &StrawSetType::hauler_cost_per_hour});
    } else if (check.what == "obilniny.constants") {
      expect_named_values(at, check.rows,
                          {{"yield_per_ha", obilniny::yield_per_ha},
                           {"grain_stop_time", obilniny::grain_stop_time},
                           {"straw_trip_time_a", obilniny::straw_trip_time_a},
                           {"straw_trip_time_b", obilniny::straw_trip_time_b},
                           {"max_combines", static_cast<Single>(obilniny::max_combines)}});
    } else if (check.what == "obilniny.key_link") {
      std::map<std::string, Single> W1;
      for (const auto& row : obilniny::key_link_combines) W1[std::string(row.label)] = row.W1;
      expect_named_values(at, check.rows, W1);
    } else if (check.what == "plowcost.built_in") {
      expect_built_in_data(at, check.rows);
    } else if (check.what == "plowcost.c1_range") {
      expect_c1_range(at, check.block);
    } else if (check.what.starts_with("scenario ")) {
      expect_scenario(at, check.what, check.block);
    } else if (check.what.starts_with("class link ")) {
      sets.expect_link(at, check.what.substr(std::string("class link ").size()), check.block);
    } else if (check.what.starts_with("class ")) {
      sets.make(at, check.what.substr(std::string("class ").size()), check.block);
    } else if (check.what.starts_with("run ")) {
      expect_excerpt(at, check.what, check.block);
      ++excerpts;
    } else {
      ADD_FAILURE() << at << ": nothing checks this";
    }
  }
  for (const std::string& what : required) {
    ADD_FAILURE() << "docs/" << guide.name << " does not quote " << what;
  }
  EXPECT_GT(excerpts, 0) << "docs/" << guide.name << " shows no screen excerpt that is checked";
}

INSTANTIATE_TEST_SUITE_P(Languages, TeachersGuide, testing::Values("guide.md", "sprievodca.md"),
                         [](const testing::TestParamInfo<const char*>& file) {
                           const std::string name = file.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
