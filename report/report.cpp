// SPDX-License-Identifier: MIT
#include "report/report.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "documents/report_text.h"
#include "loading/loaded_library.h"

namespace report {

namespace {

// The functions of cairo that the report uses, by their own declarations.
struct Cairo {
  decltype(&::cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream;
  decltype(&::cairo_pdf_surface_set_metadata) pdf_surface_set_metadata;
  decltype(&::cairo_surface_finish) surface_finish;
  decltype(&::cairo_surface_destroy) surface_destroy;
  decltype(&::cairo_surface_status) surface_status;
  decltype(&::cairo_status_to_string) status_to_string;
  decltype(&::cairo_create) create;
  decltype(&::cairo_destroy) destroy;
  decltype(&::cairo_status) status;
  decltype(&::cairo_save) save;
  decltype(&::cairo_restore) restore;
  decltype(&::cairo_show_page) show_page;
  decltype(&::cairo_set_source_rgb) set_source_rgb;
  decltype(&::cairo_set_line_width) set_line_width;
  decltype(&::cairo_new_path) new_path;
  decltype(&::cairo_move_to) move_to;
  decltype(&::cairo_line_to) line_to;
  decltype(&::cairo_arc) arc;
  decltype(&::cairo_rectangle) rectangle;
  decltype(&::cairo_stroke) stroke;
  decltype(&::cairo_fill) fill;
  decltype(&::cairo_clip) clip;
  decltype(&::cairo_select_font_face) select_font_face;
  decltype(&::cairo_set_font_size) set_font_size;
  decltype(&::cairo_show_text) show_text;
  decltype(&::cairo_text_extents) text_extents;
};

// The name with its version suffix is the one the runtime package installs; library_missing puts
// the same name in its message.
constexpr const char* library_file = "libcairo.so.2";

// The chain stops at the first name that take refuses, so true means the whole table was filled. A
// function added to the struct needs its line here too, or it would be called through a pointer
// that was not looked up.
bool take_all(void* h, Cairo& c) {
  using term::loaded::take;
  return take(h, "cairo_pdf_surface_create_for_stream", c.pdf_surface_create_for_stream) &&
         take(h, "cairo_pdf_surface_set_metadata", c.pdf_surface_set_metadata) &&
         take(h, "cairo_surface_finish", c.surface_finish) &&
         take(h, "cairo_surface_destroy", c.surface_destroy) &&
         take(h, "cairo_surface_status", c.surface_status) &&
         take(h, "cairo_status_to_string", c.status_to_string) &&
         take(h, "cairo_create", c.create) && take(h, "cairo_destroy", c.destroy) &&
         take(h, "cairo_status", c.status) && take(h, "cairo_save", c.save) &&
         take(h, "cairo_restore", c.restore) && take(h, "cairo_show_page", c.show_page) &&
         take(h, "cairo_set_source_rgb", c.set_source_rgb) &&
         take(h, "cairo_set_line_width", c.set_line_width) &&
         take(h, "cairo_new_path", c.new_path) && take(h, "cairo_move_to", c.move_to) &&
         take(h, "cairo_line_to", c.line_to) && take(h, "cairo_arc", c.arc) &&
         take(h, "cairo_rectangle", c.rectangle) && take(h, "cairo_stroke", c.stroke) &&
         take(h, "cairo_fill", c.fill) && take(h, "cairo_clip", c.clip) &&
         take(h, "cairo_select_font_face", c.select_font_face) &&
         take(h, "cairo_set_font_size", c.set_font_size) &&
         take(h, "cairo_show_text", c.show_text) && take(h, "cairo_text_extents", c.text_extents);
}

// Null means the library could not be used; both callers test for it before they touch a function
// of the table.
const Cairo* cairo() {
  return term::loaded::load_once<Cairo>(library_file, take_all);
}

// A4 in points, and the margins.
constexpr double page_width = 595.2756;
constexpr double page_height = 841.8898;
constexpr double margin = 42.5;
constexpr double text_width = page_width - 2 * margin;
// The baseline of the foot line, about 813.4 points down: inside the lower margin, and 24 points
// below the limit write_report sets for blocks.
constexpr double foot = page_height - margin + 14;

// mono_advance in report.h repeats this 9.0, so the two change together. At about 5.42 points a
// character, 80 columns take some 433.5 points and fit the 510.28 of text_width.
constexpr double mono_size = 9.0;
constexpr double line_height = 11.5;
constexpr double heading_size = 11.0;
constexpr double heading_height = 22.0;
constexpr double title_size = 15.0;

// The graph: the canvas over the text width at the 4:3 shape of the
// display it was drawn for, and the legend's lines below it.
constexpr double canvas_width = 640;
constexpr double canvas_height = 350;
constexpr double graph_width = text_width;
// 510.28 * 3 / 4 gives about 382.7 points, roughly half of the height a page has for blocks.
constexpr double graph_height = graph_width * 3.0 / 4.0;

using Rgb = documents::PaperColour;
using documents::digits_of;
using documents::paper_colour;

// A piece of a page: its height, and how it is drawn with its top at y.
struct Block {
  double height;
  // Kept as a function because the pages are divided up before anything is drawn: y is known only
  // then, and the foot needs the number of pages.
  std::function<void(double y)> draw;
  // Makes the page division count the height of the following block as well, so that the two are
  // not parted.
  bool keep_with_next = false;
};

// Draws on a context it does not own. The blocks it hands out hold its address, so it must stay in
// place until the last of them is drawn.
class Report {
 public:
  Report(const Cairo& c, cairo_t* cr) : c_(c), cr_(cr) {}

