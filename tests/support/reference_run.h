// SPDX-License-Identifier: MIT
// A program run on the scripted presentation with the keys a real run was
// given, for the end-to-end checks that compare the real program with it:
// the screen at the key wait after the last key, or the run's end.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/printer.h"
#include "core/screen_model.h"
#include "scripted/scripted.h"

namespace reference_run {

// A printer that takes `accepted` bytes (all of them when negative), then
// answers `fault` for every byte; `at_open` and `at_close` are what opening
// and closing it answer, and `at_printout` what the end of the printout
// numbered `printout` (from 1; none when 0) answers. A `stalled` one never
// opens, and a `printout_stalled` one never ends that printout: its wait
// ends with Ctrl+C where that is the next key, else with a timeout.
class FaultyPrinter final : public term::PrinterDevice {
 public:
  FaultyPrinter(term::DeviceStatus at_open, long accepted, term::DeviceStatus fault,
                term::DeviceStatus at_close, long printout, term::DeviceStatus at_printout,
                bool stalled, bool printout_stalled)
      : stalled_(stalled),
        printout_stalled_(printout_stalled),
        at_open_(at_open),
        left_(accepted),
        fault_(fault),
        at_close_(at_close),
        printouts_left_(printout),
        at_printout_(at_printout) {}
  term::DeviceStatus open() override { return stalled_ ? waited() : at_open_; }
  term::DeviceStatus write(unsigned char) override {
    if (left_ == 0) return fault_;
    if (left_ > 0) --left_;
    return term::DeviceStatus::ok;
  }
  term::DeviceStatus end_printout() override {
    if (--printouts_left_ != 0) return term::DeviceStatus::ok;
    return printout_stalled_ ? waited() : at_printout_;
  }
  term::DeviceStatus close() override { return at_close_; }

 private:
  static term::DeviceStatus waited() {
    return term::break_pressed() ? term::DeviceStatus::interrupted : term::DeviceStatus::timeout;
  }

  bool stalled_;
  bool printout_stalled_;
  term::DeviceStatus at_open_;
  long left_;
  term::DeviceStatus fault_;
  term::DeviceStatus at_close_;
  long printouts_left_;
  term::DeviceStatus at_printout_;
};

inline term::DeviceStatus status_named(std::string_view name) {
  using term::DeviceStatus;
  constexpr std::pair<std::string_view, DeviceStatus> statuses[] = {
      {"ok", DeviceStatus::ok},
      {"unavailable", DeviceStatus::unavailable},
      {"out_of_paper", DeviceStatus::out_of_paper},
      {"timeout", DeviceStatus::timeout},
      {"device_fault", DeviceStatus::device_fault},
      {"io_error", DeviceStatus::io_error},
  };
  for (const auto& [spelt, status] : statuses) {
    if (spelt == name) return status;
  }
  throw std::runtime_error("no printer status is named \"" + std::string(name) + "\"");
}

// The whole number `text` is, or -1.
inline long count_in(std::string_view text) {
  long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() ? value : -1;
}

// The printer `what` describes: "ok" takes every byte; a status
// (unavailable, out_of_paper, timeout, device_fault, io_error) is what
// opening it answers; "stalled" never opens (FaultyPrinter); "STATUS@N" takes N bytes and answers
// STATUS for the next; "STATUS@close" takes every byte and answers STATUS when the run's end closes
// it; "STATUS@printoutN" answers STATUS at the end of the Nth printout (the program back at the
// screen), "STATUS@printout" at the first's; "stalled@printoutN" waits there as "stalled" does.
inline term::PrinterDeviceMaker printer(std::string_view what) {
  using term::DeviceStatus;
  DeviceStatus at_open = DeviceStatus::ok;
  DeviceStatus fault = DeviceStatus::ok;
  DeviceStatus at_close = DeviceStatus::ok;
  DeviceStatus at_printout = DeviceStatus::ok;
  long accepted = -1;
  long printout = 0;
  const std::size_t at = what.find('@');
  constexpr std::string_view printout_word = "printout";
  const bool stalled = what == "stalled";
  bool printout_stalled = false;
  if (stalled) {
    // Opened, it waits.
  } else if (at == std::string_view::npos) {
    at_open = status_named(what);
  } else if (const std::string_view when = what.substr(at + 1); when == "close") {
    at_close = status_named(what.substr(0, at));
  } else if (when.starts_with(printout_word)) {
    printout_stalled = what.substr(0, at) == "stalled";
    if (!printout_stalled) at_printout = status_named(what.substr(0, at));
    const std::string_view number = when.substr(printout_word.size());
    printout = number.empty() ? 1 : count_in(number);
    if (printout < 1) {
      throw std::runtime_error("no printout number in the printer \"" + std::string(what) + "\"");
    }
  } else {
    fault = status_named(what.substr(0, at));
    accepted = count_in(when);
    if (accepted < 0) {
      throw std::runtime_error("no byte count in the printer \"" + std::string(what) + "\"");
    }
  }
  return [=] {
    return std::make_unique<FaultyPrinter>(at_open, accepted, fault, at_close, printout,
                                           at_printout, stalled, printout_stalled);
  };
}

struct Run {
  // The screen at the key wait after the last key; the last one presented
  // when the run ended first.
  term::ScreenModel shown;
  // The exit status when the run ended before the keys ran out.
  std::optional<int> status;
  // At the end: rows 1 to the last that holds any text, without trailing
  // blanks, as a run leaves its last screen in the terminal.
  std::vector<std::string> last_screen;
};

inline Run run(const std::function<void()>& program, const std::vector<term::Key>& keys,
               term::PrinterDeviceMaker printer_device = printer("ok")) {
  term::ScriptedPresentation display(keys);
  Run result;
  term::RunSettings settings;
  settings.printer_device = std::move(printer_device);
  settings.last_screen = [&](const term::ScreenModel& model) {
    int last = term::ScreenModel::rows;
    while (last > 0 && model.row_line(last).empty()) --last;
    for (int row = 1; row <= last; ++row) result.last_screen.push_back(model.row_line(row));
  };
  try {
    result.status = term::run_scripted(display, program, settings);
  } catch (const term::ScriptExhausted&) {
    // The program waits for the next key, as the real one does.
  }
  result.shown = display.shown();
  return result;
}

}  // namespace reference_run
