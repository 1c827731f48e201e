// SPDX-License-Identifier: MIT
#include "scenario/scenario.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace scenario {

namespace {

// Writes and reads the text of scenario files. Writing puts each answer under a comment line;
// reading checks a line for faults before giving it a meaning, so the first fault in file order is
// the one reported. The reader holds blank lines back until the next line that is not blank, or
// the end of the text, decides whether they are answers.
bool is_blank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

std::string hex_byte(unsigned char byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

// What is wrong with line `number` of the file, if anything.
std::optional<ReadError> line_fault(std::string_view line, std::size_t number) {
  // Checked first, so an overlong line is reported by its length even if it also holds bad bytes.
  if (line.size() > max_line_length) {
    return ReadError{number,
                     to_translate("line too long: %s characters, at most %s"),
                     {std::to_string(line.size()), std::to_string(max_line_length)}};
  }
  const bool comment = line.starts_with('#');
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const std::vector<std::string> where = {hex_byte(byte), std::to_string(i + 1)};
    if (byte >= 0x80) {
      return ReadError{number, to_translate("not plain ASCII: byte %s in column %s"), where};
    }
    if ((byte < 0x20 && !(comment && byte == '\t')) || byte == 0x7F) {
      return ReadError{number, to_translate("control character %s in column %s"), where};
    }
  }
  return std::nullopt;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  for (std::size_t at = 0;;) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) return found;
    // The last word has no blank after it: npos is cut down to the text's size. The words are
    // views and last only as long as the text.
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    found.push_back(text.substr(at, end - at));
    at = end;
  }
}

}  // namespace

std::string ReadError::message() const {
  std::string filled;
  std::size_t next = 0;
  for (std::size_t at = 0; at < format.size(); ++at) {
    // Values fill the places in order and are not scanned again, so a "%s" inside a value stays as
    // it is. A place without a value is kept literally.
    if (format.compare(at, 2, "%s") == 0 && next < values.size()) {
      filled += values[next++];
      ++at;
    } else {
      filled += format[at];
    }
  }
  return filled;
}

std::string header(std::string_view program, std::string_view version) {
  std::string line = "# scenario of " + std::string(program);
  // Without a version the line has three words after the #, which parse accepts as well.
  if (!version.empty()) line += " " + std::string(version);
  return line + "\n";
}

std::string record_lines(const term::Answer& answer) {
  // The # line is written even without a question: an empty answer must come right after a comment
  // to be read back as a pause.
  std::string lines = "#";
  if (!answer.question.empty()) lines += " " + answer.question;
  lines += "\n";
  // The answer "#5" is written as "\#5"; parse takes off one backslash and gets "#5" again.
  if (answer.line.starts_with('#') || answer.line.starts_with('\\')) lines += "\\";
  return lines + answer.line + "\n";
}

std::variant<Scenario, ReadError> parse(std::string_view text, std::string_view program) {
  if (text.size() > max_file_size) {
    return ReadError{0, to_translate("larger than 1 MiB: not a scenario"), {}};
  }
  const ReadError expected{
      1,
      to_translate("not a scenario: the first line is not \"# scenario of %s VERSION\""),
      {std::string(program)}};
  // The loop would not run for an empty text, and a scenario without a program would be returned.
  if (text.empty()) return expected;

  Scenario read;
  // Blank lines are kept back until it is known what follows them; whether
  // a comment came right before them (the first line counts as one).
  std::vector<std::string_view> blanks;
  bool after_comment = true;
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    // A final line feed puts this at the text's end, so it adds no empty last line.
    at = end + 1;
    ++number;
    // Done before the check, which would refuse the CR as a control character and count it in the
    // length.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto fault = line_fault(line, number)) return *fault;

    if (number == 1) {
      const auto named = words(line.starts_with('#') ? line.substr(1) : std::string_view{});
      // Three words are "scenario", "of" and the program; a fourth is the version.
      if (named.size() < 3 || named.size() > 4 || named[0] != "scenario" || named[1] != "of") {
        return expected;
      }
      if (named[2] != program) {
        return ReadError{1,
                         to_translate("a scenario of %s, not of %s"),
                         {std::string(named[2]), std::string(program)}};
      }
      read.program = named[2];
      if (named.size() == 4) read.version = named[3];
      continue;
    }
    if (line.starts_with('#')) {
      // Blank lines between an answer and a comment only separate; right
      // after a comment, the first of them is the answer of a pause.
      if (after_comment && !blanks.empty()) read.answers.emplace_back(blanks.front());
      blanks.clear();
      after_comment = true;
      continue;
    }
    if (is_blank(line)) {
      blanks.push_back(line);
      continue;
    }
    // Blank lines followed by an answer were all answers themselves, and go in before it to keep
    // the order.
    read.answers.insert(read.answers.end(), blanks.begin(), blanks.end());
    blanks.clear();
    after_comment = false;
    if (line.starts_with('\\')) line.remove_prefix(1);
    read.answers.emplace_back(line);
  }
  read.answers.insert(read.answers.end(), blanks.begin(), blanks.end());
  return read;
}

}  // namespace scenario
