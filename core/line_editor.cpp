// SPDX-License-Identifier: MIT
#include "core/line_editor.h"

#include <cctype>

namespace term {

namespace {

bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A typed character (also a blank of Tab or of Right at the end of the line).
EditOutcome type_char(EditState& s, char c) {
  if (s.insert || s.pos == s.line.size()) {
    if (s.line.size() >= EditState::max_length) return EditOutcome::refused;
    s.line.insert(s.pos, 1, c);
  } else {
    s.line[s.pos] = c;
  }
  ++s.pos;
  return EditOutcome::editing;
}

void backspace(EditState& s) {
  if (s.pos > 0) {
    --s.pos;
    s.line.erase(s.pos, 1);
  } else if (!s.line.empty()) {
    s.line.erase(0, 1);
  }
}

void delete_at(EditState& s) {
  if (s.pos < s.line.size()) s.line.erase(s.pos, 1);
}

EditOutcome tab(EditState& s) {
  const std::size_t blanks = 8 - s.pos % 8;
  for (std::size_t i = 0; i < blanks; ++i) {
    if (type_char(s, ' ') == EditOutcome::refused) return EditOutcome::refused;
  }
  return EditOutcome::editing;
}

// The start of the previous word, or the start of the line.
std::size_t previous_word(const EditState& s) {
  std::size_t p = s.pos;
  while (p > 0 && !is_word_char(s.line[p - 1])) --p;
  while (p > 0 && is_word_char(s.line[p - 1])) --p;
  return p;
}

// The start of the next word, or the end of the line.
std::size_t next_word(const EditState& s) {
  std::size_t p = s.pos;
  while (p < s.line.size() && is_word_char(s.line[p])) ++p;
  while (p < s.line.size() && !is_word_char(s.line[p])) ++p;
  return p;
}

// Keys that move the position (or empty the line) also end insert mode.
EditOutcome move_key(EditState& s, KeyCode code) {
  s.insert = false;
  switch (code) {
    case KeyCode::left:
      if (s.pos > 0) --s.pos;
      break;
    case KeyCode::right:
      if (s.pos == s.line.size()) return type_char(s, ' ');
      ++s.pos;
      break;
    case KeyCode::home:
      s.pos = 0;
      break;
    case KeyCode::end:
      s.pos = s.line.size();
      break;
    case KeyCode::ctrl_left:
      s.pos = previous_word(s);
      break;
    case KeyCode::ctrl_right:
      s.pos = next_word(s);
      break;
    case KeyCode::ctrl_end:
      s.line.erase(s.pos);
      break;
    case KeyCode::escape:
      s.line.clear();
      s.pos = 0;
      break;
    default:
      // apply_key sends only the keys above; any other leaves the line alone.
      break;
  }
  return EditOutcome::editing;
}

}  // namespace

EditOutcome apply_key(EditState& state, const Key& key) {
  switch (key.code) {
    case KeyCode::character:
      // Only printable ASCII is ever taken into the line.
      if (key.ch < ' ' || key.ch > '~') return EditOutcome::refused;
      return type_char(state, key.ch);
    case KeyCode::enter:
      return EditOutcome::done;
    case KeyCode::backspace:
      backspace(state);
      return EditOutcome::editing;
    case KeyCode::del:
      delete_at(state);
      return EditOutcome::editing;
    case KeyCode::left:
    case KeyCode::right:
    case KeyCode::home:
    case KeyCode::end:
    case KeyCode::ctrl_left:
    case KeyCode::ctrl_right:
    case KeyCode::ctrl_end:
    case KeyCode::escape:
      return move_key(state, key.code);
    case KeyCode::tab:
      return tab(state);
    case KeyCode::insert:
      state.insert = !state.insert;
      return EditOutcome::editing;
    case KeyCode::ctrl_t:
      return EditOutcome::toggle_key_guide;
    case KeyCode::ctrl_c:
      return EditOutcome::break_run;
    case KeyCode::refused:
      return EditOutcome::refused;
    case KeyCode::line_feed:
    case KeyCode::ignored:
      return EditOutcome::editing;
  }
  return EditOutcome::editing;
}

}  // namespace term
