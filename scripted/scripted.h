// SPDX-License-Identifier: MIT
// The scripted presentation: keys come from a list, the model stays open to
// inspection, and the rows that scroll off the top are kept as a transcript.
// Tests run whole programs on it.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal.h"

namespace term {

// Raised when a program waits for a key that the script does not have.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// Keys for a typed text: printable characters as themselves, '\r' or '\n'
// as Enter, '\t' as Tab, '\b' as Backspace, '\x1b' as Esc, '\x03' as Ctrl+C.
std::vector<Key> keys_for(std::string_view typed);

// The answers of a file of answers: one typed line per line, an empty line
// for Enter alone; lines that start with '#' are comments and left out.
// Throws std::runtime_error when the file cannot be read.
std::vector<std::string> read_answers(const std::string& path);

// The answers as typed: each line followed by Enter ("\r").
std::string typed_answers(const std::vector<std::string>& answers);

class ScriptedPresentation final : public Presentation, private ScrollObserver {
 public:
  ScriptedPresentation() = default;
  explicit ScriptedPresentation(const std::vector<Key>& keys) { add_keys(keys); }
  explicit ScriptedPresentation(std::string_view typed) { add_keys(keys_for(typed)); }

  void add_keys(const std::vector<Key>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }

  void present(const ScreenModel& model) override;
  Key read_key() override;
  // Whether the script's next key is Ctrl+C, which it then takes: the keys
  // typed while a printer waits. The report that follows waits for a key of
  // its own, as a terminal's throws away the Ctrl+C among the keys typed
  // ahead.
  bool break_pressed() override;
  void beep() override { ++beeps_; }
  // The script's last key stands for the one pressed after the report
  // appeared; every key before it counts as typed ahead and is thrown away.
  void settle_and_discard_keys() override;
  void restore() override { ++restores_; }

  // The last presented model (a copy, so it outlives the run).
  const ScreenModel& shown() const { return shown_; }
  // Every row that scrolled off the top, then the rows 1..25 of the last
  // presented screen without trailing blanks: all the program printed.
  std::vector<std::string> transcript() const;
  const std::vector<std::string>& scrolled_off() const { return scrolled_off_; }

  int beeps() const { return beeps_; }
  int restores() const { return restores_; }
  std::size_t keys_left() const { return keys_.size(); }
  std::size_t keys_discarded() const { return discarded_; }
  int presents() const { return presents_; }

 private:
  std::deque<Key> keys_;
  ScreenModel shown_;
  std::vector<std::string> scrolled_off_;
  int beeps_ = 0;
  int restores_ = 0;
  int presents_ = 0;
  std::size_t discarded_ = 0;

  void row_scrolled_off(const std::string& row) override { scrolled_off_.push_back(row); }
  friend int run_scripted(ScriptedPresentation&, const std::function<void()>&, const RunSettings&);
};

// `run` on a scripted presentation, keeping every row that scrolls off.
int run_scripted(ScriptedPresentation& display, const std::function<void()>& program,
                 const RunSettings& settings = {});

}  // namespace term
