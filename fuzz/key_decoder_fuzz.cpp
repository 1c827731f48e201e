// SPDX-License-Identifier: MIT
// The key decoder over arbitrary byte streams. The input's first byte names
// a marker: wherever the marker stands in the rest, the bytes pause there
// long enough for the decoder's wait (its caller calls timeout()).
//
// Over the stream as it is:
//   - the same keys however the bytes between two waits are split into
//     reads, and whenever the caller takes the keys out;
//   - no key invented: every character key is a printable byte of the
//     stream, or the final byte of the keypad sequence that stands for it
//     (ESC O p for "0"), in the order of the stream, and there are never
//     more keys than bytes;
//   - a lone Esc only after its wait: Esc comes only from timeout(), at most
//     one each time, and after a wait nothing is held.
// And over the stream read as a sequence of whole keys (each input byte
// picks one from a table of characters, control keys, UTF-8 characters,
// sequences, control strings, Alt with a key, Esc with its wait and the
// marks of a paste): no byte lost, none invented: the keys of the whole
// stream are the keys of its parts, each decoded on its own (inside a
// paste, each in a paste of its own).
//
// And with the reply watcher (core/terminal_replies.h) told of the
// sequences: no pasted or typed byte changes what the terminal is taken to
// be. Nothing counts unless awaited; nothing pasted counts, and a paste is
// its text typed, Esc beginning nothing, with no byte lost or invented;
// once the device attributes came, nothing typed changes the replies, and
// before that each kind of reply counts at most once. While replies are
// awaited the keys are those decoded without a watcher, but for each reply
// taken, which is no key (an ignored one without the watcher); over the
// whole keys with their pastes, the replies taken are those the sequences
// typed outside the pastes take, each decoded on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "core/key_decoder.h"
#include "core/terminal_replies.h"

namespace {

using term::Key;
using term::KeyCode;
using term::KeyDecoder;
using term::ReplyWatcher;
using term::TerminalReplies;

constexpr std::string_view paste_start = "\x1b[200~";
constexpr std::string_view paste_end = "\x1b[201~";

// The character an application keypad's ESC O sequence with this final
// byte stands for, as xterm has them; 0 for none.
char keypad_character(char final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') return static_cast<char>('0' + (final_byte - 'p'));
  const std::string_view finals = "nmkjoXl";
  const std::string_view characters = ".-+*/=,";
  const std::size_t at = finals.find(final_byte);
  return at == std::string_view::npos ? '\0' : characters[at];
}

// Bytes up to a wait, then the wait (none after the last part unless the
// stream ends with the marker).
struct Part {
  std::string bytes;
  bool wait_after = false;
};

std::string name_of(const Key& key) {
  std::string name(term::key_code_name(key.code));
  if (key.code == KeyCode::character) name += std::string(" '") + key.ch + "'";
  return name;
}
std::string names_of(const std::vector<Key>& keys) {
  std::string names;
  for (const Key& key : keys) names += name_of(key) + ", ";
  return names;
}

std::string replies_of(const TerminalReplies& replies) {
  return "attributes " + std::to_string(static_cast<int>(replies.attributes)) + " sixel " +
         std::to_string(static_cast<int>(replies.sixel)) + " cell " +
         std::to_string(replies.cell.width) + "x" + std::to_string(replies.cell.height) +
         " text area " + std::to_string(replies.text_area.width) + "x" +
         std::to_string(replies.text_area.height);
}

// A watcher that counts the sequences it takes, each of which is then no
// key.
struct CountingWatcher final : term::SequenceObserver {
  ReplyWatcher watcher;
  std::size_t taken = 0;
  bool take(const term::ControlSequence& sequence) override {
    const bool took = watcher.take(sequence);
    taken += static_cast<std::size_t>(took);
    return took;
  }
};

// The keys but the ignored ones, and how many those are.
std::vector<Key> without_ignored(const std::vector<Key>& keys) {
  std::vector<Key> kept;
  std::copy_if(keys.begin(), keys.end(), std::back_inserter(kept),
               [](const Key& key) { return key.code != KeyCode::ignored; });
  return kept;
}
std::size_t ignored_in(const std::vector<Key>& keys) {
  return static_cast<std::size_t>(std::count_if(
      keys.begin(), keys.end(), [](const Key& key) { return key.code == KeyCode::ignored; }));
}

void drain(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (const auto key = decoder.take()) keys.push_back(*key);
}

// The parts fed whole, the keys taken after each part; `observer`, where
// given, is told of the sequences.
std::vector<Key> decode(const std::vector<Part>& parts,
                        term::SequenceObserver* observer = nullptr) {
  KeyDecoder decoder;
  decoder.set_observer(observer);
  std::vector<Key> keys;
  for (const Part& part : parts) {
    for (const char c : part.bytes) decoder.feed(static_cast<unsigned char>(c));
    if (part.wait_after) decoder.timeout();
    drain(decoder, keys);
  }
  return keys;
}

// The bytes of all parts one at a time, keys taken after every byte; the
// checks of Esc and of what a wait leaves held on the way.
std::vector<Key> decode_byte_by_byte(const std::vector<Part>& parts) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const Part& part : parts) {
    for (const char c : part.bytes) {
      decoder.feed(static_cast<unsigned char>(c));
      const std::size_t before = keys.size();
      drain(decoder, keys);
      for (std::size_t i = before; i < keys.size(); ++i) {
        fuzz::check(keys[i].code != KeyCode::escape, "Esc only after its wait");
      }
    }
    if (part.wait_after) {
      decoder.timeout();
      fuzz::check(!decoder.waiting(), "nothing held after a wait");
      const std::size_t before = keys.size();
      drain(decoder, keys);
      fuzz::check(keys.size() - before <= 1, "at most one key from a wait");
    }
  }
  return keys;
}

