// SPDX-License-Identifier: MIT
// The scripted presentation's side of the page tests: a program run on the
// scripted presentation with a list of keys, and what it shows at each key
// wait, in the form the page shows it.
//
//   page_reference PROGRAM KEYS OUT [WAIT...]
//
// PROGRAM is obilniny or plowcost. KEYS has one key a line: a key code as
// key_code_name spells it ("ctrl_left"), or "character " and the character.
// OUT gets, for every key wait in order, a line "wait ROW COL BEEPS MARK"
// (the text cursor counted from 0, the beeps so far, the editor's cursor
// mark) and the 25 rows of page_screen_text; when the run ends before the
// keys run out, a line "end STATUS" and the last screen the same way; then
// a line "transcript N" and N lines: every row that scrolled off the top,
// then the rows of the last screen. For each WAIT given as a number
// (counted from 0), OUT.WAIT gets the canvas pixels at that wait, one
// colour number a byte; for one given as NUMBER@WIDTHxHEIGHT, or
// NUMBER@WIDTHxHEIGHT@high, OUT.WAIT gets the window's picture of that size
// (picture_scale.h) in the standard or the high-contrast palette, three
// bytes a pixel.
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pixels/canvas_pixels.h"
#include "pixels/picture_scale.h"
#include "scripted/scripted.h"
#include "support/key_names.h"
#include "support/programs.h"
#include "web/web_page.h"

namespace {

using term::Key;

std::vector<Key> read_keys(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the keys in " + path);
  std::vector<Key> keys;
  for (std::string line; std::getline(in, line);) keys.push_back(key_names::key_named(line));
  return keys;
}

// The page's printer never fails; what reaches it is compared on the page's
// side, with the printer fixture.
class AcceptingPrinter final : public term::PrinterDevice {
 public:
  term::DeviceStatus open() override { return term::DeviceStatus::ok; }
  term::DeviceStatus write(unsigned char) override { return term::DeviceStatus::ok; }
};

// What is written of the canvas at a wait: its colour numbers, or the
// window's picture of a size in a palette.
struct PixelsAt {
  std::string name;
  int width = 0;  // 0: the colour numbers
  int height = 0;
  term::Contrast contrast = term::Contrast::normal;
};

PixelsAt pixels_at(const std::string& arg) {
  PixelsAt at{arg};
  const auto size = arg.find('@');
  if (size == std::string::npos) return at;
  const auto by = arg.find('x', size);
  if (by == std::string::npos) throw std::runtime_error("no picture size in " + arg);
  at.width = std::stoi(arg.substr(size + 1, by - size - 1));
  at.height = std::stoi(arg.substr(by + 1));
  if (arg.ends_with("@high")) at.contrast = term::Contrast::high;
  return at;
}

// The scripted presentation, with what it shows written down at each key
// wait, and the rows that scroll off.
class Recorder final : public term::Presentation, public term::ScrollObserver {
 public:
  Recorder(const std::vector<Key>& keys, std::ostream& out, std::string out_path,
           std::multimap<int, PixelsAt> pixel_waits)
      : scripted_(keys),
        out_(out),
        out_path_(std::move(out_path)),
        pixel_waits_(std::move(pixel_waits)) {}

  void present(const term::ScreenModel& model) override { scripted_.present(model); }
  Key read_key() override {
    const term::ScreenModel& model = scripted_.shown();
    write_screen("wait " + std::to_string(model.cursor_row() - 1) + " " +
                 std::to_string(model.cursor_col() - 1) + " " + std::to_string(scripted_.beeps()) +
                 " " + mark(model));
    const auto [first, last] = pixel_waits_.equal_range(waits_);
    for (auto at = first; at != last; ++at) write_pixels(at->second);
    ++waits_;
    return scripted_.read_key();
  }
  void beep() override { scripted_.beep(); }
  void settle_and_discard_keys() override { scripted_.settle_and_discard_keys(); }
  void restore() override { scripted_.restore(); }

  void write_end(int status) { write_screen("end " + std::to_string(status)); }

  void row_scrolled_off(const std::string& row) override { scrolled_off_.push_back(row); }
  void write_transcript() {
    out_ << "transcript " << scrolled_off_.size() + term::ScreenModel::rows << '\n';
    for (const std::string& row : scrolled_off_) out_ << row << '\n';
    out_ << term::page_screen_text(scripted_.shown()) << '\n';
  }

 private:
  // "-" for no cursor mark; else its row and column (from 1), its shape and
  // its colour.
  static std::string mark(const term::ScreenModel& model) {
    const term::CursorMark& m = model.cursor_mark();
    if (!m.visible) return "-";
    return std::to_string(m.row) + "," + std::to_string(m.col) + "," +
           (m.insert ? "insert" : "overwrite") + "," + std::to_string(model.color());
  }

  void write_screen(const std::string& head) {
    out_ << head << '\n' << term::page_screen_text(scripted_.shown()) << '\n';
  }

  void write_pixels(const PixelsAt& at) {
    std::vector<std::uint8_t> pixels = term::canvas_pixels(scripted_.shown());
    if (at.width > 0) {
      const term::PictureScale scale(at.width, at.height, at.contrast);
      std::vector<std::uint8_t> rgb;
      for (const term::Rgb pixel : term::scaled_picture(scripted_.shown(), scale)) {
        rgb.insert(rgb.end(), {pixel.r, pixel.g, pixel.b});
      }
      pixels.swap(rgb);
    }
    const std::string path = out_path_ + "." + at.name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(pixels.data()),
               static_cast<std::streamsize>(pixels.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
  }

  term::ScriptedPresentation scripted_;
  std::ostream& out_;
  std::string out_path_;
  std::multimap<int, PixelsAt> pixel_waits_;
  std::vector<std::string> scrolled_off_;
  int waits_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: page_reference PROGRAM KEYS OUT [WAIT...]\n";
    return 2;
  }
  try {
    const std::function<void()>* const program = test_programs::named(argv[1]);
    if (program == nullptr) throw std::runtime_error(std::string("no program ") + argv[1]);
    std::multimap<int, PixelsAt> pixel_waits;
    for (int i = 4; i < argc; ++i) pixel_waits.emplace(std::stoi(argv[i]), pixels_at(argv[i]));
    std::ofstream out(argv[3]);
    Recorder recorder(read_keys(argv[2]), out, argv[3], pixel_waits);
    try {
      term::RunSettings settings;
      settings.printer_device = [] { return std::make_unique<AcceptingPrinter>(); };
      settings.scroll_observer = &recorder;
      const int status = term::run(recorder, *program, settings);
      recorder.write_end(status);
    } catch (const term::ScriptExhausted&) {
      // The program waits for a key beyond the script, as the page's does.
    }
    recorder.write_transcript();
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "page_reference: " << error.what() << "\n";
    return 2;
  }
}
