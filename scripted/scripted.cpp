// SPDX-License-Identifier: MIT
#include "scripted/scripted.h"

#include <fstream>

namespace term {

// Runs a program on prepared keys and records what it shows. Text becomes keys, which wait in a
// queue that reading, the break test and the discarding all take from the front, so the order of
// these calls decides which key each one gets. Rows that scroll off are collected during the run
// and joined with the last presented screen for the transcript.
std::vector<Key> keys_for(std::string_view typed) {
  std::vector<Key> keys;
  keys.reserve(typed.size());
  for (const char c : typed) {
    switch (c) {
      case '\r':
      case '\n':
        keys.push_back(Key::of(KeyCode::enter));
        break;
      case '\t':
        keys.push_back(Key::of(KeyCode::tab));
        break;
      case '\b':
        keys.push_back(Key::of(KeyCode::backspace));
        break;
      case '\x1b':
        keys.push_back(Key::of(KeyCode::escape));
        break;
      case '\x03':
        keys.push_back(Key::of(KeyCode::ctrl_c));
        break;
      default:
        keys.push_back(Key::character(c));
    }
  }
  return keys;
}

std::vector<std::string> read_answers(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the answers in " + path);
  std::vector<std::string> answers;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with('#')) answers.push_back(line);
  }
  return answers;
}

std::string typed_answers(const std::vector<std::string>& answers) {
  std::string typed;
  // The answers "1" and "" become "1\r\r".
  for (const auto& answer : answers) typed += answer + "\r";
  return typed;
}

void ScriptedPresentation::present(const ScreenModel& model) {
  ++presents_;
  shown_ = model;
}

Key ScriptedPresentation::read_key() {
  // Throwing ends a program that asks for too many keys, where waiting would hang it.
  if (keys_.empty()) throw ScriptExhausted();
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

bool ScriptedPresentation::break_pressed() {
  // Looks at the front key alone: a Ctrl+C behind other keys is not seen until they are taken.
  if (keys_.empty() || keys_.front().code != KeyCode::ctrl_c) return false;
  keys_.pop_front();
  return true;
}

void ScriptedPresentation::settle_and_discard_keys() {
  // With three keys queued, two are dropped and counted; a single key or an empty queue is left
  // alone.
  while (keys_.size() > 1) {
    keys_.pop_front();
    ++discarded_;
  }
}

std::vector<std::string> ScriptedPresentation::transcript() const {
  std::vector<std::string> lines = scrolled_off_;
  for (int row = 1; row <= ScreenModel::rows; ++row) lines.push_back(shown_.row_line(row));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

int run_scripted(ScriptedPresentation& display, const std::function<void()>& program,
                 const RunSettings& settings) {
  RunSettings observed = settings;
  // Set on a copy, replacing an observer the caller gave. The base is private, so this conversion
  // needs the friend declaration.
  observed.scroll_observer = &display;
  return run(display, program, observed);
}

}  // namespace term
