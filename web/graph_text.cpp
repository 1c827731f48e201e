// SPDX-License-Identifier: MIT
#include "web/graph_text.h"

#include <initializer_list>
#include <string_view>

namespace term {

namespace {

// Turns a recorded graph into tab-separated lines; add_line ends a line by overwriting its last
// tab with the newline, so it needs at least one field, while a curve's line is built in place
// because its length follows the x ticks.
void add_line(std::string& data, std::initializer_list<std::string_view> fields) {
  for (const std::string_view field : fields) {
    data += field;
    data += '\t';
  }
  data.back() = '\n';
}

std::string shown(Single value) {
  return std::string(results::number_cell(value).trimmed());
}

}  // namespace

std::string graph_data(const results::Graph& graph) {
  std::string data;
  add_line(data, {graph.name, graph.x.title, graph.x.unit, graph.y.title, graph.y.unit});
  for (const results::Curve& curve : graph.curves) {
    data += "c\t" + std::to_string(curve.color) + '\t' + curve.name;
    for (const results::Tick& tick : graph.x.ticks) {
      const results::Point* point = results::point_at(curve, tick);
      // The second tab is written even without a point, so ticks and values stay in pairs along
      // the line.
      data +=
          '\t' + shown(tick.value) + '\t' + (point == nullptr ? std::string() : shown(point->y));
    }
    data += '\n';
  }
  if (const auto& crossing = graph.crossing) {
    add_line(data, {"x", results::text_cell(crossing->x_shown).trimmed(),
                    results::text_cell(crossing->y_shown).trimmed()});
  }
  return data;
}

}  // namespace term
