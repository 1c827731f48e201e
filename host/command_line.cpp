// SPDX-License-Identifier: MIT
#include "host/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "messages/messages.h"

namespace term {

namespace {

// Turns the argument vector into a CommandLine. A table of long options drives getopt_long, and
// the numbers in this enum tie each table entry to its case in the scan and to its name in the
// messages. The scan fills one result and ends early at --help, --version or the first error; the
// rules on which options go together are tested after it, once all options are known. The numbers
// start at 1000, above any character code, and help must stay the lowest, because the error branch
// tells a long option from a short one by comparing with it.
enum Option : int {
  help = 1000,
  version,
  terminal,
  window,
  printer,
  contrast,
  plain,
  record,
  replay,
  export_to,
  report,
  title,
  class_file,
  out_folder,
  student
};

}  // namespace

// The first thing that ends the scan decides the result: --help before a bad option gives help,
// after it a usage error. getopt_long works on process globals, so two threads must not parse at
// the same time.
CommandLine parse_command_line(int argc, char* const argv[], bool accepts_printer) {
  constexpr std::array<option, 15> all{{{"help", no_argument, nullptr, help},
                                        {"version", no_argument, nullptr, version},
                                        {"terminal", no_argument, nullptr, terminal},
                                        {"window", no_argument, nullptr, window},
                                        {"printer", required_argument, nullptr, printer},
                                        {"contrast", required_argument, nullptr, contrast},
                                        {"plain", no_argument, nullptr, plain},
                                        {"record", required_argument, nullptr, record},
                                        {"replay", required_argument, nullptr, replay},
                                        {"export", required_argument, nullptr, export_to},
                                        {"report", required_argument, nullptr, report},
                                        {"title", required_argument, nullptr, title},
                                        {"class", required_argument, nullptr, class_file},
                                        {"out", required_argument, nullptr, out_folder},
                                        {"student", required_argument, nullptr, student}}};
  // A program that does not print has no --printer at all: getopt_long
  // then calls it an unknown option.
  std::vector<option> options;
  for (const option& each : all) {
    if (each.val != printer || accepts_printer) options.push_back(each);
  }
  // getopt_long reads the table up to an all-zero entry, so this one must stay last.
  options.push_back({nullptr, 0, nullptr, 0});
  // Searches the full table and gives the name without its dashes. Messages built from it show the
  // whole name even where the user typed an abbreviation that getopt_long accepts.
  const auto name_of = [&all](int value) -> std::string {
    for (const option& each : all) {
      if (each.val == value) return each.name;
    }
    return {};
  };

  CommandLine line;
  // Returns a copy of the result, in which the fields set by earlier options keep their values.
  const auto usage_error = [&line](std::string text) {
    line.action = CommandLine::Action::usage_error;
    line.error = std::move(text);
    return line;
  };
  // getopt_long keeps its place in globals: optind 0 starts a fresh scan,
  // opterr 0 leaves the messages to this function, and "+" stops at the
  // first operand instead of permuting the arguments.
  optind = 0;
  opterr = 0;
  // Kept apart from the value, since "--contrast normal" leaves line.contrast untouched and yet
  // must count as given.
  bool contrast_given = false;
  // The presentations asked for, in the order of the help.
  std::array<bool, 3> chosen{};
  // Same order as chosen: one index serves both arrays.
  const std::array<std::string, 3> choice_names{"--terminal", "--window", "--plain"};
  for (;;) {
    // Taken before the call, which moves optind on. At the first call optind is still 0, while the
    // scan begins at argv[1].
    const int previous = optind == 0 ? 1 : optind;
    // The colon after "+" makes a missing argument come back as ':' instead of '?'.
    const int found = getopt_long(argc, argv, "+:", options.data(), nullptr);
    if (found == -1) break;
    const std::string given = previous < argc ? argv[previous] : "";
    switch (found) {
      case help:
        line.action = CommandLine::Action::help;
        return line;
      case version:
        line.action = CommandLine::Action::version;
        return line;
      case terminal:
      case window:
      case plain: {
        const std::size_t i = found == terminal ? 0 : found == window ? 1 : 2;
        // Repeating the same option passes; only a different one conflicts. The smaller index is
        // named first, so "--plain --terminal" (i = 0, other = 2) reports "--terminal and
        // --plain".
        for (std::size_t other = 0; other < chosen.size(); ++other) {
          if (chosen[other] && other != i) {
            return usage_error(
                filled(translated("%s and %s exclude each other"),
                       {choice_names[std::min(i, other)], choice_names[std::max(i, other)]}));
          }
        }
        chosen[i] = true;
        line.presentation = found == terminal ? PresentationChoice::terminal
                            : found == window ? PresentationChoice::window
                                              : PresentationChoice::plain;
        break;
      }
      case printer:
      case record:
      case replay:
      case export_to:
      case report:
      case title:
      case class_file:
      case out_folder:
      case student: {
        // A reference to the field itself, so the test and the assignment below serve all nine
        // options. An option added to these cases needs its own branch here, or it lands in
        // line.student.
        auto& value = found == printer      ? line.printer
                      : found == record     ? line.record
                      : found == replay     ? line.replay
                      : found == export_to  ? line.export_to
                      : found == report     ? line.report
                      : found == title      ? line.title
                      : found == class_file ? line.class_file
                      : found == out_folder ? line.out
                                            : line.student;
        // Tests presence, not content: an empty value, as in "--title=", also counts as given.
        if (value)
          return usage_error(filled(translated("%s is given twice"), {"--" + name_of(found)}));
        value = optarg;
        if (value->empty() && found == export_to) {
          return usage_error(translated("--export names no file"));
        }
        if (value->empty() && found == report) {
          return usage_error(translated("--report names no file"));
        }
        break;
      }
      case contrast: {
        if (contrast_given) return usage_error(translated("--contrast is given twice"));
        contrast_given = true;
        const std::string value = optarg;
        if (value == "high") {
          line.contrast = Contrast::high;
        } else if (value != "normal") {
          return usage_error(
              filled(translated("--contrast takes normal or high, not '%s'"), {value}));
        }
        break;
      }
      case ':':
        // optopt holds the table value of the option that lacks its argument.
        return usage_error(
            filled(translated("option '%s' requires an argument"), {"--" + name_of(optopt)}));
      default: {
        // optopt is the short option's character, the long option's value
        // when it was given an argument it does not take, 0 when unknown.
        if (optopt >= help) {
          // For "--help=x" optopt is 1000, and the text is cut at '=' to show "--help".
          return usage_error(filled(translated("option '%s' doesn't allow an argument"),
                                    {given.substr(0, given.find('='))}));
        }
        if (optopt != 0) {
          return usage_error(filled(translated("invalid option -- '%s'"),
                                    {std::string(1, static_cast<char>(optopt))}));
        }
        return usage_error(filled(translated("unrecognized option '%s'"), {given}));
      }
    }
  }
  // optind now stands at the first operand; a closing "--" has already been skipped.
  if (optind < argc) {
    return usage_error(filled(translated("unexpected argument '%s'"), {argv[optind]}));
  }
  // A class set is made instead of a run: it takes --out and --student
  // alone, and they are nothing without it.
  if (line.class_file) {
    // Pairs of "was given" and the name to report. The first true pair wins, so the order here
    // decides which conflict is named. One entry covers the three presentations, as the scan lets
    // through only one of them.
    const std::array<std::pair<bool, const char*>, 8> runs_only{{
        {line.presentation != PresentationChoice::automatic,
         line.presentation == PresentationChoice::terminal ? "--terminal"
         : line.presentation == PresentationChoice::window ? "--window"
                                                           : "--plain"},
        {line.printer.has_value(), "--printer"},
        {contrast_given, "--contrast"},
        {line.record.has_value(), "--record"},
        {line.replay.has_value(), "--replay"},
        {line.export_to.has_value(), "--export"},
        {line.report.has_value(), "--report"},
        {line.title.has_value(), "--title"},
    }};
    for (const auto& [given_too, option_name] : runs_only) {
      if (given_too) {
        return usage_error(
            filled(translated("%s and %s exclude each other"), {"--class", option_name}));
      }
    }
    if (!line.out) return usage_error(translated("--class needs --out, the folder of the set"));
  } else if (line.out || line.student) {
    // With both given, only --out is named.
    return usage_error(
        filled(translated("%s is given without --class"), {line.out ? "--out" : "--student"}));
  }
  return line;
}

}  // namespace term
