// SPDX-License-Identifier: MIT
// A class set made on disk: the same class file makes the same bytes every
// time (its answer key too), one student's files made alone are those of
// the whole set, each
// scenario hands the program over at the first question the student must
// answer with the case's values in their questions, and a set that cannot
// be made leaves nothing behind.
#include "classset/class_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "classset/class_file.h"
#include "classset/new_folder.h"
#include "classset/student_case.h"
#include "comparison.h"
#include "planner.h"
#include "scenario/address.h"
#include "scenario/replay.h"
#include "scenario/scenario.h"
#include "scripted/scripted.h"
#include "support/folder_files.h"
#include "support/test_names.h"

namespace classset {
namespace {

using test_files::files_in;
using test_names::PrintTo;

const ProgramRun obilniny_run{Program::obilniny, "obilniny", "1.0.0", obilniny::run_planner};
const ProgramRun plowcost_run{Program::plowcost, "plowcost", "1.0.0", plowcost::run_comparison};

const ProgramRun& run_of(Program program) {
  return program == Program::obilniny ? obilniny_run : plowcost_run;
}

// A build without workbooks (a cross build) makes no set: it has no key.
#if AGROMACH_WORKBOOK
#define SKIP_WITHOUT_WORKBOOKS() static_cast<void>(0)
#else
#define SKIP_WITHOUT_WORKBOOKS() GTEST_SKIP() << "this build writes no workbooks"
#endif

// A set made on a day of the test's own, so that two sets made at midnight
// are dated alike.
int make_set(const ProgramRun& program, const std::string& class_file, const std::string& out,
             const std::optional<std::string>& student = std::nullopt) {
  return make_class_set(program, {class_file, out, student, "2026-12-25"});
}

// A folder of the test's own, removed with what it holds.
class Folder {
 public:
  Folder() {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/class_set_test.XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(*this / name, std::ios::binary) << text;
    return *this / name;
  }

