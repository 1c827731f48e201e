// SPDX-License-Identifier: MIT
#include "core/key_decoder.h"

#include <algorithm>
#include <string_view>

namespace term {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr std::string_view paste_start_params = "200";
constexpr std::string_view paste_end = "\x1b[201~";

bool is_final(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool is_parameter(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

// A modifier parameter of xterm's key sequences: 2..16, alone or after "1;".
bool is_modifier(std::string_view params) {
  if (params.starts_with("1;")) params.remove_prefix(2);
  if (params.empty() || params.size() > 2) return false;
  int value = 0;
  for (const char c : params) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 2 && value <= 16;
}

}  // namespace

void KeyDecoder::feed(unsigned char byte) {
  if (pasting_) {
    paste(byte);
    return;
  }
  switch (state_) {
    case State::ground:
      ground(byte);
      break;
    case State::escape:
      escape(byte);
      break;
    case State::csi:
    case State::ss3:
    case State::linux_function:
      sequence(byte);
      break;
    case State::control_string:
    case State::control_string_escape:
      control_string(byte);
      break;
    case State::utf8:
      if (!utf8_continues(byte)) ground(byte);
      break;
  }
}

bool KeyDecoder::utf8_continues(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0xBF) {
    if (--utf8_left_ == 0) {
      state_ = State::ground;
      emit(KeyCode::refused);
    }
    return true;
  }
  // A character cut short still costs the user one beep; the byte that cut
  // it is a key of its own.
  state_ = State::ground;
  emit(KeyCode::refused);
  return false;
}

void KeyDecoder::paste(unsigned char byte) {
  if (static_cast<char>(byte) == paste_end[end_mark_held_]) {
    if (++end_mark_held_ < paste_end.size()) return;
    end_mark_held_ = 0;
    pasting_ = false;
    // A character cut short by the end still costs its beep.
    if (state_ == State::utf8) emit(KeyCode::refused);
    state_ = State::ground;
    return;
  }
  // What was held is text after all, and this byte may begin the end anew.
  const std::size_t held = end_mark_held_;
  end_mark_held_ = 0;
  for (std::size_t i = 0; i < held; ++i) pasted(static_cast<unsigned char>(paste_end[i]));
  if (held > 0) {
    paste(byte);
  } else {
    pasted(byte);
  }
}

void KeyDecoder::pasted(unsigned char byte) {
  if (state_ == State::utf8 && utf8_continues(byte)) return;
  if (byte == esc) {
    emit(KeyCode::refused);
  } else {
    ground(byte);
  }
}

void KeyDecoder::ground(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x7E) {
    emit(Key::character(static_cast<char>(byte)));
    return;
  }
  switch (byte) {
    case esc:
      state_ = State::escape;
      return;
    case '\r':
      emit(KeyCode::enter);
      return;
    case '\n':
      emit(KeyCode::line_feed);
      return;
    case 0x7F:
    case 0x08:
      emit(KeyCode::backspace);
      return;
    case '\t':
      emit(KeyCode::tab);
      return;
    case 0x03:
      emit(KeyCode::ctrl_c);
      return;
    case 0x14:
      emit(KeyCode::ctrl_t);
      return;
    default:
      break;
  }
  if (byte >= 0xC2 && byte <= 0xF4) {
    state_ = State::utf8;
    utf8_left_ = byte <= 0xDF ? 1 : byte <= 0xEF ? 2 : 3;
    return;
  }
  // Other control bytes, stray continuation bytes and bytes no UTF-8 text
  // holds.
  emit(KeyCode::refused);
}

void KeyDecoder::escape(unsigned char byte) {
  params_.clear();
  params_overflow_ = false;
  switch (byte) {
    case '[':
      state_ = State::csi;
      return;
    case 'O':
      state_ = State::ss3;
      return;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::control_string;
      return;
    case esc:
      // Alt with Esc, or with a key that is a sequence itself: what the
      // second Esc begins is the key the Alt was held for.
      alt_ = true;
      return;
    default:
      // Esc followed at once by another key: Alt with that key.
      state_ = State::ground;
      alt_ = true;
      ground(byte);
      return;
  }
}

void KeyDecoder::control_string(unsigned char byte) {
  if (state_ == State::control_string_escape) {
    if (byte == '\\') {
      state_ = State::ground;
      emit(KeyCode::ignored);
      return;
    }
    // The Esc broke the string off and begins anew.
    alt_ = false;
    state_ = State::escape;
    escape(byte);
    return;
  }
  if (byte == 0x07) {
    state_ = State::ground;
    emit(KeyCode::ignored);
  } else if (byte == esc) {
    state_ = State::control_string_escape;
  } else if (byte < 0x20) {
    break_off(byte);
  }
  // Anything else is the string's text, which nothing needs.
}

void KeyDecoder::break_off(unsigned char byte) {
  state_ = State::ground;
  alt_ = false;
  ground(byte);
}

void KeyDecoder::sequence(unsigned char byte) {
  if (state_ == State::linux_function) {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (byte >= 0x20 && byte <= 0x7E) {
      state_ = State::ground;
      emit(KeyCode::ignored);
    } else {
      break_off(byte);
    }
    return;
  }
  if (state_ == State::csi && byte == '[' && params_.empty() && !params_overflow_) {
    state_ = State::linux_function;
    return;
  }
  if (is_parameter(byte)) {
    if (params_.size() < max_params) {
      params_.push_back(static_cast<char>(byte));
    } else {
      params_overflow_ = true;
    }
    return;
  }
  if (!is_final(byte)) {
    // A control byte or a non-ASCII byte breaks the sequence off.
    break_off(byte);
    return;
  }
  const State kind = state_;
  state_ = State::ground;
  if (params_overflow_) {
    emit(KeyCode::ignored);
  } else if (kind == State::csi) {
    finish_csi(byte);
  } else {
    finish_ss3(byte);
  }
}

