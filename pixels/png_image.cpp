// SPDX-License-Identifier: MIT
#include "pixels/png_image.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "pixels/canvas_pixels.h"
#include "pixels/palette.h"

namespace term {

namespace {

// Saves the canvas as a 4-bit palette PNG through libpng's row-by-row interface. write_png gets
// one colour number per byte from canvas_pixels, builds a table of row pointers into that buffer
// and hands both it and the 16 colours to write_rows, which must give libpng header and palette
// before the rows. Errors in libpng come back as false and turn into exceptions only in write_png,
// whose vectors and file handle then unwind normally.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports its errors by a long jump back into this function, so it
// holds nothing that needs a destructor; returns false on any error.
bool write_rows(std::FILE* file, const std::array<png_color, 16>& palette, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A later libpng error lands here a second time with a nonzero value. Both pointers were set
  // before this call and stay unchanged after it, so they still hold for the cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ScreenModel::canvas_width, ScreenModel::canvas_height, 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  png_set_packing(png);  // rows hold one colour number per byte
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void write_png(const ScreenModel& model, const std::string& path) {
  std::vector<std::uint8_t> pixels = canvas_pixels(model);
  std::vector<png_bytep> rows(ScreenModel::canvas_height);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // The rows point into pixels and own nothing, so pixels must neither be resized nor go away
    // before write_rows returns.
    rows[y] = pixels.data() + y * ScreenModel::canvas_width;
  }
  std::array<png_color, 16> palette{};
  for (std::size_t c = 0; c < palette.size(); ++c) {
    const Rgb rgb = ega_rgb(static_cast<std::uint8_t>(c));
    palette[c] = png_color{rgb.r, rgb.g, rgb.b};
  }

  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  if (!write_rows(file.get(), palette, rows.data())) {
    throw std::runtime_error("cannot write the PNG image " + path);
  }
  // Buffered bytes may fail only when they reach the disk, and FileCloser drops the result of
  // fclose, so the flush reports it here.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace term
