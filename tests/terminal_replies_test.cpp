// SPDX-License-Identifier: MIT
// The replies of a terminal to the start-up queries, found among the keys
// by the key decoder and the reply watcher together, as the terminal sends
// them.
#include "core/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_print.h"
#include "support/test_names.h"

namespace term {
namespace {

using test_names::PrintTo;

struct ReplyCase {
  const char* name;
  std::string bytes;
  TerminalReplies replies;
  // The keys the bytes hold besides the replies.
  std::vector<Key> keys;
};

class Replies : public testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, CountOnlyAsAwaitedOnceInTheirForm) {
  const ReplyCase& c = GetParam();
  KeyDecoder decoder;
  ReplyWatcher watcher;
  watcher.await();
  decoder.set_observer(&watcher);
  for (const char byte : c.bytes) decoder.feed(static_cast<unsigned char>(byte));
  decoder.timeout();
  std::vector<Key> keys;
  while (const auto key = decoder.take()) keys.push_back(*key);
  EXPECT_EQ(watcher.replies(), c.replies);
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(watcher.awaiting(), !c.replies.attributes);
}

const Key ignored = Key::of(KeyCode::ignored);

INSTANTIATE_TEST_SUITE_P(
    Cases, Replies,
    testing::Values(
        ReplyCase{"Vt340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", {true, true, {}, {}}, {}},
        ReplyCase{"NoSixel", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {true, false, {}, {}}, {}},
        // The class 4 is no sixel: only a parameter after it counts.
        ReplyCase{"ClassAlone", "\x1b[?4c", {true, false, {}, {}}, {}},
        ReplyCase{"CellAndTextArea",
                  "\x1b[6;19;9t\x1b[4;475;720t\x1b[?62;4c",
                  {true, true, CellSize{9, 19}, CellSize{720, 475}},
                  {}},
        ReplyCase{"KeysAroundTheReplies",
                  "12\r\x1b[6;16;8t\x1b[D\x1b[?62;4cx",
                  {true, true, CellSize{8, 16}, {}},
                  {Key::character('1'), Key::character('2'), Key::of(KeyCode::enter),
                   Key::of(KeyCode::left), Key::character('x')}},
        // After the device attributes nothing is awaited: what looks like a
        // reply is a key.
        ReplyCase{"LikeRepliesAfterTheAttributes",
                  "\x1b[?62c\x1b[?62;4c\x1b[6;256;256t",
                  {true, false, {}, {}},
                  {ignored, ignored}},
        ReplyCase{"EachKindOnce",
                  "\x1b[6;16;8t\x1b[6;99;99t\x1b[4;1;1t\x1b[4;2;2t",
                  {false, false, CellSize{8, 16}, CellSize{1, 1}},
                  {ignored, ignored}},
        // A paste is text, whatever it holds.
        ReplyCase{"Pasted",
                  "\x1b[200~\x1b[6;16;8t\x1b[201~",
                  {},
                  {Key::of(KeyCode::refused), Key::character('['), Key::character('6'),
                   Key::character(';'), Key::character('1'), Key::character('6'),
                   Key::character(';'), Key::character('8'), Key::character('t')}},
        // Sequences that only look alike are keys or other reports.
        ReplyCase{"OtherReports",
                  "\x1b[8;25;80t\x1b[3~\x1b[>0;95;0c\x1b[62;4c\x1b[?;4c\x1b[6;;8t\x1b[6;16;8;1t",
                  {},
                  {ignored, Key::of(KeyCode::del), ignored, ignored, ignored, ignored, ignored}},
        ReplyCase{"BrokenOffByAControlByte",
                  "\x1b[?62;\r4c",
                  {},
                  {Key::of(KeyCode::enter), Key::character('4'), Key::character('c')}},
        ReplyCase{"Nothing", "", {}, {}},
        // Longer than any reply: read no further, and no reply.
        ReplyCase{
            "EndlessParameters", "\x1b[?63;" + std::string(100'000, '4') + ";4c", {}, {ignored}}),
    test_names::by_name);

// Nothing is taken before the queries are sent.
TEST(Replies, AreNotTakenUnlessAwaited) {
  KeyDecoder decoder;
  ReplyWatcher watcher;
  decoder.set_observer(&watcher);
  for (const char byte : std::string("\x1b[6;16;8t\x1b[?62;4c")) {
    decoder.feed(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(watcher.replies(), TerminalReplies{});
  EXPECT_EQ(decoder.take(), ignored);
  EXPECT_EQ(decoder.take(), ignored);
}

}  // namespace
}  // namespace term