void KeyDecoder::finish_csi(unsigned char final_byte) {
  if (final_byte == '~' && params_ == paste_start_params && !alt_) {
    pasting_ = true;
    return;
  }
  const bool plain = params_.empty() || params_ == "1";
  const bool ctrl = params_ == "1;5" || params_ == "5";
  KeyCode code = KeyCode::ignored;
  switch (final_byte) {
    case 'C':
      code = plain ? KeyCode::right : ctrl ? KeyCode::ctrl_right : KeyCode::ignored;
      break;
    case 'D':
      code = plain ? KeyCode::left : ctrl ? KeyCode::ctrl_left : KeyCode::ignored;
      break;
    case 'H':
      if (plain) code = KeyCode::home;
      break;
    case 'F':
      code = plain ? KeyCode::end : ctrl ? KeyCode::ctrl_end : KeyCode::ignored;
      break;
    case '~':
      if (params_ == "1" || params_ == "7") {
        code = KeyCode::home;
      } else if (params_ == "4" || params_ == "8") {
        code = KeyCode::end;
      } else if (params_ == "2") {
        code = KeyCode::insert;
      } else if (params_ == "3") {
        code = KeyCode::del;
      } else if (params_ == "4;5" || params_ == "8;5") {
        code = KeyCode::ctrl_end;
      }
      break;
    case '^':  // rxvt: Ctrl with the keys of the '~' forms
      if (params_ == "4" || params_ == "8") code = KeyCode::ctrl_end;
      break;
    default:
      break;
  }
  if (code == KeyCode::ignored && !alt_ && observer_ != nullptr &&
      observer_->take(ControlSequence{params_, static_cast<char>(final_byte)})) {
    return;
  }
  emit(code);
}

void KeyDecoder::finish_ss3(unsigned char final_byte) {
  KeyCode code = KeyCode::ignored;
  if (params_.empty()) {
    switch (final_byte) {
      case 'C':
        code = KeyCode::right;
        break;
      case 'D':
        code = KeyCode::left;
        break;
      case 'H':
        code = KeyCode::home;
        break;
      case 'F':
        code = KeyCode::end;
        break;
      case 'c':  // rxvt Ctrl+Right
        code = KeyCode::ctrl_right;
        break;
      case 'd':  // rxvt Ctrl+Left
        code = KeyCode::ctrl_left;
        break;
      default:
        emit(keypad_key(final_byte));
        return;
    }
  } else if (params_ == "5" || params_ == "1;5") {
    if (final_byte == 'C') code = KeyCode::ctrl_right;
    if (final_byte == 'D') code = KeyCode::ctrl_left;
    if (final_byte == 'F') code = KeyCode::ctrl_end;
  }
  if (code == KeyCode::ignored && is_modifier(params_)) {
    // A keypad key with Shift, Ctrl or the like is the key itself.
    emit(keypad_key(final_byte));
    return;
  }
  emit(code);
}

Key KeyDecoder::keypad_key(unsigned char final_byte) const {
  if (final_byte >= 'p' && final_byte <= 'y') {
    return Key::character(static_cast<char>('0' + (final_byte - 'p')));
  }
  const bool linux_console = keypad_ == KeypadTable::linux_console;
  switch (final_byte) {
    case 'M':
      return Key::of(KeyCode::enter);
    case 'I':
      return Key::of(KeyCode::tab);
    case 'n':
      return Key::character('.');
    case 'm':
      return Key::character('-');
    case 'k':
      return Key::character('+');
    case 'j':
      return Key::character('*');
    case 'o':
      return Key::character('/');
    case 'X':
      return Key::character('=');
    case 'l':
      return Key::character(linux_console ? '+' : ',');
    case 'S':
      return linux_console ? Key::character('-') : Key::of(KeyCode::ignored);
    case 'R':
      return linux_console ? Key::character('*') : Key::of(KeyCode::ignored);
    case 'Q':
      return linux_console ? Key::character('/') : Key::of(KeyCode::ignored);
    default:
      return Key::of(KeyCode::ignored);
  }
}

void KeyDecoder::timeout() {
  // In a paste a wait tells nothing: the terminal sends it as it goes.
  if (pasting_) return;
  switch (state_) {
    case State::ground:
      return;
    case State::escape:
      emit(KeyCode::escape);
      break;
    case State::csi:
    case State::ss3:
    case State::linux_function:
    case State::control_string:
      emit(KeyCode::ignored);
      break;
    case State::control_string_escape:
      // The Esc broke the string off and stands alone.
      alt_ = false;
      emit(KeyCode::escape);
      break;
    case State::utf8:
      emit(KeyCode::refused);
      break;
  }
  state_ = State::ground;
}

void KeyDecoder::emit(Key key) {
  if (alt_) {
    alt_ = false;
    if (key.code != KeyCode::ctrl_c) key = Key::of(KeyCode::ignored);
  }
  keys_.push_back(key);
}

bool KeyDecoder::holds(KeyCode code) const {
  return std::any_of(keys_.begin() + static_cast<std::ptrdiff_t>(next_key_), keys_.end(),
                     [code](const Key& key) { return key.code == code; });
}

void KeyDecoder::reset() {
  state_ = State::ground;
  params_.clear();
  params_overflow_ = false;
  utf8_left_ = 0;
  alt_ = false;
  pasting_ = false;
  end_mark_held_ = 0;
  keys_.clear();
  next_key_ = 0;
}

}  // namespace term
