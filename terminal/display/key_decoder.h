// Turns the bytes a terminal sends for the keyboard into the editor's keys.
// Pure: bytes go in, keys come out, and no terminal is needed to test it.
//
//   CR -> Enter, LF -> line feed, DEL and BS -> Backspace, TAB -> Tab,
//   ^C -> Ctrl+C, ^T -> Ctrl+T, any other control byte -> refused;
//   printable ASCII -> that character;
//   a whole UTF-8 multibyte sequence, or any other byte from 0x80 up -> one
//   refused key;
//   Esc alone -> Esc (once the caller reports that no byte followed in time);
//   CSI/SS3 sequences of the editing keys (arrows left and right, Home, End,
//   Ins, Del, Ctrl+Left, Ctrl+Right, Ctrl+End, in the xterm forms and the
//   common rxvt ones) -> those keys; every other complete sequence, and Alt
//   with a key (Esc then that key), -> ignored.
//
// A lone Esc and the start of a sequence begin with the same byte, so the
// caller waits a short while (about 50 ms) when waiting() says a sequence is
// unfinished, and calls timeout() when nothing more arrived.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "display/key.h"

namespace term {

class KeyDecoder {
 public:
  void feed(unsigned char byte);
  // No byte followed within the wait: whatever is held becomes a key (Esc
  // alone becomes Esc, an unfinished sequence is ignored, an unfinished
  // UTF-8 character is refused).
  void timeout();
  // An unfinished sequence is held and the caller should wait for more bytes
  // only a short while before calling timeout().
  bool waiting() const { return state_ != State::ground; }
  // The next decoded key, oldest first.
  std::optional<Key> take();
  // Forgets held bytes and decoded keys alike.
  void reset();

 private:
  enum class State { ground, escape, csi, ss3, linux_function, utf8 };

  void ground(unsigned char byte);
  void escape(unsigned char byte);
  void sequence(unsigned char byte);
  void finish_csi(unsigned char final_byte);
  void finish_ss3(unsigned char final_byte);
  void emit(Key key) { keys_.push_back(key); }
  void emit(KeyCode code) { keys_.push_back(Key::of(code)); }

  // Parameter and intermediate bytes of a sequence longer than any key's
  // are not kept; such a sequence is only ignored.
  static constexpr std::size_t max_params = 16;

  State state_ = State::ground;
  std::string params_;
  bool params_overflow_ = false;
  int utf8_left_ = 0;
  std::deque<Key> keys_;
};

}  // namespace term
