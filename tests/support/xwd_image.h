// SPDX-License-Identifier: MIT
// A screenshot as xwd writes it, read into RGB pixels: a true-colour
// ZPixmap dump of 24 or 32 bits per pixel, 8 bits per channel.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "window_picture.h"

namespace xwd_image {

using window_picture::Image;

// Throws rather than reading past the end, so a truncated header is caught at the first field it
// lacks. The bytes 00 00 01 02 give 258.
inline std::uint32_t big_endian(const std::vector<unsigned char>& data, std::size_t offset) {
  if (offset + 4 > data.size()) throw std::runtime_error("the xwd file ends early");
  return (std::uint32_t{data[offset]} << 24) | (std::uint32_t{data[offset + 1]} << 16) |
         (std::uint32_t{data[offset + 2]} << 8) | std::uint32_t{data[offset + 3]};
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. A zero mask gives 0;
// without that test the loop would not end.
inline int shift_of(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1U) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A file that cannot be opened leaves `data` empty, so the first header field throws.
inline Image read_xwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
  // The header is a run of 32-bit words, so field 12 starts at byte 48. They are read as
  // big-endian whatever `byte_order` says, which applies to the pixels alone.
  const auto field = [&](int index) {
    return big_endian(data, static_cast<std::size_t>(index) * 4);
  };
  const std::uint32_t header_size = field(0);
  const std::uint32_t version = field(1);
  const std::uint32_t format = field(2);
  const std::uint32_t byte_order = field(7);
  const std::uint32_t bits_per_pixel = field(11);
  const std::uint32_t bytes_per_line = field(12);
  const std::array<std::uint32_t, 3> masks{field(14), field(15), field(16)};
  const std::uint32_t colors = field(19);
  if (version != 7 || format != 2 || (bits_per_pixel != 24 && bits_per_pixel != 32)) {
    throw std::runtime_error(path + " is not a true-colour xwd image");
  }
  for (const std::uint32_t mask : masks) {
    // The shift binds tighter than the comparison. 0xFF0000 shifts down to 0xFF and passes; a
    // 6-bit mask such as 0x7E0 gives 0x3F and is refused, as is a zero mask.
    if (mask >> shift_of(mask) != 0xFF) throw std::runtime_error(path + ": not 8 bits a colour");
  }
  Image image;
  image.width = static_cast<int>(field(4));
  image.height = static_cast<int>(field(5));
  // The pixels follow the header and a colour table of 12 bytes an entry: a header of 107 bytes
  // and 256 entries put them at 3179.
  const std::size_t start = header_size + std::size_t{colors} * 12;
  const std::size_t bytes = bits_per_pixel / 8;
  if (start + std::size_t{bytes_per_line} * static_cast<std::size_t>(image.height) > data.size()) {
    throw std::runtime_error(path + ": the image data ends early");
  }
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Rows are stepped by `bytes_per_line`, not by width times pixel size, since a row may end
      // in padding.
      const std::size_t at = start + static_cast<std::size_t>(y) * bytes_per_line +
                             static_cast<std::size_t>(x) * bytes;
      std::uint32_t value = 0;
      for (std::size_t b = 0; b < bytes; ++b) {
        const std::uint32_t byte = data[at + b];
        // Order 0 puts the least significant byte first: 56 34 12 becomes 0x123456. Otherwise the
        // first byte is the highest, shifted by 16 in a 3-byte pixel and by 24 in a 4-byte one.
        value |= byte_order == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
      }
      const auto channel = [&](std::size_t k) {
        return static_cast<std::uint8_t>((value & masks[k]) >> shift_of(masks[k]));
      };
      image.pixels[static_cast<std::size_t>(y * image.width + x)] =
          term::Rgb{channel(0), channel(1), channel(2)};
    }
  }
  return image;
}

}  // namespace xwd_image
