// SPDX-License-Identifier: MIT
#include "host/host.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "host/result_files.h"
#include "host/scenario_files.h"
#include "messages/messages.h"
#include "plain/plain_presentation.h"
#include "printing/default_printer.h"
#include "results/results.h"
#include "scenario/replay.h"
#include "terminal/ansi_terminal.h"
#if AGROMACH_WINDOW
#include "window/window.h"
#endif

namespace term {

namespace {

// A command line that cannot be followed, as GNU programs have it.
constexpr int usage_status = 2;

// Messages go through the C streams: the C++ streams would build their
// locales at start-up in every run, and their pages would stay resident in a
// run that says nothing.
void say(const std::string& text) {
  std::fputs(text.c_str(), stderr);
}

// The rows of a screen without their trailing blanks, up to its last row
// that holds anything.
std::string screen_text(const ScreenModel& model) {
  std::string text;
  int last = ScreenModel::rows;
  while (last > 0 && model.row_line(last).empty()) --last;
  for (int row = 1; row <= last; ++row) text += model.row_line(row) + "\n";
  return text;
}

// Writes the last screen to the standard output; false, once said on
// standard error, where it cannot be written. A pipe whose reader has gone
// (`plowcost | true`) would end the process with SIGPIPE, a file at the size
// limit with SIGXFSZ, before anything could be said: here both are failed
// writes (of the message too, where standard error is that pipe), their
// signals taken back unseen.
bool write_last_screen(std::string_view text) {
  sigset_t write_signals;
  sigset_t previous;
  sigemptyset(&write_signals);
  sigaddset(&write_signals, SIGPIPE);
  sigaddset(&write_signals, SIGXFSZ);
  ::sigprocmask(SIG_BLOCK, &write_signals, &previous);
  int error = 0;
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error != 0) {
    say(filled(translated("%s: the last screen could not be written to the standard output: %s\n"),
               {program_invocation_short_name, std::strerror(error)}));
    std::fflush(stderr);
  }
  // The writes' own signals are taken back; one that was blocked already
  // may be pending for another reason, and stays.
  for (const int sig : {SIGPIPE, SIGXFSZ}) {
    if (sigismember(&previous, sig) != 0) continue;
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, sig);
    const timespec no_wait{};
    ::sigtimedwait(&taken, nullptr, &no_wait);
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  return error == 0;
}

// The display goes back to how it was at start-up when a run ends, which
// takes the last screen with it. A program whose last screen is its result
// (the value listing of the cost comparison) would then show it to nobody,
// and a student would not see why a fault report or Ctrl+C ended the run;
// so after those ends, once the report's key is pressed, and after a normal
// end, the last screen's text is written to the standard output, where it
// stays in the user's terminal.
int run_keeping_last_screen(Presentation& display, const std::function<void()>& program,
                            const RunSettings& given) {
  std::string last_screen;
  RunSettings settings = given;
  settings.last_screen = [&](const ScreenModel& model) { last_screen = screen_text(model); };
  const int status = run(display, program, settings);
  // A screen that cannot be written is said, not lost silently: the run
  // then ends with status 1.
  if (!write_last_screen(last_screen)) return status == 0 ? 1 : status;
  return status;
}

// A terminal that says it can only print lines one after the other (an
// editor's shell buffer, a printing terminal) would show the screen's
// sequences as garbage.
bool terminal_is_dumb() {
  const char* name = std::getenv("TERM");
  return name != nullptr && std::string_view(name) == "dumb";
}

// The day the run begins, as the files date it.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[16] = "";
  if (::localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// A run that keeps its results for the files of --export and --report,
// which start_program has checked: they are written after it, however it
// ended.
int run_keeping_results(const std::function<void()>& program, RunSettings settings,
                        const CommandLine& line, const ProgramInfo& info) {
  if (!line.export_to && !line.report) {
    return run_on_host(program, settings, line.presentation, info.title, line.contrast);
  }
  const char* const name = program_invocation_short_name;
  const ResultFiles files{line.export_to, line.report};
  results::Recording recording(name, AGROMACH_VERSION);
  recording.record().title = printable_title(line.title.value_or(""));
  recording.record().date = today();
  // The answers go to the recording of a scenario too, where one is made.
  settings.answer_given = [given = settings.answer_given](const Answer& answer) {
    if (given) given(answer);
    results::answer(answer.question, answer.line);
  };
  // A signal sent to end the run ends it at its next key wait, so that the
  // files are still written; the process then dies of it as it would have.
  defer_ending_signals();
  int status = run_on_host(program, settings, line.presentation, info.title, line.contrast);
  for (const std::string& problem : write_result_files(files, recording.record())) {
    say(std::string(name) + ": " + problem + "\n");
    if (status == 0) status = 1;
  }
  die_of_ending_signal();
  return status;
}

// The run with the answers of --replay typed ahead and every answer written
// to --record. The replayed file is read before the recording is made, so
// that the same file named twice is refused as one that exists.
int run_scenario(const std::function<void()>& program, RunSettings settings,
                 const CommandLine& line, const ProgramInfo& info) {
  const char* const name = program_invocation_short_name;
  const std::string_view own_name = *info.name != '\0' ? info.name : name;
  std::unique_ptr<scenario::Replay> replay;
  if (line.replay) {
    auto read = read_scenario_file(*line.replay, own_name);
    if (auto* why = std::get_if<std::string>(&read)) {
      say(std::string(name) + ": " + *why + "\n");
      return usage_status;
    }
    replay = std::make_unique<scenario::Replay>(std::move(std::get<0>(read)));
    settings.typed_ahead = replay.get();
  }
  std::unique_ptr<ScenarioRecording> recording;
  if (line.record) {
    auto made = ScenarioRecording::create(*line.record, own_name, AGROMACH_VERSION);
    if (auto* why = std::get_if<std::string>(&made)) {
      say(std::string(name) + ": " + *why + "\n");
      return usage_status;
    }
    recording = std::move(std::get<0>(made));
    settings.answer_given = [&recording](const Answer& answer) { recording->record(answer); };
  }
  int status = run_keeping_results(program, settings, line, info);
  if (recording && !recording->failure().empty()) {
    say(std::string(name) + ": " + recording->failure() + "\n");
    status = std::max(status, 1);
  }
  return status;
}

int run_plain(const std::function<void()>& program, const RunSettings& given) {
  PlainPresentation plain(STDIN_FILENO, STDOUT_FILENO, program_invocation_short_name);
  // The graphs' lines come from the run's results, kept for plain mode
  // where no workbook or report keeps them already.
  std::optional<results::Recording> results;
  if (!results::recording()) results.emplace(program_invocation_short_name, AGROMACH_VERSION);
  plain.describe_graphs(results::live_record());
  RunSettings settings = given;
  settings.scroll_observer = &plain;
  return run(plain, program, settings);
}

}  // namespace

int start_program(int argc, char* argv[], const ProgramInfo& info,
                  const std::function<void()>& program) {
#ifdef __GLIBC__
  // Blocks as large as the room of the screen's drawn pixels always come
  // from the system, their pages touched only where they are used, and go
  // back to it when freed, as that room does when a graph is cleared. Left
  // to itself, glibc raises this threshold at the first such block freed,
  // and the later ones stay in the heap for the rest of the run.
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const CommandLine line = parse_command_line(argc, argv, info.printer_destination != nullptr);
  const char* const name = program_invocation_short_name;
  RunSettings settings;
  std::string error = line.error;
  if (line.action == CommandLine::Action::run && line.printer) {
    auto destination = info.printer_destination(*line.printer);
    if (auto* maker = std::get_if<PrinterDeviceMaker>(&destination)) {
      settings.printer_device = std::move(*maker);
    } else {
      error = std::get<std::string>(destination);
    }
  }
  if (!error.empty()) {
    say(filled("%s: %s\n", {name, error}) +
        filled(translated("Try '%s --help' for more information.\n"), {name}));
    return usage_status;
  }
  switch (line.action) {
    case CommandLine::Action::help:
      std::fputs(translated(info.usage), stdout);
      break;
    case CommandLine::Action::version:
      std::printf("%s (agromach) %s\n", name, AGROMACH_VERSION);
      break;
    default:
      if (line.class_file) {
        if (info.make_class_set != nullptr) {
          return info.make_class_set(*line.class_file, *line.out, line.student);
        }
        say(filled("%s: %s\n",
                   {name, filled(translated("unrecognized option '%s'"), {"--class"})}));
        return usage_status;
      }
      // The files of the results are checked before anything else is made
      // (a scenario's recording among them), so that a refused one leaves
      // nothing behind.
      if (const auto problems = check_result_files({line.export_to, line.report});
          !problems.empty()) {
        for (const std::string& problem : problems) {
          say(std::string(program_invocation_short_name) + ": " + problem + "\n");
        }
        return 1;
      }
      return run_scenario(program, settings, line, info);
  }
  // An answer that did not reach standard output is a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    say(filled(translated("%s: write error\n"), {name}));
    return 1;
  }
  return 0;
}

