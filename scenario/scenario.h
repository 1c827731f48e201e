// SPDX-License-Identifier: MIT
// Scenario files: the answers of a run, one line each, in plain ASCII, to
// be replayed, handed out, edited by hand or made by a shell loop.
//
//   # scenario of plowcost 1.0.0
//   # STLAC -ENTER-
//
//   # AK CHCES VLOZENE UDAJE ZADAJ 1,INAK 0
//   1
//   # ZADAJ NADOBUDACIU CENU MP C1=
//   600000
//
// - The first line names the program and the version that wrote it:
//   "# scenario of PROGRAM VERSION" (the version may be left out in a file
//   written by hand). A scenario of another program is refused.
// - A line that begins with # is a comment. The program writes the question
//   as the screen showed it in a comment above each answer.
// - Every other line is an answer, in the order given, exactly as typed: an
//   empty line is Enter alone (a pause). A line that begins with \ is an
//   answer without that \, so an answer that begins with # or \ is written
//   as \# or \\.
// - One exception lets blank lines separate groups: blank lines (empty, or
//   blanks alone) that follow an answer and are followed by a comment are
//   no answers. A blank line right after a comment is an answer (that is
//   how a pause is written), and so is one at the end of the file.
// - Every line is printable ASCII (a comment may hold tabs too), at most 255
//   characters, ended by a line feed (or CR LF; the last line may lack it).
//   A file of more than 1 MiB is no scenario.
//
// Nothing here touches a file: the host reads and writes them, the page
// hands them to the browser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/answers.h"

namespace scenario {

inline constexpr std::size_t max_line_length = 255;
inline constexpr std::size_t max_file_size = std::size_t{1} << 20;

// The first line of a scenario that `program` at `version` writes, with its
// line feed.
std::string header(std::string_view program, std::string_view version);

// The lines of one answer, each with its line feed: the question as a
// comment, then the answer.
std::string record_lines(const term::Answer& answer);

struct Scenario {
  std::string program;
  std::string version;  // empty when the first line names none
  std::vector<std::string> answers;
};

// Why a text is no scenario of the program, and the line (from 1) that
// shows it; 0 for the file as a whole. The reason is English, with "%s"
// where each of its values goes, so that where it is shown it can be put in
// the user's language first (messages/messages.h).
struct ReadError {
  std::size_t line = 0;
  std::string format;
  std::vector<std::string> values;
  // The reason in English, its values filled in.
  std::string message() const;
};

// Marks a reason of ReadError for the translations; the same text.
constexpr const char* to_translate(const char* message) {
  return message;
}

// Reads the text of a scenario file for `program`.
std::variant<Scenario, ReadError> parse(std::string_view text, std::string_view program);

}  // namespace scenario
