// SPDX-License-Identifier: MIT
// What the page says of a graph outside the canvas (its legend and its text
// alternative, web/page.js), read from the run's record (results/record.h)
// and computed nowhere again: the graph's name and axes, each curve's
// colour, name and values at the labelled positions of the x axis, and the
// crossing, every number in the screen's digits.
//
// graph_data gives them as lines of fields separated by tabs:
//
//   NAME  X-TITLE  X-UNIT  Y-TITLE  Y-UNIT
//   c  COLOUR  CURVE-NAME  TICK  VALUE  TICK  VALUE ...   (a curve a line)
//   x  X  Y                                               (the crossing)
//
// VALUE is empty where the program plotted no point at that position (a
// cost above the frame).
#pragma once

#include <string>

#include "results/record.h"

namespace term {

std::string graph_data(const results::Graph& graph);

}  // namespace term