int run_on_host(const std::function<void()>& program, const RunSettings& given,
                PresentationChoice choice, [[maybe_unused]] const std::string& title,
                Contrast contrast) {
  RunSettings settings = given;
  if (!settings.printer_device) settings.printer_device = default_printer();
  const char* const name = program_invocation_short_name;
  if (choice == PresentationChoice::plain) return run_plain(program, settings);
  if (choice != PresentationChoice::terminal) {
#if AGROMACH_WINDOW
    std::string why_not;
    if (const auto window =
            WindowPresentation::open(title.empty() ? name : title, &why_not, contrast)) {
      return run_keeping_last_screen(*window, program, settings);
    }
    const std::string no_window = filled(
        translated("no window could be opened: %s"),
        {why_not.empty() ? translated("DISPLAY and WAYLAND_DISPLAY name no desktop that takes one")
                         : why_not});
#else
    const std::string why_not;
    const std::string no_window = translated("this build has no window presentation");
#endif
    if (choice == PresentationChoice::window) {
      say(filled(translated("%s: --window: %s\n"), {name, no_window}));
      return usage_status;
    }
    // A desktop that is named but not there (a DISPLAY left over in tmux, a
    // broken forwarding of X) is said once, before the terminal takes the
    // screen, so that the user knows why no window came.
    if (!why_not.empty()) {
      say(filled(translated("%s: %s; running in the terminal\n"), {name, why_not}));
    }
  }
  // Where neither shows the screen, the run goes on in plain mode rather
  // than not at all, unless the terminal was asked for.
  if (terminal_is_dumb()) {
    if (choice == PresentationChoice::automatic) {
      say(filled(translated("%s: TERM=dumb cannot show the screen; running in plain mode (lines "
                            "of text, --plain)\n"),
                 {name}));
      return run_plain(program, settings);
    }
    say(
        translated("This program needs a terminal that can show a whole screen or a desktop "
                   "window to run in; this terminal is a dumb one (TERM=dumb).\n"));
    return 1;
  }
  std::unique_ptr<AnsiTerminal> terminal;
  try {
    terminal = std::make_unique<AnsiTerminal>(contrast);
  } catch (const std::system_error& error) {
    if (choice == PresentationChoice::automatic) {
      say(filled(translated("%s: no terminal to show the screen in (%s); running in plain mode "
                            "(lines of text, --plain)\n"),
                 {name, error.what()}));
      return run_plain(program, settings);
    }
    say(filled(translated("This program needs a terminal or a desktop window to run in: %s.\n"),
               {error.what()}));
    return 1;
  }
  return run_keeping_last_screen(*terminal, program, settings);
}

}  // namespace term
