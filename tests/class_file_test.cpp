// SPDX-License-Identifier: MIT
// The class file of a teacher's class set: every mistake a teacher can make
// in one is refused with one line that names the line, and the cases drawn
// from a good one keep to exactly what the file gives, the same every time
// and on every machine.
#include "classset/class_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "classset/student_case.h"
#include "core/line_convert.h"
#include "support/test_names.h"

namespace classset {
namespace {

using test_names::PrintTo;

// Neither line gives a seed or a value, and each ends in a newline, so tests can put this after
// their own lines without moving those lines' numbers, and can add more student lines after it.
constexpr const char* students = "student 1 Jana Novakova\nstudent 2 Peter Horvath\n";

// One mistake and the exact complaint it must cause. The program belongs to the case because the
// two programs accept different names: 'typed within' is read for plowcost, while for obilniny it
// is an unknown word.
struct BadFile {
  const char* name;
  Program program;
  std::string text;
  // The whole text of the error, compared character for character, so rewording a message in the
  // reader means changing it here too. Faults of a single line start with "trieda.txt:LINE:", and
  // faults of the file as a whole, such as a missing seed, with "trieda.txt:" alone.
  std::string message;
};

class BadClassFiles : public testing::TestWithParam<BadFile> {};

// The mistake must surface as a ClassFileError. An exception of another type is not caught here
// and fails the test through the framework, and a normal return reaches FAIL.
TEST_P(BadClassFiles, AreRefusedWithTheLineToBlame) {
  const BadFile& bad = GetParam();
  try {
    // The text is handed over directly, so no file by this name has to exist; the name is there to
    // appear at the front of the message.
    read_class_file(bad.text, "trieda.txt", bad.program);
    FAIL() << "read without a complaint";
  } catch (const ClassFileError& error) {
    EXPECT_EQ(error.what(), bad.message);
  }
}

const std::string plow_seed = "seed s\nC1 300000 to 900000 step 10000\n";

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadClassFiles,
    testing::Values(
        BadFile{"NoSeed", Program::plowcost, "C1 500000\n" + std::string(students),
                "trieda.txt: no seed line: give one, such as 'seed cvicenie-3-2025', so that the "
                "same cases can be made again"},
        BadFile{"TwoSeeds", Program::plowcost, plow_seed + "seed t\n" + students,
                "trieda.txt:3: a second seed line (the first is line 1)"},
        BadFile{"EmptySeed", Program::plowcost, "seed \n",
                "trieda.txt:1: the seed line gives no seed"},
        BadFile{"NoStudent", Program::plowcost, plow_seed,
                "trieda.txt: no student line, such as 'student 5012 Jana Novakova'"},
        BadFile{"StudentWithoutName", Program::plowcost, plow_seed + "student 501\n",
                "trieda.txt:3: student 501 has no name"},
        BadFile{"StudentWithoutIdentifier", Program::plowcost, plow_seed + "student\n",
                "trieda.txt:3: a student line needs an identifier and a name"},
        BadFile{"TwoPages", Program::plowcost,
                plow_seed + "page https://x/a/\n\npage https://x/b/\n",
                "trieda.txt:5: a second page line (the first is line 3)"},
        BadFile{"TypedWithinTwice", Program::plowcost,
                plow_seed + "typed within 10%\ntyped within 5 %\n",
                "trieda.txt:4: a second typed within line (the first is line 3)"},
        BadFile{
            "UnknownValueInPlowcost", Program::plowcost, "seed s\nW3 1\n",
            "trieda.txt:2: 'W3' is neither seed, student, page, typed nor a value plowcost asks "
            "for (A1, U1, K1, C1, G1, A2, U2, K2, C2, G2, A3, U3, K3, C3, G3, A4, U4, K4, C4, G4, "
            "Z1, O1, P1, Z2, O2, P2, W1, W2)"},
        BadFile{"ValueWithoutItsValues", Program::obilniny, "seed s\nS\n",
                "trieda.txt:2: S needs its values: choices, or LOW to HIGH step STEP"},
        BadFile{"TooManyDigits", Program::obilniny, "seed s\nS 1234567890123456\n",
                "trieda.txt:2: '1234567890123456' has more than 15 digits"},
        // Its values in millionths would need 16 digits.
        BadFile{"RangeOfTooManyDigits", Program::obilniny,
                "seed s\nS 1 to 9999999999 step 0.000001\n",
                "trieda.txt:2: the range of S has too many digits"},
        BadFile{"IdentifierThatIsAPath", Program::plowcost, plow_seed + "student ../x Jana\n",
                "trieda.txt:3: the identifier '../x' names the student's files: letters, digits, "
                "'.', '-' and '_', at most 64, beginning with a letter or a digit"},
        // On a FAT stick "ab.scenario" and "AB.scenario" are one file.
        BadFile{"IdentifierTwiceInOtherCapitals", Program::plowcost,
                plow_seed + "\n# group A\nstudent ab Jana\nstudent AB Peter\n",
                "trieda.txt:6: the identifier 'AB' is on line 5 already (identifiers that differ "
                "only in capitals name the same file on some disks)"},
        BadFile{"UnknownValue", Program::obilniny, "seed s\nX1 3\n",
                "trieda.txt:2: 'X1' is neither seed, student, page nor a value obilniny asks for "
                "(S, D, Km, T07, K07, combine, vehicle, straw, J)"},
        BadFile{"TypedWithinInObilniny", Program::obilniny, "seed s\ntyped within 10%\n",
                "trieda.txt:2: 'typed' is neither seed, student, page nor a value obilniny asks "
                "for (S, D, Km, T07, K07, combine, vehicle, straw, J)"},
        BadFile{"ValueTwice", Program::obilniny, "seed s\nJ 5\nj 6\n",
                "trieda.txt:3: J is given on line 2 already"},
        BadFile{"DecimalComma", Program::obilniny, "seed s\nKm 0,8 0.7\n",
                "trieda.txt:2: '0,8' has a decimal comma; the programs read a decimal point"},
        BadFile{"NotANumber", Program::obilniny, "seed s\nS 1e3\n",
                "trieda.txt:2: '1e3' is not a number"},
        BadFile{"TooManyDecimals", Program::obilniny, "seed s\nKm 0.1234567\n",
                "trieda.txt:2: '0.1234567' has more than 6 decimals"},
        BadFile{"ChoiceTwice", Program::obilniny, "seed s\ncombine 1 2 2.0\n",
                "trieda.txt:2: 2 is given twice for combine"},
        BadFile{"RangeWithoutStep", Program::obilniny, "seed s\nS 500 to 1500\n",
                "trieda.txt:2: a range is written 'S LOW to HIGH step STEP'"},
        BadFile{"StepZero", Program::obilniny, "seed s\nS 500 to 1500 step 0\n",
                "trieda.txt:2: the step of S must be above 0"},
        BadFile{"RangeDownwards", Program::obilniny, "seed s\nS 1500 to 500 step 100\n",
                "trieda.txt:2: the range of S runs down from 1500 to 500; write its low end first"},
        BadFile{"NoSuchMachine", Program::obilniny, "seed s\nstraw 1 3 6\n",
                "trieda.txt:2: straw 6: obilniny offers straw 1 to 5, picked by its whole number"},
        BadFile{"MachineByAFraction", Program::obilniny, "seed s\nvehicle 1.5\n",
                "trieda.txt:2: vehicle 1.5: obilniny offers vehicle 1 to 3, picked by its whole "
                "number"},
        BadFile{"MachineRangeOfHalves", Program::obilniny, "seed s\ncombine 1 to 3 step 0.5\n",
                "trieda.txt:2: combine is picked by a whole number: its step must be whole"},
        BadFile{"DistanceRangeThroughZero", Program::obilniny, "seed s\nJ -2 to 4 step 1\n",
                "trieda.txt:2: J 0: the program asks for J again when it is 0"},
        BadFile{"DivisorZero", Program::obilniny, "seed s\nKm 0.6 0 0.8\n",
                "trieda.txt:2: Km 0: the program divides by it, and a run with 0 ends in a fault"},
        BadFile{"NoValue", Program::obilniny, "seed s\n" + std::string(students),
                "trieda.txt: no value of the case is given; obilniny varies S, D, Km, T07, K07, "
                "combine, vehicle, straw, J"},
        BadFile{"NoPrice", Program::plowcost, "seed s\nW1 0.9 1\n" + std::string(students),
                "trieda.txt: no C1 line: plowcost asks for the price C1 in every case; give its "
                "prices, such as 'C1 300000 to 900000 step 10000'"},
        BadFile{"PriceBelowTheRange", Program::plowcost, "seed s\nC1 100000 to 900000 step 10000\n",
                "trieda.txt:2: C1 100000: the program refuses a C1 below 200000"},
        // The last value of the range is the one checked, not HIGH.
        BadFile{"PriceRangeAboveTheRange", Program::plowcost,
                "seed s\nC1 500000 to 979999 step 20000\n",
                "trieda.txt:2: C1 960000: the program refuses a C1 above 950000"},
        // As the program stores it: 950000.1 is the float 950000.125.
        BadFile{"PriceAboveTheRangeAsAFloat", Program::plowcost, "seed s\nC1 500000 950000.1\n",
                "trieda.txt:2: C1 950000.1: the program refuses a C1 above 950000"},
        BadFile{"PercentageTooLarge", Program::plowcost, plow_seed + "typed within 100%\n",
                "trieda.txt:3: the percentage of typed within is above 0 and below 100, with at "
                "most two decimals"},
        BadFile{"PercentageWithoutItsSign", Program::plowcost, plow_seed + "typed within 10\n",
                "trieda.txt:3: write the percentage as 'typed within 10%'"},
        BadFile{
            "PercentageTooSmallForThreeDigits", Program::plowcost,
            plow_seed + "typed within 0.01%\n" + students,
            "trieda.txt:3: C2 has no value of three digits within 0.01 percent of 202025; give a "
            "larger percentage"},
        BadFile{"PageWithAFragment", Program::plowcost, plow_seed + "page https://x/p.html#a\n",
                "trieda.txt:3: the page's address begins with https://, http:// or file:// and "
                "holds no blank and no '#'"},
        BadFile{"LettersBeyondAsciiOutsideAName", Program::plowcost,
                "seed cvi\xc4\x8d"
                "enie\n",
                "trieda.txt:1: a letter beyond plain ASCII, which only a student's name may hold"},
        BadFile{"NameThatIsNotUtf8", Program::plowcost,
                plow_seed + "student 1 Jana Nov\xe1kov\xe1\n",
                "trieda.txt:3: not text: a control character or a byte that is not UTF-8"},
        BadFile{"LineTooLong", Program::plowcost, plow_seed + "# " + std::string(1000, 'x') + "\n",
                "trieda.txt:3: a line longer than 1000 characters"}),
    test_names::by_name);

// Everything odd here must be accepted without changing what is read: the mark before the first
// '#', the carriage returns, the tab in front of c1 and the one between its two choices.
TEST(ClassFile, ReadsWhatATeacherWritesOnAnyEditor) {
  // A byte-order mark, CR LF line ends, tabs, capitals and a name in UTF-8.
  const ClassFile file = read_class_file(
      "\xef\xbb\xbf# Cvicenie 3\r\nSEED  cvicenie 3, 2025 \r\n\tc1 500000\t550000\r\n"
      "student 5012 Jana Nov\xc3\xa1kov\xc3\xa1\r\npage https://skola.sk/agro/plowcost.html\r\n",
      "trieda.txt", Program::plowcost);
  // The blanks around the seed and the carriage return are dropped, but the blank and the comma
  // inside it stay, as the whole rest of the line is the seed.
  EXPECT_EQ(file.seed, "cvicenie 3, 2025");
  ASSERT_EQ(file.students.size(), 1u);
  EXPECT_EQ(file.students[0].identifier, "5012");
  EXPECT_EQ(file.students[0].name, "Jana Nov\xc3\xa1kov\xc3\xa1");
  // Lines count from 1 and the comment line is one of them: comment 1, seed 2, c1 3, student 4.
  EXPECT_EQ(file.students[0].line, 4);
  EXPECT_EQ(file.page, "https://skola.sk/agro/plowcost.html");
  EXPECT_FALSE(file.typed_data);
  // One entry stands for one value line, not for one choice: 500000 and 550000 belong to the same
  // entry.
  ASSERT_EQ(file.values.size(), 1u);
  // The file writes c1, but the entry refers to the program's own rule, whose name is in capitals.
  EXPECT_EQ(file.values[0].rule->name, "C1");
}

// Unlike the cases above, this goes through load_class_file, which reads from disk, so the faults
// are those of the file itself and the messages carry its path without a line number.
TEST(ClassFile, AFileThatIsNotOneIsNamed) {
  // A comment line a student would be: over 1 MiB of them is no class.
  const std::string large = std::string(testing::TempDir()) + "class_file_test_large.txt";
  {
    // The braces around the stream close it, and so flush it, before the file is loaded; otherwise
    // its last part could still be in the buffer.
    std::ofstream file(large, std::ios::binary);
    // Each line is 29 bytes, so 40000 of them make 1,160,000 bytes, above the 1,048,576 of 1 MiB.
    // A shorter line needs a higher count to stay over the limit.
    for (int i = 0; i < 40000; ++i) file << "# student 5012 Jana Novakova\n";
  }
  const std::pair<std::string, std::string> files[] = {
      {"/nonexistent/trieda.txt",
       "/nonexistent/trieda.txt: cannot be read: No such file or directory"},
      {large, large + ": larger than 1 MiB, which no class file of one line a student is"},
  };
  for (const auto& [path, message] : files) {
    try {
      load_class_file(path, Program::plowcost);
      // ADD_FAILURE records the failure and goes on, where FAIL would return from the test,
      // skipping the second file and the removal of the large one.
      ADD_FAILURE() << path << " read without a complaint";
    } catch (const ClassFileError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  std::remove(large.c_str());
}

// A class file of 1,000 students.
std::string class_of_1000(const std::string& values) {
  // The values go in as they are, so they must end in a newline; otherwise the first student line
  // would run on from the last value.
  std::string text = "seed kontrola-1000\n" + values;
  for (int i = 1; i <= 1000; ++i)
    text += "student s" + std::to_string(i) + " Student " + std::to_string(i) + "\n";
  return text;
}

// Every value drawn over 1,000 students, by value name, as typed.
std::map<std::string, std::multiset<std::string>> drawn_over(const ClassFile& file) {
  // A multiset keeps repeated draws, so its size is the number of draws and count() tells how
  // often one value came up. A name that was never drawn has no key.
  std::map<std::string, std::multiset<std::string>> drawn;
  for (const Student& student : file.students) {
    for (const CaseValue& value : draw_case(file, student).values) {
      drawn[std::string(value.rule->name)].insert(value.value.text());
    }
  }
  return drawn;
}

// std::stod takes the decimal point of the current C locale and throws when the text does not
// begin with a number.
double as_number(const std::string& text) {
  return std::stod(text);
}

// Choices written out and a range of whole steps are held to the same rule: straw 1 to 5 step 1
// must behave as the list 1 2 3 4 5.
TEST(Draws, KeepToTheChoicesAndUseEachOfThem) {
  const ClassFile file = read_class_file(
      class_of_1000("combine 1 3\nvehicle 1 2 3\nstraw 1 to 5 step 1\nKm 0.6 0.7 0.8\n"),
      "trieda.txt", Program::obilniny);
  const auto drawn = drawn_over(file);
  const std::map<std::string, std::set<std::string>> choices{{"combine", {"1", "3"}},
                                                             {"vehicle", {"1", "2", "3"}},
                                                             {"straw", {"1", "2", "3", "4", "5"}},
                                                             {"Km", {"0.6", "0.7", "0.8"}}};
  // obilniny has values this file doesn't mention, and they must not turn up in a case. Stopping
  // here also keeps a wrong count from going on to the lookups by name below.
  ASSERT_EQ(drawn.size(), choices.size());
  for (const auto& [name, offered] : choices) {
    const auto& values = drawn.at(name);
    EXPECT_EQ(values.size(), 1000u) << name;
    // Comparing the sets as equal checks both directions: nothing outside the offer was drawn, and
    // nothing offered was left out.
    EXPECT_EQ(std::set<std::string>(values.begin(), values.end()), offered) << name;
    // Even enough that no choice is starved: at least half its fair share.
    for (const std::string& choice : offered) {
      // The division is in whole numbers: with five choices the bound is 1000 / 5 / 2 = 100 where
      // about 200 are expected, and with three it is 333 / 2 = 166. The seed is fixed, so the
      // counts do not vary from run to run.
      EXPECT_GT(values.count(choice), 1000 / offered.size() / 2) << name << " " << choice;
    }
  }
}

TEST(Draws, KeepToTheRangesOnTheirSteps) {
  const ClassFile file =
      read_class_file(class_of_1000("C1 300000 to 900000 step 10000\nW1 0.8 to 1.2 step 0.05\n"
                                    "P2 250 to 330 step 7\ntyped within 10%\n"),
                      "trieda.txt", Program::plowcost);
  ASSERT_TRUE(file.typed_data);
  const auto drawn = drawn_over(file);
  // With typed within, a case holds every value plowcost asks for, though just three have a line
  // of their own: 20 from A1 to G4, and the 8 others from Z1 to W2.
  ASSERT_EQ(drawn.size(), 28u);
  struct Range {
    // The high is the last value the steps reach, which can lie below the HIGH written in the
    // file.
    double low, high, step;
    // How many different values the range holds, (high - low) / step + 1: for C1 that is 600000 /
    // 10000 + 1 = 61.
    std::size_t values;
  };
  // C1, W1 and P2 keep the ranges of their own lines in spite of typed within. For the rest the
  // percentage sets the limits: 202025 less and plus 10 % is 181822.5 and 222227.5, and the values
  // of three significant digits between them run from 182000 to 222000 in steps of 1000.
  const std::map<std::string, Range> ranges{
      {"C1", {300000, 900000, 10000, 61}},
      {"W1", {0.8, 1.2, 0.05, 9}},
      // 250 + 11 * 7 = 327 is its last value.
      {"P2", {250, 327, 7, 12}},
      // Within 10 % of the built-in data, in three significant digits.
      {"A1", {11.3, 13.7, 0.1, 25}},
      {"K1", {0.9, 1.1, 0.01, 21}},
      {"C2", {182000, 222000, 1000, 41}},
      {"W2", {0.396, 0.484, 0.001, 89}},
      // A share stays at most 100 %.
      {"G2", {90, 100, 1, 11}},
  };
  for (const auto& [name, range] : ranges) {
    const auto& values = drawn.at(name);
    const std::set<std::string> distinct(values.begin(), values.end());
    // Each value of the range must come up at least once, both ends included. W2 is the tightest,
    // with 89 values sharing 1000 draws, about 11 each; a much finer step would need more
    // students.
    EXPECT_EQ(distinct.size(), range.values) << name;
    for (const std::string& value : distinct) {
      const double number = as_number(value);
      // The small allowance is for decimals such as 0.8 and 0.05, which a double cannot hold
      // exactly.
      EXPECT_GE(number, range.low - 1e-9) << name << " " << value;
      EXPECT_LE(number, range.high + 1e-9) << name << " " << value;
      const double steps = (number - range.low) / range.step;
      // The distance from the low end must be a whole number of steps: for P2, 264 gives (264 -
      // 250) / 7 = 2, while 265 would give about 2.14 and fail.
      EXPECT_NEAR(steps, std::round(steps), 1e-6) << name << " " << value;
    }
  }
}

TEST(Draws, DependOnTheSeedTheIdentifierAndTheValueAlone) {
  const ClassFile whole =
      read_class_file("seed jar\nC1 200000 to 950000 step 1000\nW1 0.5 to 1.5 step 0.01\n" +
                          std::string(students) + "student 3 Eva Kralova\n",
                      "a.txt", Program::plowcost);
  // Peter alone, with his lines in another order and one more value.
  const ClassFile alone = read_class_file(
      "seed jar\nstudent 2 Peter Horvath\nZ1 40 50\nW1 0.5 to 1.5 step 0.01\n"
      "C1 200000 to 950000 step 1000\n",
      "b.txt", Program::plowcost);
  // Peter is second of three in one file and alone in the other, so a draw that used his position,
  // or a generator running on from student to student, would differ here.
  const StudentCase in_class = draw_case(whole, *whole.find_student("2"));
  const StudentCase by_himself = draw_case(alone, *alone.find_student("2"));
  // Just the two values both files give, with identical ranges. Z1 is in the second file alone,
  // and its place before W1 and C1 must not shift their draws.
  for (const char* name : {"C1", "W1"}) {
    EXPECT_EQ(in_class.find(name)->text(), by_himself.find(name)->text()) << name;
  }
  // The same file read again draws the same.
  const ClassFile again =
      read_class_file("seed jar\nC1 200000 to 950000 step 1000\nW1 0.5 to 1.5 step 0.01\n" +
                          std::string(students) + "student 3 Eva Kralova\n",
                      "a.txt", Program::plowcost);
  for (const Student& student : whole.students) {
    const StudentCase first = draw_case(whole, student);
    const StudentCase second = draw_case(again, *again.find_student(student.identifier));
    // The values are paired by position, so the order of the values within a case must be the same
    // too, not just their texts.
    for (std::size_t i = 0; i < first.values.size(); ++i) {
      EXPECT_EQ(first.values[i].value.text(), second.values[i].value.text());
    }
  }
}

// The draws of one file, pinned: a teacher who makes a set again on another
// machine, or with a later version, gets the cases handed out before.
TEST(Draws, AreTheSameOnEveryMachine) {
  // The pinned prices hold for exactly this seed, this C1 range and these identifiers; changing
  // one of them here calls for new prices below.
  const ClassFile file = read_class_file("seed cvicenie-3-2025\nC1 300000 to 900000 step 10000\n" +
                                             std::string(students) + "student 5012 Eva Kralova\n",
                                         "trieda.txt", Program::plowcost);
  std::vector<std::string> prices;
  for (const Student& student : file.students) {
    prices.push_back(draw_case(file, student).find("C1")->text());
  }
  // In the order of the student lines: 1, 2 and 5012. Each lies on a step of the range: 300000 +
  // 58 * 10000 = 880000, then 25 steps for 550000 and 42 for 720000. If a change to the drawing
  // makes this fail, sets already handed out can no longer be made again, so new numbers here are
  // not a harmless update.
  EXPECT_EQ(prices, (std::vector<std::string>{"880000", "550000", "720000"}));
}

}  // namespace
}  // namespace classset