  // Here y is the baseline, not the top. The colour and font stay set in the context afterwards,
  // so code that strokes or fills next sets its own colour.
  void text(double x, double y, const std::string& s, const char* face, double size, bool bold,
            Rgb colour = {0, 0, 0}) {
    c_.set_source_rgb(cr_, colour.r, colour.g, colour.b);
    c_.select_font_face(cr_, face, CAIRO_FONT_SLANT_NORMAL,
                        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    c_.set_font_size(cr_, size);
    c_.move_to(cr_, x, y);
    c_.show_text(cr_, s.c_str());
  }
  void mono(double x, double baseline, const std::string& s) {
    text(x, baseline, s, "DejaVu Sans Mono", mono_size, false);
  }
  // Measures in normal weight, so it does not fit bold text. It too leaves its font selected,
  // which does no harm because text() selects its own each time.
  double width_of(const std::string& s, const char* face, double size) {
    c_.select_font_face(cr_, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    c_.set_font_size(cr_, size);
    cairo_text_extents_t e{};
    c_.text_extents(cr_, s.c_str(), &e);
    // The advance is how far the pen moves, blanks included, which is what placing a text by its
    // right end or its middle needs.
    return e.x_advance;
  }

  // A line of the screen's text (one row or several, as laid out).
  Block mono_lines(const std::vector<std::string>& rows) {
    // All rows of a line form one block, so a line of three rows takes 34.5 points and moves to
    // the next page whole.
    const double height = line_height * static_cast<double>(rows.size());
    // The rows are copied into the function, since callers pass temporaries that are gone by the
    // time the page is drawn.
    return {height, [this, rows](double y) {
              for (std::size_t i = 0; i < rows.size(); ++i) {
                // The baseline lies 9 points below the top of the row, which leaves 2.5 of the
                // 11.5 for the parts of letters below it.
                mono(margin, y + line_height * static_cast<double>(i) + 9, rows[i]);
              }
            }};
  }

  // The last value of the block sets keep_with_next, which is how a heading avoids standing alone
  // at the end of a page.
  Block heading(const std::string& s) {
    return {heading_height,
            [this, s](double y) { text(margin, y + 16, s, "DejaVu Sans", heading_size, true); },
            true};
  }

  // Uses the colour and line width the caller has set. The stroke also clears the path, so nothing
  // is carried into the next shape.
  void line(double x1, double y1, double x2, double y2) {
    c_.move_to(cr_, x1, y1);
    c_.line_to(cr_, x2, y2);
    c_.stroke(cr_);
  }

  // Holds the graph by reference, not by copy: the record must outlive the block, as it does while
  // write_report draws before it returns.
  Block graph(const results::Graph& g) {
    return {graph_height, [this, &g](double top) { draw_graph(g, top); }};
  }

  void draw_graph(const results::Graph& g, double top) {
    // The scales differ, about 0.797 across and 1.093 down, because 640 by 350 units are stretched
    // to a 4:3 area. Only positions go through them; line widths, dot sizes and label offsets are
    // in points.
    const double sx = graph_width / canvas_width;
    const double sy = graph_height / canvas_height;
    // px(0) is the left margin, 42.5, and px(320) is about 297.6, the middle of the page. Canvas y
    // grows downwards as the page's does, so py needs no flip.
    const auto px = [&](double x) { return margin + x * sx; };
    const auto py = [&](double y) { return top + y * sy; };
    // Paired with the restore at the end: without it the clips below would stay in force and cut
    // off the legend and whatever follows on the page.
    c_.save(cr_);
    c_.rectangle(cr_, margin, top, graph_width, graph_height);
    c_.clip(cr_);
    // The frame, from the axes' extents on the canvas.
    const double left = g.x.canvas_from;
    const double right = g.x.canvas_to;
    // An axis may run upwards, from a larger canvas y to a smaller one. With 300 to 20 the upper
    // edge is 20 and the lower 300, whichever end comes first.
    const double upper = std::min(g.y.canvas_from, g.y.canvas_to);
    const double lower = std::max(g.y.canvas_from, g.y.canvas_to);
    c_.set_line_width(cr_, 0.8);
    c_.set_source_rgb(cr_, 0, 0, 0);
    // Width and height are differences, so they are scaled only; px and py would add the margin
    // and the top a second time.
    c_.rectangle(cr_, px(left), py(upper), (right - left) * sx, (lower - upper) * sy);
    c_.stroke(cr_);
    // The ticks with their labels.
    for (const results::Tick& t : g.x.ticks) {
      c_.set_source_rgb(cr_, 0, 0, 0);
      // The tick points outwards, 4 points below the frame, whatever the scale of the canvas.
      line(px(t.canvas), py(lower), px(t.canvas), py(lower) + 4);
      const std::string label = digits_of(t.shown);
      // Half the measured width to the left centres the label under its tick; its baseline, 13
      // points below the frame, clears the tick.
      text(px(t.canvas) - width_of(label, "DejaVu Sans", 8) / 2, py(lower) + 13, label,
           "DejaVu Sans", 8, false);
    }
    for (const results::Tick& t : g.y.ticks) {
      c_.set_source_rgb(cr_, 0, 0, 0);
      line(px(left) - 4, py(t.canvas), px(left), py(t.canvas));
      const std::string label = digits_of(t.shown);
      // The label ends 6 points left of the frame, 2 beyond the end of the tick, and sits 3 points
      // lower so that the digits stand about level with it.
      text(px(left) - 6 - width_of(label, "DejaVu Sans", 8), py(t.canvas) + 3, label, "DejaVu Sans",
           8, false);
    }
    const std::string x_title = documents::axis_title(g.x);
    // Right-aligned with the frame, 14 points below the tick labels so that the two do not
    // overlap.
    text(px(right) - width_of(x_title, "DejaVu Sans", 9), py(lower) + 27, x_title, "DejaVu Sans", 9,
         false);
    text(margin, py(upper) - 0.5, documents::axis_title(g.y), "DejaVu Sans", 9, false);
    // The curves inside the canvas, as the screen clips them.
    c_.rectangle(cr_, px(0), py(0), canvas_width * sx, canvas_height * sy);
    c_.clip(cr_);
    for (const results::Curve& curve : g.curves) {
      const Rgb colour = paper_colour(curve.color);
      c_.set_source_rgb(cr_, colour.r, colour.g, colour.b);
      if (curve.joined) {
        c_.set_line_width(cr_, 1.2);
        // Takes the lines as they were recorded instead of joining the points, so a gap the
        // program left stays a gap.
        for (const results::Segment& s : curve.segments) {
          line(px(s.from.x), py(s.from.y), px(s.to.x), py(s.to.y));
        }
      } else {
        for (const results::Point& p : curve.points) {
          // An arc is joined by a line to the current point if there is one, and showing a text
          // leaves one behind; a new path keeps the dot free of such a line.
          c_.new_path(cr_);
          // The radius is in points and the context itself is not scaled, so the dot is round
          // although the two canvas scales differ.
          c_.arc(cr_, px(p.at.x), py(p.at.y), 0.9, 0, 6.2831853);
          c_.fill(cr_);
        }
      }
    }
    if (g.crossing) {
      const Rgb red = paper_colour(4);
      c_.set_source_rgb(cr_, red.r, red.g, red.b);
      c_.set_line_width(cr_, 0.8);
      for (const results::Segment& s : g.crossing->marks) {
        line(px(s.from.x), py(s.from.y), px(s.to.x), py(s.to.y));
      }
      c_.new_path(cr_);
      c_.arc(cr_, px(g.crossing->at.x), py(g.crossing->at.y), 2.5, 0, 6.2831853);
      c_.fill(cr_);
    }
    // Drops both clips together with the colour and line width set since the save.
    c_.restore(cr_);
  }

  // The legend: a swatch and the name of each curve, and the crossing.
  std::vector<Block> legend(const results::Graph& g) {
    std::vector<Block> blocks;
    const auto entry = [&](Rgb colour, const std::string& label) {
      // Colour and label are copied, because the reference to the label ends with this call while
      // the block is drawn later.
      blocks.push_back({13.0, [this, colour, label](double y) {
                          c_.set_source_rgb(cr_, colour.r, colour.g, colour.b);
                          c_.rectangle(cr_, margin, y + 3, 14, 6);
                          c_.fill(cr_);
                          text(margin + 20, y + 10, label, "DejaVu Sans", 9, false);
                        }});
    };
    for (const documents::LegendEntry& e : documents::legend_entries(g)) entry(e.colour, e.label);
    return blocks;
  }

 private:
  const Cairo& c_;
  // Borrowed: write_report creates the context and destroys it after the last page.
  cairo_t* cr_;
};

// The file the surface writes, and the first error of a write to it.
struct Output {
  std::FILE* file = nullptr;
  // Holds errno of the first failure, 0 until then; later failures do not replace it, so the
  // message names the original cause.
  int error = 0;
};

// Cairo calls this with pieces of the PDF as it produces them, some of them only when the surface
// is finished.
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Output*>(closure);
  // After a failure nothing more is written. With an item size of 1 fwrite returns the bytes
  // written, so any smaller count is a failure.
  if (out->error == 0 && std::fwrite(data, 1, length, out->file) != length) out->error = errno;
  return out->error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// Asking goes through cairo(), so the check itself may load the library.
std::string library_missing() {
  return cairo() != nullptr ? std::string()
                            : std::string("the PDF library ") + library_file +
                                  " cannot be loaded (Debian's libcairo2 has it)";
}

std::string write_report(const results::Record& record, const std::string& path) {
  const Cairo* c = cairo();
  // Tested before the file is opened, so a missing library does not cost the user an existing
  // report at that path.
  if (c == nullptr) return library_missing();
  Output out{std::fopen(path.c_str(), "wb"), 0};
  if (out.file == nullptr) return std::strerror(errno);
  // The surface keeps the address of out and writes through it, so out and its file must stay
  // valid until the surface is finished.
  cairo_surface_t* surface =
      c->pdf_surface_create_for_stream(write_out, &out, page_width, page_height);
  const std::string title = documents::report_title(record, record.title);
  c->pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  // Serves twice: as the PDF's creator entry and as the text at the left of every page's foot.
  const std::string creator = record.program + " " + record.version;
  c->pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  cairo_t* cr = c->create(surface);
  Report r(*c, cr);

  std::vector<Block> blocks;
  // Captures by reference, which holds because r and title live to the end of this function and
  // the drawing is done within it.
  blocks.push_back(
      {28.0, [&](double y) { r.text(margin, y + 16, title, "DejaVu Sans", title_size, true); }});
  blocks.push_back(r.mono_lines({"Datum:   " + record.date}));
  blocks.push_back(r.mono_lines({"Program: " + record.program + " " + record.version}));
  blocks.push_back(r.heading("Vstupy"));
  for (const results::Answer& a : record.answers)
    blocks.push_back(r.mono_lines(documents::answer_rows(a)));
  for (const results::Item& item : record.items) {
    if (const auto* t = std::get_if<results::Table>(&item)) {
      blocks.push_back(r.heading(documents::item_heading(*t)));
      // The four parts in the order they were printed. The loop does not ask whether the table is
      // complete, so an interrupted one shows the lines it has.
      for (const auto* part : {&t->caption, &t->heading, &t->rows, &t->notes}) {
        for (const results::Line& line : *part)
          blocks.push_back(r.mono_lines(results::laid_out(line)));
      }
    }
    if (const auto* g = std::get_if<results::Graph>(&item)) {
      blocks.push_back(r.heading(documents::item_heading(*g)));
      blocks.push_back(r.graph(*g));
      // An empty block that serves as a gap between the graph and its legend.
      blocks.push_back({8.0, [](double) {}});
      for (Block& b : r.legend(*g)) blocks.push_back(std::move(b));
      for (const results::Line& line : g->legend)
        blocks.push_back(r.mono_lines(results::laid_out(line)));
    }
  }

  // The pages: a block that does not fit goes to the next one, a heading
  // with the block after it.
  std::vector<std::vector<std::pair<double, const Block*>>> pages(1);
  double y = margin;
  // About 789.4 points. Blocks start at 42.5, so a page holds some 746.9 points of them.
  const double bottom = page_height - margin - 10;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    double need = blocks[i].height;
    // Looks one block ahead. At y = 760 a heading alone would fit, ending at 782, but with a line
    // below it 33.5 points are needed, which passes 789.4, so both go over.
    if (blocks[i].keep_with_next && i + 1 < blocks.size()) need += blocks[i + 1].height;
    // A page that is still empty takes the block whatever its height; otherwise one taller than a
    // page would leave a blank page before it.
    if (y + need > bottom && !pages.back().empty()) {
      pages.emplace_back();
      y = margin;
    }
    // Points into blocks, which must not grow from here on, since growing could move its elements.
    pages.back().emplace_back(y, &blocks[i]);
    // Advances by the block's own height, not by need: the block that follows adds its own.
    y += blocks[i].height;
  }
  // A second pass, because "strana 1 / 3" can be written only when the division into pages is
  // finished.
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const auto& [top, block] : pages[p]) block->draw(top);
    const std::string number =
        "strana " + std::to_string(p + 1) + " / " + std::to_string(pages.size());
    r.text(page_width - margin - r.width_of(number, "DejaVu Sans", 8), foot, number, "DejaVu Sans",
           8, false, {0.3, 0.3, 0.3});
    r.text(margin, foot, creator, "DejaVu Sans", 8, false, {0.3, 0.3, 0.3});
    c->show_page(cr);
  }

  // Read before the context is destroyed. An error in a cairo context sticks, so one look at the
  // end covers all the drawing calls.
  const cairo_status_t drawn = c->status(cr);
  c->destroy(cr);
  // Finishing sends the rest of the PDF through write_out, so the file must still be open and the
  // surface's status is read after it.
  c->surface_finish(surface);
  const cairo_status_t written = c->surface_status(surface);
  c->surface_destroy(surface);
  // Data may still wait in the stdio buffer, so a full disk can show up only here or at the close.
  if (std::fflush(out.file) != 0 && out.error == 0) out.error = errno;
  // fclose stands first in the condition so that the file is closed even after an earlier error.
  if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno;
  // The system's own reason comes first, as it says more than cairo's general write error, which
  // the same failure also causes.
  if (out.error != 0) return std::strerror(out.error);
  if (drawn != CAIRO_STATUS_SUCCESS) return c->status_to_string(drawn);
  if (written != CAIRO_STATUS_SUCCESS) return c->status_to_string(written);
  return {};
}

}  // namespace report