// The parts with the bytes before the wait of part `at` split at `split`
// into two reads, keys taken in between.
std::vector<Key> decode_split(const std::vector<Part>& parts, std::size_t at, std::size_t split) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const std::string& bytes = parts[p].bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (p == at && i == split) drain(decoder, keys);
      decoder.feed(static_cast<unsigned char>(bytes[i]));
    }
    if (parts[p].wait_after) decoder.timeout();
    drain(decoder, keys);
  }
  return keys;
}

// The parts decoded with replies awaited against the same without a
// watcher: no key lost or invented, only each reply taken is no key (it
// was an ignored one).
void check_watched_keys(const std::vector<Part>& parts, const std::vector<Key>& unwatched,
                        CountingWatcher& watched) {
  const std::vector<Key> keys = decode(parts, &watched);
  fuzz::check(without_ignored(keys) == without_ignored(unwatched),
              "a watcher loses and invents no key",
              [&] { return names_of(keys) + " against " + names_of(unwatched); });
  fuzz::check(ignored_in(keys) <= ignored_in(unwatched) &&
                  ignored_in(unwatched) - ignored_in(keys) == watched.taken,
              "only a reply taken is no key", [&] {
                return std::to_string(watched.taken) + " taken, " + names_of(keys) + " against " +
                       names_of(unwatched);
              });
}

void check_stream(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t marker = data[0];
  std::vector<Part> parts(1);
  std::string bytes;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == marker) {
      parts.back().wait_after = true;
      parts.emplace_back();
    } else {
      parts.back().bytes += static_cast<char>(data[i]);
      bytes += static_cast<char>(data[i]);
    }
  }
  const std::vector<Key> keys = decode(parts);
  const auto differ = [&](const std::vector<Key>& other) {
    return [&] { return names_of(keys) + " against " + names_of(other); };
  };

  const std::vector<Key> by_byte = decode_byte_by_byte(parts);
  fuzz::check(by_byte == keys, "the same keys fed byte by byte", differ(by_byte));
  // Every split of the bytes between two waits, on inputs short enough to
  // try them all.
  if (bytes.size() <= 128) {
    for (std::size_t p = 0; p < parts.size(); ++p) {
      for (std::size_t split = 1; split < parts[p].bytes.size(); ++split) {
        const std::vector<Key> split_keys = decode_split(parts, p, split);
        fuzz::check(split_keys == keys, "the same keys whatever the split", differ(split_keys));
      }
    }
  }

  fuzz::check(keys.size() <= bytes.size(), "never more keys than bytes",
              [&] { return names_of(keys); });
  CountingWatcher awaiting;
  awaiting.watcher.await();
  check_watched_keys(parts, keys, awaiting);
  std::size_t next = 0;
  for (const Key& key : keys) {
    if (key.code != KeyCode::character) continue;
    fuzz::check(key.ch >= 0x20 && key.ch <= 0x7E, "a character is printable ASCII");
    while (next < bytes.size() && bytes[next] != key.ch &&
           keypad_character(bytes[next]) != key.ch) {
      ++next;
    }
    fuzz::check(next < bytes.size(), "every character key is a byte of the stream, in order",
                [&] { return names_of(keys); });
    ++next;
  }
}

// --- whole keys ---

// What a byte of the input picks: the bytes of one whole key, and whether
// a wait follows them (a lone Esc).
struct Token {
  std::string bytes;
  bool wait_after = false;
};

