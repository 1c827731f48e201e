// SPDX-License-Identifier: MIT
// The replies of a terminal to the queries the terminal presentation sends
// at start-up (terminal/sixel_terminal.cpp): whether it shows sixel images,
// and how big its cells and its text area are in pixels. Pure, as the key
// decoder is: the decoder offers the sequences it finds that are no keys,
// and the watcher takes those that are awaited replies.
//
// A reply counts only while it is awaited, from the queries on until the
// reply to the device attributes (which every terminal answers, and
// answers last: the replies come in the order of the queries), each kind
// once, and only in the form its query asks for:
//   CSI ? class ; ... c          primary device attributes, 4 = sixel
//   CSI 6 ; height ; width t     the cell size
//   CSI 4 ; height ; width t     the text area's size
// with every parameter a number. A pasted sequence is never offered (the
// decoder reads a paste as text), and one typed after the wait is a key
// like any other: no key typed or pasted changes what the terminal is taken
// to be.
#pragma once

#include "core/key_decoder.h"

namespace term {

// A character cell of the terminal in its pixels.
struct CellSize {
  // Larger than any font a terminal is read in: a reply beyond it (a
  // terminal's error) is no size, so that an image never grows without bound.
  static constexpr int largest = 256;
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0 && width <= largest && height <= largest; }
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

struct TerminalReplies {
  bool attributes = false;  // the answer to CSI c came
  bool sixel = false;       // ... and its parameters after the class hold 4
  CellSize cell;
  CellSize text_area;
  friend bool operator==(const TerminalReplies&, const TerminalReplies&) = default;
};

class ReplyWatcher final : public SequenceObserver {
 public:
  // The queries are sent: their replies are awaited from now on.
  void await() { awaiting_ = true; }
  // The wait is over without the reply to the device attributes.
  void stop_awaiting() { awaiting_ = false; }
  bool awaiting() const { return awaiting_; }
  // True when `sequence` is a reply awaited now, which then counts.
  bool take(const ControlSequence& sequence) override;
  const TerminalReplies& replies() const { return replies_; }

 private:
  bool awaiting_ = false;
  bool cell_came_ = false;
  bool text_area_came_ = false;
  TerminalReplies replies_;
};

}  // namespace term
