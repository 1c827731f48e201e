// SPDX-License-Identifier: MIT
// A class file: a teacher's plain text that makes one case per student.
//
//   # Cvicenie 3: the break-even point and the tractor's price
//   seed cvicenie-3-2025
//   C1 300000 to 900000 step 10000
//   student 5012 Jana Novakova
//   student 5013 Peter Horvath
//
// One statement a line; blank lines and lines that begin with '#' are left
// out, blanks and tabs separate the words, and keywords and value names are
// read in any case of their letters:
//
//   seed TEXT               once: the rest of the line; with the student's
//                           identifier it decides every draw (classset/draw.h)
//   student ID NAME         one per student: the identifier (letters, digits,
//                           '.', '-', '_', at most 64, beginning with a letter
//                           or a digit) names the student's files; the name
//                           is the rest of the line, in UTF-8
//   page ADDRESS            at most once: the web page the links open
//   NAME V1 V2 ...          a value of the case, one of these choices
//   NAME LOW to HIGH step STEP
//                           a value of the case, LOW, LOW + STEP, ... up to
//                           HIGH at most
//   typed within P%         plowcost only: each of the 28 typed values that
//                           has no line of its own within P % of the built-in
//                           data, in three significant digits (a share G
//                           never above 100)
//
// Numbers are written with a decimal point, at most 6 decimals and 15
// digits. Every value is checked against what the program accepts (a
// machine's number, no 0 where the program divides by it, plowcost's C1 from
// 200000 to 950000), so that no case is one the program refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "classset/decimal.h"
#include "classset/program_values.h"

namespace classset {

// What is wrong with a class file, in one line that names the file and,
// where one is to blame, the line: "trieda.txt:7: ...".
class ClassFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Student {
  std::string identifier;
  std::string name;
  int line = 0;
};

// The answers one value of a case is drawn from: a list of choices, or the
// `count` values low, low + step, ... of a range.
struct PossibleValues {
  const ValueRule* rule = nullptr;
  // The line that gives them; 0 for a value plowcost's typed data holds at
  // its built-in value because no line names it.
  int line = 0;
  std::vector<Decimal> choices;
  Decimal low;
  Decimal step;
  std::uint64_t count = 0;

  std::uint64_t size() const { return choices.empty() ? count : choices.size(); }
  Decimal at(std::uint64_t index) const;
};

struct ClassFile {
  Program program = Program::obilniny;
  std::string seed;
  std::optional<std::string> page;
  // The values the file gives, in the order the program asks for them;
  // for plowcost's typed data all 28.
  std::vector<PossibleValues> values;
  std::vector<Student> students;
  // plowcost: typed data rather than the built-in sets and a price.
  bool typed_data = false;

  const Student* find_student(std::string_view identifier) const;
};

// Reads the text of a class file for `program`; `file_name` is what the
// messages call it. Throws ClassFileError.
ClassFile read_class_file(std::string_view text, std::string_view file_name, Program program);

// The file at `path` read and checked, its errors named by `path`: one
// that cannot be read, or is larger than a MiB (no class has so many
// students), is a ClassFileError too.
ClassFile load_class_file(const std::string& path, Program program);

}  // namespace classset
