// SPDX-License-Identifier: MIT
// The cost graph: the unit costs of both sets over the annual output, in a
// fixed frame with fixed scales (Wr 0..360 ha/rok over x 100..600, 0..3000
// Sk/ha over y 286..10), each curve a row of single points, and the point
// where the curves cross marked by two red lines and its coordinates.
// Nothing is rescaled: a cost above 3000 Sk/ha is left out, and intersection
// lines beyond the canvas are clipped where the canvas ends.
#include <string>

#include "comparison.h"
#include "core/terminal.h"
#include "cost_model.h"
#include "results/results.h"

namespace plowcost {

using term::draw_line;
using term::Extended;
using term::line_end;
using term::locate;
using term::no_line_end;
using term::plot_point;
using term::print_number;
using term::print_text;
using term::round_index;
using term::set_color;
using term::store;

namespace {

// The scales: 1.388889 for 25/18, 500 pixels for 360 ha/rok (its float lies
// one step above the float nearest to 25/18, so that Wr = 261 falls on x =
// 462.50003, pixel 463); 0.092 is 276 pixels for 3000 Sk/ha.
Single x_of(Single Wr) {
  return store(Extended{1.388889f} * Wr + 100.0f);
}
Single y_of(Single Nm) {
  return store(Extended{286.0f} - Extended{0.092f} * Nm);
}

// The two red lines from the left edge of the frame at the height of Y1 to
// the crossing point and down to the bottom edge, and the coordinates.
void mark_break_even(const CostModel& m) {
  const Single xb = x_of(m.X);
  const Single yb = y_of(m.Y1);
  set_color(4);
  draw_line(100, yb, xb, yb);
  draw_line(xb, yb, xb, 286);
  results::crossing(m.X, m.Y1, {xb, yb}, {{{100, yb}, {xb, yb}}, {{xb, yb}, {xb, 286}}});
  locate(9, 40);
  results::print_text("SURADNICE PRIESECNIKA:", line_end);
  locate(10, 40);
  results::print_text("naklady Nm=", no_line_end);
  results::print_number(m.Y1, no_line_end);
  results::print_text("[Sk/ha]", line_end);
  locate(11, 40);
  results::print_text("vykonnost Wr=", no_line_end);
  results::print_number(m.X, no_line_end);
  results::print_text("[ha/rok]", line_end);
}

// The curves' numbers in the results.
struct Curves {
  int set_1, set_2;
};

// The two points of one annual output.
void plot_cost_points(const UnitCosts& u, Curves curves) {
  const Single x = x_of(u.Wr);
  if (u.Nm1 <= 3000.0f) {
    const Single y = y_of(u.Nm1);
    plot_point(x, y, 2);
    results::point(curves.set_1, u.Wr, u.Nm1, {x, y});
  }
  if (u.Nm2 <= 3000.0f) {
    const Single y = y_of(u.Nm2);
    plot_point(x, y, 14);
    results::point(curves.set_2, u.Wr, u.Nm2, {x, y});
  }
}

}  // namespace

void draw_cost_graph(CostModel& m) {
  term::clear_screen();
  results::begin_graph("Graf C1=" + std::string(results::number_cell(m.C1).trimmed()),
                       results::axis("rocna vykonnost Wr", "ha/rok", 100, 600, 0, 360),
                       results::axis("naklady Nm", "Sk/ha", 286, 10, 0, 3000));
  set_color(11);
  draw_line(100, 10, 600, 10);
  draw_line(600, 10, 600, 286);
  draw_line(600, 286, 100, 286);
  draw_line(100, 286, 100, 10);

  // The Wr axis: a red tick on the bottom edge and the label on row 22
  // (0.1714286 for 6/35).
  for (Single Wr = 10.0f; Wr <= 360.0f; Wr = store(Extended{Wr} + 50.0f)) {
    const Single x = x_of(Wr);
    plot_point(x, 286, 4);
    results::tick(results::AxisName::x, Wr, x);
    set_color(11);
    locate(22, round_index(Extended{0.1714286f} * Wr + 11.0f));
    print_number(Wr, line_end);
  }
  set_color(2);
  locate(23, 50);
  print_text("rocna vykonnost Wr [ha/rok]", line_end);

  // The cost axis: a red tick on the left edge and the label in column 7
  // (0.006333333 for 19/3000).
  for (Single N = 500.0f; N <= 2500.0f; N = store(Extended{N} + 500.0f)) {
    const Single y = y_of(N);
    plot_point(100, y, 4);
    results::tick(results::AxisName::y, N, y);
    set_color(11);
    locate(round_index(Extended{20.7f} - Extended{0.006333333f} * N), 7);
    print_number(N, line_end);
  }
  set_color(2);
  locate(2, 1);
  print_text("naklady Nm", line_end);
  locate(3, 2);
  print_text("[Sk/ha]", line_end);

  const Curves curves{results::curve("Nm1 - 1. suprava", "Nm1", 2, false),
                      results::curve("Nm2 - 2. suprava", "Nm2", 14, false)};
  cost_loop(m, graph_step, [&](const UnitCosts& u) { plot_cost_points(u, curves); });
  compute_break_even(m);
  mark_break_even(m);
  results::end_graph();
}

}  // namespace plowcost
