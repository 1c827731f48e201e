// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends for the keyboard into the editor's keys.
// Pure: bytes go in, keys come out, and no terminal is needed to test it.
//
//   CR -> Enter, LF -> line feed, DEL and BS -> Backspace, TAB -> Tab,
//   ^C -> Ctrl+C, ^T -> Ctrl+T, any other control byte -> refused;
//   printable ASCII -> that character;
//   a whole UTF-8 multibyte sequence, or any other byte from 0x80 up -> one
//   refused key;
//   Esc alone -> Esc, and only once the caller reports that no byte followed
//   in time;
//   CSI/SS3 sequences of the editing keys (arrows left and right, Home, End,
//   Ins, Del, Ctrl+Left, Ctrl+Right, Ctrl+End, in the xterm forms and the
//   common rxvt ones) -> those keys;
//   the keypad in application mode (ESC =), with or without a modifier
//   parameter (ESC O 2 M is Shift+Enter) -> the key it stands for:
//     ESC O M Enter, ESC O p..y the digits 0..9, ESC O n ".", ESC O m "-",
//     ESC O k "+", ESC O j "*", ESC O o "/", ESC O X "=", ESC O I Tab, and
//     ESC O l "," in xterm, tmux, screen and VTE terminals; the Linux
//     console sends ESC O l for "+", ESC O S for "-", ESC O R for "*" and
//     ESC O Q for "/" (KeypadTable::linux_console), which elsewhere are F4,
//     F3 and F2 and are ignored;
//   every other complete sequence -> ignored;
//   control strings (ESC ] , ESC P, ESC X, ESC ^ and ESC _, each up to BEL or
//   ESC \: window titles, replies to queries) -> ignored whole, whatever
//   they hold;
//   Alt with a key, which terminals send as Esc followed at once by the
//   key's bytes (Alt with Esc as Esc Esc, Alt with an arrow as Esc and the
//   arrow's sequence) -> ignored, as a key the editor does not know; Alt
//   with Ctrl+C is still Ctrl+C;
//   a paste, which a terminal in bracketed paste mode (ESC [ ? 2004 h) sends
//   between ESC [ 200 ~ and ESC [ 201 ~ -> the keys of its bytes as text:
//   each byte as above, but Esc begins nothing (it is one refused key), so
//   that no pasted byte is a key sequence or a terminal's reply; the two
//   marks are no keys.
// A control byte inside a sequence or a control string breaks it off: what
// was held is dropped and the byte is decoded as itself, so Enter and Ctrl+C
// always get through, in a paste too.
//
// A complete CSI sequence that is no key, typed outside a paste, may be a
// terminal's reply to a query: it is offered to the SequenceObserver, if one
// is set, and where that takes it, it is no key at all (otherwise it is an
// ignored key).
//
// A lone Esc and the start of a sequence begin with the same byte, so the
// caller waits a short while (about 50 ms) when waiting() says a sequence is
// unfinished, and calls timeout() when nothing more arrived. How the bytes
// are split into reads makes no difference; only the waits do, and not in
// a paste, where an Esc begins no key and the bytes that may begin the
// paste's end are held until the next byte tells.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key.h"

namespace term {

// Which terminal's application keypad the SS3 sequences come from.
enum class KeypadTable { xterm, linux_console };

// A complete CSI sequence: ESC [, the parameter and intermediate bytes
// (those of 0x20..0x3F, a private marker such as "?" included), a final
// byte. `params` is valid while the observer is called.
struct ControlSequence {
  std::string_view params;
  char final_byte = 0;
};

// Told of every CSI sequence typed outside a paste that is no key.
class SequenceObserver {
 public:
  virtual ~SequenceObserver() = default;
  // True when the sequence is taken (a reply): the decoder makes no key of it.
  virtual bool take(const ControlSequence& sequence) = 0;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeypadTable keypad = KeypadTable::xterm) : keypad_(keypad) {}
  void feed(unsigned char byte);
  // No byte followed within the wait: whatever is held becomes a key (Esc
  // alone becomes Esc, an unfinished sequence or control string is ignored,
  // an unfinished UTF-8 character is refused).
  void timeout();
  // An unfinished sequence is held and the caller should wait for more bytes
  // only a short while before calling timeout().
  bool waiting() const { return !pasting_ && state_ != State::ground; }
  // The next decoded key, oldest first.
  std::optional<Key> take() {
    Key key;
    if (!take(key)) return std::nullopt;
    return key;
  }
  // The same into `key`, false when there is none: a paste's keys are
  // taken thousands in a row, where the optional would cost more than the
  // rest of a key.
  bool take(Key& key) {
    if (next_key_ == keys_.size()) return false;
    key = keys_[next_key_++];
    // All taken: the room is used again from its start.
    if (next_key_ == keys_.size()) {
      keys_.clear();
      next_key_ = 0;
    }
    return true;
  }
  // Whether take() has a key.
  bool has_keys() const { return next_key_ < keys_.size(); }
  // Whether a decoded key not yet taken is `code`.
  bool holds(KeyCode code) const;
  // Forgets held bytes and decoded keys alike, and a paste under way.
  void reset();
  // Null: nobody is told.
  void set_observer(SequenceObserver* observer) { observer_ = observer; }
  // Inside a paste: between its start and its end mark.
  bool pasting() const { return pasting_; }

 private:
  enum class State {
    ground,
    escape,
    csi,
    ss3,
    linux_function,
    control_string,
    control_string_escape,  // an Esc inside a control string: ESC \ ends it
    utf8
  };

  void ground(unsigned char byte);
  void escape(unsigned char byte);
  void sequence(unsigned char byte);
  void control_string(unsigned char byte);
  void paste(unsigned char byte);
  // One byte of a paste's text.
  void pasted(unsigned char byte);
  // A byte after the first of a UTF-8 character: false when it is none,
  // and the character cut short.
  bool utf8_continues(unsigned char byte);
  // Drops what is held and decodes `byte` as itself.
  void break_off(unsigned char byte);
  void finish_csi(unsigned char final_byte);
  void finish_ss3(unsigned char final_byte);
  // The key of an SS3 sequence of the application keypad; ignored for any
  // other final byte.
  Key keypad_key(unsigned char final_byte) const;
  // The key decoded; the key an Alt was held for is ignored (Ctrl+C excepted).
  void emit(Key key);
  void emit(KeyCode code) { emit(Key::of(code)); }

  // Parameter and intermediate bytes of a sequence longer than any key's or
  // any reply's are not kept; such a sequence is only ignored.
  static constexpr std::size_t max_params = 64;

  KeypadTable keypad_;
  State state_ = State::ground;
  std::string params_;
  bool params_overflow_ = false;
  int utf8_left_ = 0;
  // The Esc that began the key being decoded was Alt's.
  bool alt_ = false;
  bool pasting_ = false;
  // The bytes of the paste's end mark seen so far, held until the mark is
  // whole or turns out to be text.
  std::size_t end_mark_held_ = 0;
  SequenceObserver* observer_ = nullptr;
  // The decoded keys from next_key_ on are not taken yet.
  std::vector<Key> keys_;
  std::size_t next_key_ = 0;
};

}  // namespace term
