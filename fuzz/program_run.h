// SPDX-License-Identifier: MIT
// A whole run of a program on a presentation of the fuzz targets' own, with
// the input as the bytes a terminal sends for the keyboard (decoded as the
// terminal presentation decodes them). The input's first byte sets the
// printer: '!' a printer that is not there, '#' one whose paper runs out
// after 100 bytes, anything else one that takes every byte.
//
// Every run ends in end_program, in a fault report with one of the system's
// fault texts (or Ctrl+C's "*Break*"), or when the keys run out; never
// anything else. On the way the screen holds only printable ASCII and the
// cursor stays on it, and the printer gets lines of at most 80 characters,
// each ending in CR LF, and nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "check.h"
#include "core/key_decoder.h"
#include "core/printer.h"
#include "core/screen_model.h"
#include "core/terminal.h"

namespace fuzz {

// The keys ran out while the program waited for one.
struct KeysRanOut {};

class FuzzPresentation final : public term::Presentation {
 public:
  explicit FuzzPresentation(std::deque<term::Key> keys) : keys_(std::move(keys)) {}

  void present(const term::ScreenModel& model) override {
    model_ = &model;
    // The whole screen now and then: a run presents at every key.
    if (presents_++ % 32 == 0) check_screen(model);
  }
  term::Key read_key() override {
    if (keys_.empty()) throw KeysRanOut{};
    const term::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void beep() override {}
  void settle_and_discard_keys() override {
    check(model_ != nullptr, "the report is presented before its key wait");
    check_report(*model_);
    reported_ = true;
    while (keys_.size() > 1) keys_.pop_front();
  }
  void restore() override {}

  bool reported() const { return reported_; }

 private:
  static void check_screen(const term::ScreenModel& model) {
    check(model.cursor_row() >= 1 && model.cursor_row() <= term::ScreenModel::rows &&
              model.cursor_col() >= 1 && model.cursor_col() <= term::ScreenModel::width + 1,
          "the cursor on the screen");
    for (int row = 1; row <= term::ScreenModel::rows; ++row) {
      for (int col = 1; col <= term::ScreenModel::width; ++col) {
        const char c = model.cell(row, col).ch;
        check(c >= 0x20 && c <= 0x7E, "only printable ASCII on the screen",
              [&] { return "row " + std::to_string(row) + ": " + shown(model.row_line(row)); });
      }
    }
  }

  // The report's last row is where the cursor is; above it the fault text
  // and its locator, or the edited line that "*Break*" ended.
  static void check_report(const term::ScreenModel& model) {
    check_screen(model);
    const int row = model.cursor_row();
    const auto line = [&](int r) { return r >= 1 ? model.row_line(r) : std::string(); };
    const auto report = [&] { return shown(line(row - 2)) + " / " + shown(line(row)); };
    check(line(row) == "Hit any key to return to system", "the report ends the run's screen",
          report);
    // "*Break*" right after the edited text, which may have filled its row.
    const std::string full_row =
        line(row - 2).size() == term::ScreenModel::width ? line(row - 2) : "";
    if ((full_row + line(row - 1)).ends_with("*Break*")) return;
    check(line(row - 1).empty(), "an empty row above the report's last", report);
    constexpr std::array<std::string_view, 8> faults = {
        "Illegal function call", "Overflow",       "Division by zero", "Device unavailable",
        "Out of paper",          "Device timeout", "Device fault",     "Device I/O error"};
    const std::string text = line(row - 2);
    bool known = false;
    for (const std::string_view fault : faults) {
      known = known || (text.starts_with(fault) && text.substr(fault.size()).starts_with(" in ") &&
                        text.find(".cpp:") != std::string::npos);
    }
    check(known, "one of the system's fault texts with its locator", report);
  }

  std::deque<term::Key> keys_;
  const term::ScreenModel* model_ = nullptr;
  std::size_t presents_ = 0;
  bool reported_ = false;
};

// What the printer of a run was sent, and whether it refused a byte.
struct Printed {
  std::string bytes;
  bool refused = false;
};

// The printer of the run: keeps what it is sent, and fails as the input's
// first byte says.
class FuzzPrinter final : public term::PrinterDevice {
 public:
  FuzzPrinter(Printed& sent, char mode) : sent_(sent), mode_(mode) {}
  term::DeviceStatus open() override {
    return mode_ == '!' ? term::DeviceStatus::unavailable : term::DeviceStatus::ok;
  }
  term::DeviceStatus write(unsigned char byte) override {
    if (mode_ == '#' && sent_.bytes.size() >= 100) {
      sent_.refused = true;
      return term::DeviceStatus::out_of_paper;
    }
    sent_.bytes += static_cast<char>(byte);
    return term::DeviceStatus::ok;
  }

 private:
  Printed& sent_;
  char mode_;
};

inline void check_printed(const Printed& printed) {
  const std::string& sent = printed.bytes;
  std::size_t start = 0;
  while (start < sent.size()) {
    const std::size_t end = sent.find("\r\n", start);
    // A line may stay unfinished at the end of the run; where the device
    // refused a byte, also between the CR and the LF of its line end.
    std::string line = sent.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos && printed.refused && line.ends_with('\r')) line.pop_back();
    check(line.size() <= 80, "a printed line of at most 80 characters",
          [&] { return shown(line); });
    for (const char c : line) {
      check(c >= 0x20 && c <= 0x7E, "nothing but the line's text before its CR LF",
            [&] { return shown(line); });
    }
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

inline void run_program(const std::uint8_t* data, std::size_t size,
                        const std::function<void()>& program) {
  if (size == 0) return;
  term::KeyDecoder decoder;
  for (std::size_t i = 1; i < size; ++i) decoder.feed(data[i]);
  decoder.timeout();
  std::deque<term::Key> keys;
  while (const auto key = decoder.take()) keys.push_back(*key);

  FuzzPresentation display(std::move(keys));
  Printed printed;
  term::RunSettings settings;
  const char mode = static_cast<char>(data[0]);
  settings.printer_device = [&] { return std::make_unique<FuzzPrinter>(printed, mode); };
  try {
    const int status = term::run(display, program, settings);
    check(status == 0 || status == 1, "a run ends with status 0 or 1",
          [&] { return std::to_string(status); });
    check((status == 1) == display.reported(), "status 1 exactly after a fault report");
  } catch (const KeysRanOut&) {
    // The end of the keys: where the program waited, the run stops.
  } catch (const std::exception& error) {
    check(false, "no run ends in an exception", [&] { return std::string(error.what()); });
  } catch (...) {
    check(false, "no run ends in an exception");
  }
  check_printed(printed);
}

}  // namespace fuzz