std::vector<Token> make_tokens() {
  std::vector<Token> tokens;
  for (char c = 0x20; c <= 0x7E; ++c) tokens.push_back({std::string(1, c)});
  for (const char c : std::string("\r\n\t\x7f\x08\x03\x14\x01\x1a\x1c", 10)) {
    tokens.push_back({std::string(1, c)});
  }
  tokens.push_back({std::string(1, '\0')});
  for (const char* utf8 : {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x80", "\xff"}) {
    tokens.push_back({utf8});
  }
  for (const char* sequence : {"\x1b[D",           "\x1b[C",
                               "\x1b[H",           "\x1b[F",
                               "\x1b[1~",          "\x1b[4~",
                               "\x1b[2~",          "\x1b[3~",
                               "\x1b[1;5D",        "\x1b[1;5C",
                               "\x1b[1;5F",        "\x1bOH",
                               "\x1bOF",           "\x1bOd",
                               "\x1bOc",           "\x1b[8^",
                               "\x1bOM",           "\x1b[A",
                               "\x1b[5~",          "\x1b[15~",
                               "\x1b[[A",          "\x1b[?1;2c",
                               "\x1b[>0;95;0c",    "\x1b[200~",
                               "\x1b[201~",        "\x1b[?62;4c",
                               "\x1b[6;16;8t",     "\x1b[1;2C",
                               "\x1b]0;title\x07", "\x1b]11;rgb:0000/0000/0000\x1b\\",
                               "\x1bP1$r0m\x1b\\", "\x1b_x\x1b\\",
                               "\x1bOp",           "\x1bOy",
                               "\x1bOn",           "\x1bOk",
                               "\x1bOl",           "\x1bO2M",
                               "\x1bO5m",          "\x1bOQ"}) {
    tokens.push_back({sequence});
  }
  // A sequence too long to keep.
  tokens.push_back({"\x1b[" + std::string(32, '1') + "C"});
  for (const char* alt : {"\x1b"
                          "a",
                          "\x1b"
                          "5",
                          "\x1b\r", "\x1b\x1b[D", "\x1b\xc3\xa9", "\x1b\x03"}) {
    tokens.push_back({alt});
  }
  // Held until the wait: Esc, and Alt with Esc.
  tokens.push_back({"\x1b", true});
  tokens.push_back({"\x1b\x1b", true});
  return tokens;
}
const std::vector<Token> tokens = make_tokens();

void check_whole_keys(const std::uint8_t* data, std::size_t size) {
  std::vector<Part> parts(1);
  std::vector<Key> expected;
  // The replies awaited from the start take what these, typed outside a
  // paste each on its own, take.
  ReplyWatcher typed_replies;
  typed_replies.await();
  bool pasting = false;
  std::string pasted;
  for (std::size_t i = 0; i < size; ++i) {
    const Token& token = tokens[data[i] % tokens.size()];
    if (pasting && token.bytes == paste_end) {
      pasting = false;
    } else if (pasting) {
      // Tokens that would end the paste with the text before them are left
      // out: the end is a token of its own.
      if ((pasted + token.bytes).find(paste_end) != std::string::npos) continue;
      pasted += token.bytes;
      const std::string alone_pasted =
          std::string(paste_start).append(token.bytes).append(paste_end);
      const std::vector<Key> alone = decode({{alone_pasted, true}});
      expected.insert(expected.end(), alone.begin(), alone.end());
    } else if (token.bytes == paste_start) {
      pasting = true;
      pasted.clear();
    } else {
      const std::vector<Key> alone = decode({{token.bytes, true}});
      expected.insert(expected.end(), alone.begin(), alone.end());
      decode({{token.bytes, true}}, &typed_replies);
    }
    parts.back().bytes += token.bytes;
    if (token.wait_after) {
      parts.back().wait_after = true;
      parts.emplace_back();
    }
  }
  // A paste still open is ended, so that what it holds back is told.
  if (pasting) parts.back().bytes += paste_end;
  const std::vector<Key> keys = decode(parts);
  fuzz::check(keys == expected, "the keys of a stream are the keys of its parts",
              [&] { return names_of(keys) + " against " + names_of(expected); });

  // Replies awaited over the whole stream: its keys all the same, but for
  // the replies taken, and the replies are those typed outside the pastes.
  CountingWatcher watched;
  watched.watcher.await();
  check_watched_keys(parts, keys, watched);
  fuzz::check(watched.watcher.replies() == typed_replies.replies() &&
                  watched.watcher.awaiting() == typed_replies.awaiting(),
              "the replies are those typed outside the pastes", [&] {
                return replies_of(watched.watcher.replies()) + " against " +
                       replies_of(typed_replies.replies());
              });
}

// --- pastes and replies ---

// The parts fed to a decoder that tells `watcher`, the keys taken after
// each part.
std::vector<Key> decode_watched(const std::vector<Part>& parts, ReplyWatcher& watcher) {
  KeyDecoder decoder;
  decoder.set_observer(&watcher);
  std::vector<Key> keys;
  for (const Part& part : parts) {
    for (const char c : part.bytes) decoder.feed(static_cast<unsigned char>(c));
    if (part.wait_after) decoder.timeout();
    drain(decoder, keys);
  }
  decoder.timeout();
  drain(decoder, keys);
  return keys;
}

// `text` pasted to a decoder that tells `watcher`, with the caller's wait
// after every byte from the start mark on.
std::vector<Key> decode_pasted(std::string_view text, ReplyWatcher& watcher) {
  KeyDecoder decoder;
  decoder.set_observer(&watcher);
  std::vector<Key> keys;
  for (const char c : paste_start) decoder.feed(static_cast<unsigned char>(c));
  for (const std::string_view bytes : {text, paste_end}) {
    for (const char c : bytes) {
      decoder.feed(static_cast<unsigned char>(c));
      decoder.timeout();
      drain(decoder, keys);
    }
  }
  fuzz::check(!decoder.pasting(), "the end mark ends the paste");
  return keys;
}

// The keys of sequences: none of them is pasted text.
bool is_sequence_key(KeyCode code) {
  switch (code) {
    case KeyCode::character:
    case KeyCode::enter:
    case KeyCode::line_feed:
    case KeyCode::backspace:
    case KeyCode::tab:
    case KeyCode::ctrl_c:
    case KeyCode::ctrl_t:
    case KeyCode::refused:
      return false;
    default:
      return true;
  }
}

void check_replies(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t marker = data[0];
  std::vector<Part> parts(1);
  std::string bytes;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == marker) {
      parts.back().wait_after = true;
      parts.emplace_back();
    } else {
      parts.back().bytes += static_cast<char>(data[i]);
      bytes += static_cast<char>(data[i]);
    }
  }

  ReplyWatcher not_awaiting;
  decode_watched(parts, not_awaiting);
  fuzz::check(not_awaiting.replies() == TerminalReplies{}, "nothing counts that is not awaited",
              [&] { return replies_of(not_awaiting.replies()); });

  // The bytes as a paste's text: all of them but the end marks they hold;
  // waits after every byte of the paste change nothing.
  std::string text = bytes;
  for (auto at = text.find(paste_end); at != std::string::npos; at = text.find(paste_end)) {
    text.erase(at, paste_end.size());
  }
  ReplyWatcher paste_watcher;
  paste_watcher.await();
  const std::vector<Key> pasted = decode_pasted(text, paste_watcher);
  fuzz::check(paste_watcher.replies() == TerminalReplies{} && paste_watcher.awaiting(),
              "nothing pasted counts as a reply",
              [&] { return replies_of(paste_watcher.replies()); });
  // The text typed, with each Esc a byte that begins nothing either.
  std::string typed = text;
  std::replace(typed.begin(), typed.end(), '\x1b', '\x01');
  ReplyWatcher unused;
  const std::vector<Key> as_typed = decode_watched({{typed, false}}, unused);
  fuzz::check(pasted == as_typed, "a paste is its text typed, Esc beginning nothing",
              [&] { return names_of(pasted) + " against " + names_of(as_typed); });
  std::string characters;
  for (const Key& key : pasted) {
    fuzz::check(!is_sequence_key(key.code), "no pasted byte is a key sequence",
                [&] { return names_of(pasted); });
    if (key.code == KeyCode::character) characters += key.ch;
  }
  std::string printable;
  for (const char c : text) {
    if (c >= 0x20 && c <= 0x7E) printable += c;
  }
  fuzz::check(characters == printable, "every printable pasted byte is its character, in order",
              [&] { return fuzz::shown(characters) + " against " + fuzz::shown(printable); });

  // Typed while awaited, the replies followed byte by byte; before the
  // stream, none or the reply to the device attributes.
  for (const bool answered : {false, true}) {
    KeyDecoder decoder;
    ReplyWatcher watcher;
    watcher.await();
    decoder.set_observer(&watcher);
    if (answered) {
      for (const char c : std::string_view("\x1b[?1;2c"))
        decoder.feed(static_cast<unsigned char>(c));
    }
    TerminalReplies before = watcher.replies();
    int cell_changes = 0;
    int area_changes = 0;
    for (const Part& part : parts) {
      for (const char c : part.bytes) {
        decoder.feed(static_cast<unsigned char>(c));
        const TerminalReplies& now = watcher.replies();
        if (before.attributes) {
          fuzz::check(now == before, "nothing typed after the attributes counts",
                      [&] { return replies_of(before) + " became " + replies_of(now); });
        }
        cell_changes += static_cast<int>(!(now.cell == before.cell));
        area_changes += static_cast<int>(!(now.text_area == before.text_area));
        before = now;
      }
      if (part.wait_after) decoder.timeout();
    }
    fuzz::check(cell_changes <= 1 && area_changes <= 1, "each kind of reply counts once");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_stream(data, size);
  check_whole_keys(data, size);
  check_replies(data, size);
  return 0;
}
