// SPDX-License-Identifier: MIT
// Pictures of the screen for people: the canvas as the window shows it, at
// the aspect of the 4:3 display it was drawn for, and the programs' icons
// made from it. Both are RGBA images, for PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/screen_model.h"

namespace term {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row by row from the top left, 4 bytes a pixel
  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

// The canvas `width` pixels wide and 3/4 of that tall, each picture pixel
// the canvas pixel under its centre (nearest neighbour, as the window
// scales), in the EGA colours; opaque. The editor's cursor mark is not
// shown.
RgbaImage window_picture(const ScreenModel& model, int width);

// A `size` x `size` icon: the 4:3 picture scaled down by averaging, centred,
// with transparent bands above and below.
RgbaImage icon_picture(const ScreenModel& model, int size);

// PNG files of RGBA images; both throw std::runtime_error on failure.
void write_png(const RgbaImage& image, const std::string& path);
RgbaImage read_png(const std::string& path);

}  // namespace term
