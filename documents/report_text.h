// SPDX-License-Identifier: MIT
// The texts and colours of the run's report, before anything is drawn: what
// the native report (report/report.h, cairo) and the page's print view
// ("Tlacit spravu", web/) both show, so that the two say the same.
#pragma once

#include <string>
#include <vector>

#include "results/record.h"

namespace documents {

// The report's title line: `title` (the record's own, --title, or the
// page's field), else the program's name.
std::string report_title(const results::Record& record, const std::string& title);

// An answer as the report's inputs list it, "QUESTION  ? LINE", in rows
// of at most 80 characters (a row that goes on begins with two blanks).
std::vector<std::string> answer_rows(const results::Answer& answer);

// The heading over a table or a graph: its name, and whether it went to
// the printer or the run ended inside it.
std::string item_heading(const results::Table& table);
std::string item_heading(const results::Graph& graph);

// An axis's title with its unit, "Nm1 [Sk/ha]".
std::string axis_title(const results::Axis& axis);

// A colour on paper, each part from 0 to 1.
struct PaperColour {
  double r = 0, g = 0, b = 0;
};

// One entry of a graph's legend: the colour's swatch and the label.
struct LegendEntry {
  PaperColour colour;
  std::string label;
};
// Each curve's name, and the crossing with its values as the screen shows
// them.
std::vector<LegendEntry> legend_entries(const results::Graph& graph);

// A screen colour as it shows on white paper (the yellow darkened).
PaperColour paper_colour(int screen_colour);

// A number's characters without the blanks around them.
std::string digits_of(const std::string& shown);

}  // namespace documents
