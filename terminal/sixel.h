// SPDX-License-Identifier: MIT
// True pixels in a terminal that shows sixel images: the canvas scaled so
// that each of its 8 x 14 cells covers one character cell of the terminal,
// encoded as sixel images, and the replies of a terminal to the start-up
// queries that tell whether it shows them and how big its cells are.
#pragma once

#include <cstdint>
#include <string>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"

namespace term {

// A character cell of the terminal in its pixels.
struct CellSize {
  // Larger than any font a terminal is read in: a reply beyond it (a
  // terminal's error, or keys typed that look like a reply) is no size, so
  // that an image never grows without bound.
  static constexpr int largest = 256;
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0 && width <= largest && height <= largest; }
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

// The canvas pixel shown at pixel x, y of the terminal's 80 x 25 cells when
// each cell is `cell`: the nearest canvas pixel, and where the image is
// smaller than the canvas and that one is black, the first pixel of another
// colour in the canvas pixels the image pixel stands for, so that no line
// of one pixel drops out.
std::uint8_t scaled_pixel(const std::uint8_t* canvas, int x, int y, CellSize cell);

// The cells `area` of the canvas (640 x 350, one colour number a pixel), each
// cell `cell` pixels, as one sixel image whose top left corner is that of the
// screen: DCS P q, the raster attributes (aspect 1:1, the size: to the
// area's bottom right corner), the palette colours the area uses, the bands
// of six pixel rows, ST. Every pixel of the area is painted, in colour 0
// where it is black; the image's pixels outside it are left as the terminal
// shows them. The colours are those of `palette`.
std::string sixel_image(const std::uint8_t* canvas, const CellArea& area, CellSize cell,
                        const Palette& palette = ega_palette);

// What a terminal answered to the start-up queries: primary device
// attributes (CSI ? ... c), the cell size (CSI 6 ; height ; width t) and
// the text area's size (CSI 4 ; height ; width t), all in pixels.
struct TerminalReplies {
  bool attributes = false;  // the answer to CSI c came
  bool sixel = false;       // ... and its parameters after the class hold 4
  CellSize cell;
  CellSize text_area;
};

// Watches the bytes that come from the terminal for the replies, which
// come whenever the terminal sends them, among the keys: the key decoder
// gets the same bytes and makes each reply one ignored key, as the complete
// sequence it is.
class ReplyWatcher {
 public:
  // True when `byte` ended a reply.
  bool feed(unsigned char byte);
  const TerminalReplies& replies() const { return replies_; }

 private:
  bool finish(unsigned char final_byte);

  enum class State { ground, escape, csi };
  State state_ = State::ground;
  bool private_marker_ = false;
  bool other_ = false;  // a byte no reply has: not a reply
  std::string params_;
  TerminalReplies replies_;
};

}  // namespace term
