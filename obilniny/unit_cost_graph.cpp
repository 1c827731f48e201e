// SPDX-License-Identifier: MIT
// The unit-cost graph: the unit cost of the complex just tabled over 1 to 15
// combines, on a cleared screen in a fixed frame with fixed scales (n 0..15
// over x 100..600, 0..2000 Sk/ha over y 286..10), with its axis ticks and
// labels and a legend of the machines and the distance. Nothing is rescaled:
// a cost above 2000 runs above the frame and is clipped at the canvas edge.
#include <string>

#include "core/terminal.h"
#include "planner.h"
#include "results/results.h"

namespace obilniny {

using term::draw_line;
using term::Extended;
using term::line_end;
using term::locate;
using term::plot_point;
using term::print_number;
using term::print_text;
using term::round_index;
using term::set_color;
using term::store;

Screen unit_cost_graph(Planner& p) {
  const Composition& c = p.composition;
  const PerCombines& unit_cost = p.unit_costs;

  term::clear_screen();
  results::begin_graph("Graf " + std::string(c.combine.label) +
                           " J=" + std::string(results::number_cell(c.J).trimmed()),
                       results::axis("pocet obilnych kombajnov n", "ks", 100, 600, 0, 15),
                       results::axis("jednotkove naklady", "Sk/ha", 286, 10, 0, 2000));
  set_color(11);
  draw_line(100, 10, 600, 10);
  draw_line(600, 10, 600, 286);
  draw_line(600, 286, 100, 286);
  draw_line(100, 286, 100, 10);

  // The n axis: a red tick on the bottom edge and the label on row 22.
  for (int count = 1; count <= max_combines; ++count) {
    const auto i = static_cast<Single>(count);
    const Single x = store(Extended{33.33333f} * i + 100.0f);
    plot_point(x, 286, 4);
    results::tick(results::AxisName::x, i, x);
    set_color(11);
    locate(22, round_index(Extended{4.133333f} * i + 12.0f));
    print_number(i, line_end);
  }
  set_color(2);
  locate(23, 50);
  print_text("pocet obilnych kombajnov  n", line_end);

  // The cost axis: a red tick on the left edge and the label in column 7.
  for (int cost = 400; cost <= 1600; cost += 400) {
    const auto k = static_cast<Single>(cost);
    const Single y = store(Extended{286.0f} - Extended{0.138f} * k);
    plot_point(100, y, 4);
    results::tick(results::AxisName::y, k, y);
    set_color(11);
    locate(round_index(Extended{20.7f} - Extended{0.0095f} * k), 7);
    print_number(k, line_end);
  }
  set_color(2);
  locate(2, 2);
  print_text("jednotkove", line_end);
  locate(3, 3);
  print_text("naklady", line_end);
  locate(4, 3);
  print_text("[Sk/ha]", line_end);

  // The curve: fourteen lines joining the fifteen costs, no point marked.
  const int curve =
      results::curve(std::string(c.combine.label) + ", " + std::string(c.vehicle.label) + ", " +
                         std::string(c.straw_set.label) +
                         ", J=" + std::string(results::number_cell(c.J).trimmed()),
                     "", 2, true);
  for (int count = 1; count < max_combines; ++count) {
    const auto n = static_cast<Single>(count);
    const auto i = static_cast<std::size_t>(count);
    const Single x1 = store(Extended{33.33333f} * n + 100.0f);
    const Single y1 = store(Extended{286.0f} - Extended{unit_cost[i]} * 0.138f);
    const Single x2 = store(Extended{n} * 33.33333f + 133.3333f);
    const Single y2 = store(Extended{286.0f} - Extended{unit_cost[i + 1]} * 0.138f);
    draw_line(x1, y1, x2, y2);
    results::point(curve, n, unit_cost[i], {x1, y1});
    results::segment(curve, {x1, y1}, {x2, y2});
    if (count + 1 == max_combines) {
      results::point(curve, static_cast<Single>(count + 1), unit_cost[i + 1], {x2, y2});
    }
  }

  // The legend comes after the curve, so its text cells cover the curve.
  locate(5, 40);
  results::print_text("obilny kombajn: ");
  results::print_text(c.combine.label, line_end);
  locate(6, 40);
  results::print_text("doprava zrna:   ");
  results::print_text(c.vehicle.label, line_end);
  locate(7, 40);
  results::print_text("zber slamy:     ");
  results::print_text(c.straw_set.label, line_end);
  locate(8, 40);
  results::print_text("vzdialenost:  J=");
  results::print_number(c.J);
  results::print_text("[km]", line_end);
  results::end_graph();

  // The prompt of the pause stands on row 24: the Enter scrolls the graph up
  // one row before it is cleared.
  set_color(11);
  locate(23, 1);
  enter_pause(p);
  term::clear_screen();
  return Screen::change_question;
}

}  // namespace obilniny
