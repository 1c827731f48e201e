// SPDX-License-Identifier: MIT
#include "core/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_print.h"

namespace term {
namespace {

using K = KeyCode;

// Wraps a key that has a code of its own, such as Enter or an arrow, so that a row of the table
// below reads as a plain list of keys.
Key key(KeyCode code) {
  return Key::of(code);
}
// Stands for a printable character the line accepts. What can't be typed, such as a UTF-8
// character, is expected as K::refused instead.
Key ch(char c) {
  return Key::character(c);
}

// The chunks arrive one after the other, each followed by a wait in which no
// further byte came (the caller's timeout).
std::vector<Key> decode(const std::vector<std::string>& chunks,
                        KeypadTable keypad = KeypadTable::xterm) {
  // A new decoder for each call, so bytes held or a paste left open by one case can't change the
  // next.
  KeyDecoder decoder(keypad);
  std::vector<Key> keys;
  // Where the bytes are split matters: "\x1b[D" in one chunk is Left, but "\x1b[" and then "D" is
  // an ignored key followed by the letter D.
  for (const std::string& chunk : chunks) {
    // Plain char may be signed, and 0xc3 would then reach the decoder as a negative number; the
    // cast keeps each byte within 0 to 255.
    for (const char c : chunk) decoder.feed(static_cast<unsigned char>(c));
    // Settles what is still held before the keys are taken: a lone Esc becomes the Esc key and an
    // unfinished sequence one ignored key. Without it, the last bytes of a case could stay in the
    // decoder and no key would show for them.
    decoder.timeout();
    while (const auto k = decoder.take()) keys.push_back(*k);
  }
  // The keys of all chunks are in one list, in order, so a case does not show which chunk a key
  // came from.
  return keys;
}

// The rows fill these fields by position, so a new field belongs at the end, with a default, or
// every row must change.
struct Case {
  const char* name;
  // A literal turned into a string stops at its first NUL, so the control bytes case appends that
  // byte separately: 10 bytes and the NUL make its 11 keys.
  std::vector<std::string> chunks;
  // The whole list is compared, so a key too many fails as well as a missing one. An unknown
  // sequence gives one K::ignored, however many bytes it has.
  std::vector<Key> keys;
  // Decides what some SS3 sequences mean: "\x1bOS" is the minus sign with the Linux console table
  // and an ignored key with the xterm one.
  KeypadTable keypad = KeypadTable::xterm;
};

// A hex escape takes in every hex digit after it, so literals such as "\x1b" "45" are split;
// joined, the 4 and 5 would become part of the escape.
const std::vector<Case> cases = {
    {"printable ASCII", {"aZ0 ~"}, {ch('a'), ch('Z'), ch('0'), ch(' '), ch('~')}},
    {"control bytes",
     {std::string("\r\n\x7f\x08\t\x03\x14\x01\x1a\x1c", 10) + std::string(1, '\0')},
     {key(K::enter), key(K::line_feed), key(K::backspace), key(K::backspace), key(K::tab),
      key(K::ctrl_c), key(K::ctrl_t), key(K::refused), key(K::refused), key(K::refused),
      key(K::refused)}},

    {"Esc alone becomes Esc after the wait", {"\x1b"}, {key(K::escape)}},
    {"Esc twice, each after its wait", {"\x1b", "\x1b"}, {key(K::escape), key(K::escape)}},
    {"Esc, a wait, then a sequence", {"\x1b", "\x1b[D"}, {key(K::escape), key(K::left)}},

    // Esc followed at once by a key is Alt with that key, which the editor
    // does not know: the line is neither emptied nor typed into.
    {"Alt with a digit",
     {"\x1b"
      "45"},
     {key(K::ignored), ch('5')}},
    {"Alt with Esc", {"\x1b\x1b"}, {key(K::ignored)}},
    {"Alt with an arrow", {"\x1b\x1b[C", "\x1b\x1bOD"}, {key(K::ignored), key(K::ignored)}},
    {"Alt with a non-ASCII character", {"\x1b\xc3\xa9z"}, {key(K::ignored), ch('z')}},
    {"Alt with Enter", {"\x1b\r"}, {key(K::ignored)}},
    {"Alt with Ctrl+C is still Ctrl+C",
     {"\x1b\x03", "\x1b\x1b\x03"},
     {key(K::ctrl_c), key(K::ctrl_c)}},

    // Control strings: a title, a reply to a query; whatever they hold,
    // nothing of them reaches the line.
    {"a window title ended by BEL",
     {"\x1b]0;title\x07"
      "5"},
     {key(K::ignored), ch('5')}},
    {"control strings ended by ESC backslash",
     {"\x1bP1$r0m\x1b\\\x1b_app\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\"},
     std::vector<Key>(4, key(K::ignored))},
    {"a control string holds UTF-8 and any printable text",
     {"\x1b]2;\xc3\xa9[D~\x7f\x1b\\x"},
     {key(K::ignored), ch('x')}},
    {"a control byte breaks a control string off",
     {"\x1b]0;ti\r\x1b]0;\x03"},
     {key(K::enter), key(K::ctrl_c)}},
    {"a control string cut by the wait", {"\x1b]0;tit", "le"}, {key(K::ignored), ch('l'), ch('e')}},
    {"an Esc that breaks a control string off",
     {"\x1b]0;t\x1b", "\x1b]0;t\x1b[C"},
     {key(K::escape), key(K::right)}},

    {"arrows left and right", {"\x1b[D\x1b[C"}, {key(K::left), key(K::right)}},
    {"Home and End, CSI forms",
     {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
     {key(K::home), key(K::end), key(K::home), key(K::end), key(K::home), key(K::end)}},
    {"Home, End and arrows, SS3 forms",
     {"\x1bOH\x1bOF\x1bOD\x1bOC"},
     {key(K::home), key(K::end), key(K::left), key(K::right)}},
    {"Ctrl with Left, Right and End",
     {"\x1b[1;5D\x1b[1;5C\x1b[1;5F"},
     {key(K::ctrl_left), key(K::ctrl_right), key(K::ctrl_end)}},
    {"rxvt Ctrl forms",
     {"\x1bOd\x1bOc\x1b[8^"},
     {key(K::ctrl_left), key(K::ctrl_right), key(K::ctrl_end)}},
    {"Ins and Del", {"\x1b[2~\x1b[3~"}, {key(K::insert), key(K::del)}},

    {"keys that produce nothing",
     {"\x1b[A\x1b[B\x1b[5~\x1b[6~\x1bOP\x1b[15~\x1b[24~\x1b[1;2C\x1b[1;5H\x1b[Z"},
     std::vector<Key>(10, key(K::ignored))},
    {"Linux console function key", {"\x1b[[Ax"}, {key(K::ignored), ch('x')}},

    // The keypad in application mode, as xterm, tmux, screen and VTE
    // terminals send it; with Num Lock on, xterm sends the characters
    // themselves and CR for Enter, decoded above.
    {"keypad Enter and digits",
     {"\x1bOM\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy"},
     {key(K::enter), ch('0'), ch('1'), ch('2'), ch('3'), ch('4'), ch('5'), ch('6'), ch('7'),
      ch('8'), ch('9')}},
    {"keypad point, signs and operators",
     {"\x1bOn\x1bOm\x1bOk\x1bOj\x1bOo\x1bOl\x1bOX\x1bOI"},
     {ch('.'), ch('-'), ch('+'), ch('*'), ch('/'), ch(','), ch('='), key(K::tab)}},
    {"keypad keys with a modifier are the keys",
     {"\x1bO2M\x1bO5k\x1bO5m\x1bO1;5u\x1bO3p"},
     {key(K::enter), ch('+'), ch('-'), ch('5'), ch('0')}},
    {"F2 to F4 are not keypad keys outside the Linux console",
     {"\x1bOQ\x1bOR\x1bOS"},
     std::vector<Key>(3, key(K::ignored))},
    {"Linux console keypad",
     {"\x1bOM\x1bOp\x1bOy\x1bOn\x1bOl\x1bOS\x1bOR\x1bOQ"},
     {key(K::enter), ch('0'), ch('9'), ch('.'), ch('+'), ch('-'), ch('*'), ch('/')},
     KeypadTable::linux_console},
    {"a keypad sequence cut by the wait", {"\x1bO", "M"}, {key(K::ignored), ch('M')}},
    {"a sequence too long to keep is ignored whole",
     {"\x1b[" + std::string(40, '1') + "Cq"},
     {key(K::ignored), ch('q')}},
    {"a control byte breaks a sequence off", {"\x1b[1;\r"}, {key(K::enter)}},
    {"a sequence cut by the wait", {"\x1b[", "D"}, {key(K::ignored), ch('D')}},

    {"UTF-8 characters are one refused key each",
     {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z"},
     {key(K::refused), key(K::refused), key(K::refused), ch('z')}},
    {"bytes outside UTF-8", {"\x80\xff\xc0"}, {key(K::refused), key(K::refused), key(K::refused)}},
    {"a UTF-8 character cut short",
     {"\xe2\x82"
      "a"},
     {key(K::refused), ch('a')}},
    {"a UTF-8 character cut by the wait", {"\xe2\x82", "a"}, {key(K::refused), ch('a')}},

    // A paste is text: no byte of it begins a key sequence or a reply.
    {"a paste's bytes, a key sequence and a reply among them",
     {"\x1b[200~1\x1b[D\r\x1b[?62;4c\x1b[201~x"},
     {ch('1'), key(K::refused), ch('['), ch('D'), key(K::enter), key(K::refused), ch('['), ch('?'),
      ch('6'), ch('2'), ch(';'), ch('4'), ch('c'), ch('x')}},
    {"control keys and UTF-8 in a paste",
     {"\x1b[200~\xc3\xa9\t\x03\x7f\x1b[201~"},
     {key(K::refused), key(K::tab), key(K::ctrl_c), key(K::backspace)}},
    {"the start of an end mark that is text after all",
     {"\x1b[200~\x1b[20x\x1b\x1b[201~"},
     {key(K::refused), ch('['), ch('2'), ch('0'), ch('x'), key(K::refused)}},
    {"waits change nothing in a paste", {"\x1b[200~a\x1b", "[20", "1~b"}, {ch('a'), ch('b')}},
    {"a UTF-8 character cut by the end of the paste",
     {"\x1b[200~\xe2\x82\x1b[201~z"},
     {key(K::refused), ch('z')}},
    {"an end mark outside a paste, a start mark with Alt",
     {"\x1b[201~\x1b\x1b[200~\x1b[D"},
     {key(K::ignored), key(K::ignored), key(K::left)}},
};

// An expectation that fails does not end the loop, so one run reports every broken case, each by
// its name.
TEST(KeyDecoder, DecodesTerminalBytesIntoKeys) {
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.chunks, c.keypad), c.keys) << c.name;
  }
}

TEST(KeyDecoder, HoldsASequenceFedByteByByteUntilItIsComplete) {
  const std::string bytes = "\x1b[1;5D";
  KeyDecoder decoder;
  // Stops before the last byte: of the six bytes ESC [ 1 ; 5 D, the first five go through here. No
  // timeout is called, as it would cut the sequence off.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    decoder.feed(static_cast<unsigned char>(bytes[i]));
    EXPECT_TRUE(decoder.waiting()) << "after byte " << i;
    // A key here would mean that a prefix was decoded too early, for instance the first byte as
    // Esc.
    EXPECT_EQ(decoder.take(), std::nullopt) << "after byte " << i;
  }
  decoder.feed(static_cast<unsigned char>(bytes.back()));
  EXPECT_FALSE(decoder.waiting());
  EXPECT_EQ(decoder.take(), key(K::ctrl_left));
  // The six bytes make exactly one key, with nothing left in the queue behind it.
  EXPECT_EQ(decoder.take(), std::nullopt);
}

TEST(KeyDecoder, ResetDropsHeldBytesAndKeys) {
  KeyDecoder decoder;
  // Leaves two kinds of state behind: the finished keys a and b, and an unfinished "\x1b[".
  for (const char c : std::string("ab\x1b[")) decoder.feed(static_cast<unsigned char>(c));
  EXPECT_EQ(decoder.take(), ch('a'));
  // Only a has been taken, so b is still queued and the sequence still open when the reset comes.
  decoder.reset();
  EXPECT_FALSE(decoder.waiting());
  // Tells whether the reset was complete: with "\x1b[" still held this byte would make Left, and
  // with b still queued the next take would return b.
  decoder.feed('D');
  EXPECT_EQ(decoder.take(), ch('D'));
  EXPECT_EQ(decoder.take(), std::nullopt);
}

// Takes the sequences that end in "c", and keeps every one it is offered.
struct Offered final : SequenceObserver {
  // Parameters and final byte in the order offered, without the introducer: "\x1b[?62;4c" is kept
  // as "?62;4c".
  std::vector<std::string> sequences;
  bool take(const ControlSequence& sequence) override {
    sequences.push_back(std::string(sequence.params) + sequence.final_byte);
    // Returning true uses the sequence up, so it gives no key; after false the decoder still
    // reports it as K::ignored.
    return sequence.final_byte == 'c';
  }
};

// Only the sequences typed outside a paste that are no key are offered; one
// taken is no key at all.
TEST(KeyDecoder, OffersTheSequencesThatAreNoKeys) {
  KeyDecoder decoder;
  Offered observer;
  // The decoder is given only a pointer, so the observer has to outlive the feeding, and it must
  // be set before the first byte.
  decoder.set_observer(&observer);
  const std::string bytes =
      "\x1b[?62;4c\x1b[3~\x1b[6;16;8t\x1b[200~\x1b[?1c\x1b[201~\x1b\x1b[?2c\x1bO5c";
  // No timeout is needed, since every sequence in these bytes is complete.
  for (const char c : bytes) decoder.feed(static_cast<unsigned char>(c));
  std::vector<Key> keys;
  while (const auto k = decoder.take()) keys.push_back(*k);
  // Del is a key, "?1c" lies in a paste, "?2c" comes with Alt and "5c" follows ESC O, so none of
  // these four is offered.
  EXPECT_EQ(observer.sequences, (std::vector<std::string>{"?62;4c", "6;16;8t"}));
  // The taken "?62;4c" leaves no trace before Del, while the declined "6;16;8t" is the first
  // ignored key. The pasted sequence comes out as text with its ESC refused, and the last two
  // ignored keys are the Alt and ESC O sequences.
  EXPECT_EQ(keys, (std::vector<Key>{key(K::del), key(K::ignored), key(K::refused), ch('['), ch('?'),
                                    ch('1'), ch('c'), key(K::ignored), key(K::ignored)}));
}

}  // namespace
}  // namespace term