 private:
  std::string path_;
};

const std::string plowcost_class =
    "seed cvicenie-3\n"
    "C1 300000 to 900000 step 10000\n"
    "student 5012 Jana Novakova\n"
    "student 5013 Peter Horvath\n"
    "student 5014 Eva Kralova\n";

TEST(ClassSet, TheSameFileMakesTheSameBytesAndAStudentAloneHisOwn) {
  SKIP_WITHOUT_WORKBOOKS();
  const Folder folder;
  const std::string class_file = folder.write("trieda.txt", plowcost_class);
  ASSERT_EQ(make_set(plowcost_run, class_file, folder / "a"), 0);
  ASSERT_EQ(make_set(plowcost_run, class_file, folder / "b/"), 0);
  const auto first = files_in(folder / "a");
  EXPECT_EQ(first.size(), 5u);
  EXPECT_EQ(first.count("kluc.xlsx"), 1u);
  EXPECT_EQ(first.count("odkazy.txt"), 1u);
  EXPECT_EQ(first.count("5013.scenario"), 1u);
  EXPECT_EQ(files_in(folder / "b"), first);
  ASSERT_EQ(make_set(plowcost_run, class_file, folder / "one", "5013"), 0);
  const auto alone = files_in(folder / "one");
  ASSERT_EQ(alone.size(), 3u);
  EXPECT_EQ(alone.at("5013.scenario"), first.at("5013.scenario"));
  // The heading and the student's own line of the whole set's links.
  const std::string& links = first.at("odkazy.txt");
  const std::size_t line = links.find("\n5013\t");
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(alone.at("odkazy.txt"), links.substr(0, links.find('\n') + 1) +
                                        links.substr(line + 1, links.find('\n', line + 1) - line));
  // Nothing but the sets is left beside them.
  EXPECT_EQ(files_in(folder / "").size(), 4u);
}

TEST(ClassSet, ANewFolderOnly) {
  const Folder folder;
  const std::string class_file = folder.write("trieda.txt", plowcost_class);
  ::mkdir((folder / "set").c_str(), 0755);
  folder.write("set/notes.txt", "mine");
  EXPECT_EQ(make_set(plowcost_run, class_file, folder / "set"), 2);
  EXPECT_EQ(files_in(folder / "set"), (std::map<std::string, std::string>{{"notes.txt", "mine"}}));
}

// What the set's folder is renamed to: a name nothing has yet, both on a
// file system that renames without replacing and on one (NFS, SMB) where
// the name is claimed first.
struct NewName {
  const char* name;
  // What is at the name before: nothing, "folder", "folder with a file" or
  // "file".
  std::string there;
  int error;
};

class RenameToANewName : public testing::TestWithParam<
                             std::tuple<NewName, int (*)(const std::string&, const std::string&)>> {
};

TEST_P(RenameToANewName, NeverReplacesWhatIsThere) {
  const auto& [n, rename] = GetParam();
  const Folder folder;
  ::mkdir((folder / "made").c_str(), 0755);
  folder.write("made/1.scenario", "a scenario");
  const auto before = files_in(folder / "made");
  std::map<std::string, std::string> found;
  if (n.there == "file") {
    folder.write("set", "mine");
  } else if (!n.there.empty()) {
    ::mkdir((folder / "set").c_str(), 0755);
    if (n.there == "folder with a file") folder.write("set/notes.txt", "mine");
    found = files_in(folder / "set");
  }
  EXPECT_EQ(rename(folder / "made", folder / "set"), n.error);
  if (n.error == 0) {
    EXPECT_EQ(files_in(folder / "set"), before);
    EXPECT_NE(::access((folder / "made").c_str(), F_OK), 0);
  } else {
    EXPECT_EQ(files_in(folder / "made"), before);
    if (n.there == "file") {
      EXPECT_EQ(files_in(folder / "").at("set"), "mine");
    } else {
      EXPECT_EQ(files_in(folder / "set"), found);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameToANewName,
    testing::Combine(testing::Values(NewName{"NothingThere", "", 0},
                                     NewName{"AnEmptyFolder", "folder", EEXIST},
                                     NewName{"AFolderWithAFile", "folder with a file", EEXIST},
                                     NewName{"AFile", "file", EEXIST}),
                     testing::Values(&rename_to_new_name, &rename_by_claiming)),
    [](const auto& each) {
      return std::string(std::get<0>(each.param).name) +
             (std::get<1>(each.param) == &rename_by_claiming ? "ByClaimingTheName" : "");
    });

struct Failure {
  const char* name;
  std::string class_text;
  std::string student;
  int status;
};

class SetThatFails : public testing::TestWithParam<Failure> {};

TEST_P(SetThatFails, LeavesNothingBehind) {
  const Failure& f = GetParam();
  const Folder folder;
  const std::string class_file = folder.write("trieda.txt", f.class_text);
  const std::optional<std::string> student =
      f.student.empty() ? std::nullopt : std::optional(f.student);
  EXPECT_EQ(make_set(plowcost_run, class_file, folder / "set", student), f.status);
  EXPECT_EQ(files_in(folder / ""),
            (std::map<std::string, std::string>{{"trieda.txt", f.class_text}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetThatFails,
    testing::Values(
        Failure{"WrongClassFile", "seed s\nC1 500000\n", "", 2},
        Failure{"StudentNotInTheFile", plowcost_class, "9999", 2},
        // The second student's case ends in "Division by zero" after the
        // table: the first one's scenario is gone with the rest.
        Failure{"ACaseTheProgramDoesNotRunThrough",
                "seed s\nC1 500000\nZ1 40\nO1 87\nP1 291\nW1 0.5 0.6\nZ2 40\nO2 87\nP2 291\n"
                "W2 0.5\nstudent 1 Jana\nstudent 2 Peter\nstudent 3 Eva\n",
                "", 1}),
    test_names::by_name);

struct Links {
  const char* name;
  Program program;
  std::string lines;
  // The address before the fragment.
  std::string page;
};

class LinksFile : public testing::TestWithParam<Links> {};

// Each student's line: the identifier, the name, and an address whose
// fragment the page reads as the answers of the student's scenario.
TEST_P(LinksFile, OpensEachStudentsScenario) {
  SKIP_WITHOUT_WORKBOOKS();
  const Links& l = GetParam();
  const Folder folder;
  const std::string class_file = folder.write(
      "trieda.txt", "seed odkazy\n" + l.lines +
                        "student 5012 Jana\tNov\xc3\xa1kov\xc3\xa1\nstudent 5013 Peter Horvath\n");
  ASSERT_EQ(make_set(run_of(l.program), class_file, folder / "set"), 0);
  const auto files = files_in(folder / "set");
  std::istringstream text(files.at("odkazy.txt"));
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "ID\tMeno\tOdkaz");
  const std::vector<std::pair<std::string, std::string>> students{
      {"5012", "Jana Nov\xc3\xa1kov\xc3\xa1"}, {"5013", "Peter Horvath"}};
  for (const auto& [identifier, name] : students) {
    ASSERT_TRUE(std::getline(text, line)) << identifier;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    ASSERT_EQ(fields.size(), 3u) << line;
    EXPECT_EQ(fields[0], identifier);
    EXPECT_EQ(fields[1], name);
    const std::size_t hash = fields[2].find('#');
    ASSERT_NE(hash, std::string::npos) << line;
    EXPECT_EQ(fields[2].substr(0, hash), l.page);
    const auto opened =
        scenario::parse_address_fragment(fields[2].substr(hash + 1), run_of(l.program).name);
    const auto replayed =
        scenario::parse(files.at(identifier + ".scenario"), run_of(l.program).name);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(opened)) << line;
    ASSERT_TRUE(std::holds_alternative<scenario::Scenario>(replayed));
    EXPECT_EQ(std::get<std::vector<std::string>>(opened),
              std::get<scenario::Scenario>(replayed).answers)
        << identifier;
  }
  EXPECT_FALSE(std::getline(text, line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinksFile,
    testing::Values(
        Links{"WithoutAPageTheProgramsPage", Program::plowcost, "C1 300000 to 900000 step 10000\n",
              "plowcost.html"},
        Links{"APageFolderGetsTheProgramsPage", Program::plowcost,
              "C1 300000 to 900000 step 10000\nW2 0.4 0.5\npage https://skola.sk/agro/\n",
              "https://skola.sk/agro/plowcost.html"},
        Links{
            "APageAsGiven", Program::obilniny,
            "page file:///srv/agro/obilniny.html?jazyk=sk\nS 800 to 1200 step 100\nJ 2 to 10 step "
            "0.5\n",
            "file:///srv/agro/obilniny.html?jazyk=sk"}),
    test_names::by_name);

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(AGROMACH_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The page's test opens a link of this set and compares the screen with the
// run of the student's scenario: both must be what a set makes today.
TEST(ClassSet, TheFixturesOfThePagesTestAreWhatTheSetMakes) {
  SKIP_WITHOUT_WORKBOOKS();
  const Folder folder;
  const std::string class_file = folder.write("trieda.txt", fixture("class_set_trieda.txt"));
  ASSERT_EQ(make_set(plowcost_run, class_file, folder / "set"), 0);
  const auto files = files_in(folder / "set");
  EXPECT_EQ(files.at("odkazy.txt"), fixture("class_set_odkazy.txt"));
  EXPECT_EQ(files.at("5013.scenario"), fixture("class_set_5013.scenario"));
}

// The answers of a scenario file, each with the question above it.
std::vector<std::pair<std::string, std::string>> questions_and_answers(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the first line
  std::string question;
  while (std::getline(lines, line)) {
    if (line.starts_with("# ")) {
      question = line.substr(2);
    } else if (line != "#") {
      pairs.emplace_back(question, line);
    }
  }
  return pairs;
}

// The question above the prompt the program waits at.
std::string waiting_question(const term::ScreenModel& shown) {
  if (!shown.row_line(shown.cursor_row()).starts_with("?")) return "(no prompt)";
  for (int row = shown.cursor_row() - 1; row >= 1; --row) {
    if (!shown.row_line(row).empty()) return shown.row_line(row);
  }
  return {};
}

struct Handover {
  const char* name;
  Program program;
  std::string values;
  // The question each value of the case answers in the scenario.
  std::map<std::string, std::string> questions;
  // The question the program asks when the scenario has been given.
  std::string next_question;
};

class ScenarioHandsOver : public testing::TestWithParam<Handover> {};

TEST_P(ScenarioHandsOver, AtTheStudentsFirstQuestion) {
  SKIP_WITHOUT_WORKBOOKS();
  const Handover& h = GetParam();
  const Folder folder;
  std::string text = "seed predanie\n" + h.values;
  for (int i = 1; i <= 5; ++i) text += "student s" + std::to_string(i) + " Student\n";
  const std::string class_file = folder.write("trieda.txt", text);
  ASSERT_EQ(make_set(run_of(h.program), class_file, folder / "set"), 0);
  const ClassFile read = read_class_file(text, "trieda.txt", h.program);
  for (const Student& student : read.students) {
    const std::string scenario = files_in(folder / "set").at(student.identifier + ".scenario");
    const StudentCase drawn = draw_case(read, student);
    const auto pairs = questions_and_answers(scenario);
    for (const auto& [name, question] : h.questions) {
      bool found = false;
      for (const auto& [asked, answer] : pairs) {
        if (asked != question) continue;
        found = true;
        EXPECT_EQ(answer, drawn.find(name)->text()) << student.identifier << " " << name;
      }
      EXPECT_TRUE(found) << name << " is not under \"" << question << "\"";
    }
    // Replayed, the scenario leaves the program at the student's question.
    const auto parsed = scenario::parse(scenario, run_of(h.program).name);
    ASSERT_TRUE(std::holds_alternative<scenario::Scenario>(parsed));
    scenario::Replay replay(std::get<scenario::Scenario>(parsed).answers);
    term::ScriptedPresentation display;
    term::RunSettings settings;
    settings.typed_ahead = &replay;
    EXPECT_THROW(term::run_scripted(display, run_of(h.program).run, settings),
                 term::ScriptExhausted);
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(waiting_question(display.shown()), h.next_question) << student.identifier;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioHandsOver,
    testing::Values(
        Handover{"PlowcostPrice",
                 Program::plowcost,
                 "C1 200000 950000 500000\n",
                 {{"C1", "ZADAJ NADOBUDACIU CENU MP C1="}},
                 "AK CHCES TABULKU NA TLACIAREN ZADAJ 2"},
        Handover{"PlowcostTypedData",
                 Program::plowcost,
                 "C1 300000 to 900000 step 50000\nW2 0.4 to 0.5 step 0.01\ntyped within 5%\n",
                 {{"C1", "ZADAJ NADOBUD. CENU MP C1"},
                  {"W2", "ZADAJ HODINOVU VYKONNOST 2.SUPRAVY W2"},
                  {"O1", "ZADAJ NAKLADY NA OPRAVY O1"}},
                 "AK CHCES TABULKU NA TLACIAREN ZADAJ 2"},
        // The walk-through alone: the student confirms the data.
        Handover{"ObilninyDailyOutput",
                 Program::obilniny,
                 "S 800 to 1200 step 100\nD 8 10\n",
                 {{"S", "S=?"}, {"D", "D=?"}},
                 "Km=?"},
        Handover{"ObilninyComplex",
                 Program::obilniny,
                 "combine 1 2 3\nstraw 1 to 5 step 1\nJ 2 to 10 step 0.5\n",
                 {{"combine", "AK VOLIS OK E 516 ZADAJ 3"},
                  {"straw", "AK VOLIS SAMOZB.VOZ MV3-030 ZADAJ 5"},
                  {"J", "ZADAJ DOPRAVNU VZDIALENOST 1-10 [km]"}},
                 "STLAC -ENTER-"}),
    test_names::by_name);

}  // namespace
}  // namespace classset
