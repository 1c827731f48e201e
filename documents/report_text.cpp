// SPDX-License-Identifier: MIT
#include "documents/report_text.h"

namespace documents {

std::string report_title(const results::Record& record, const std::string& title) {
  return title.empty() ? record.program : title;
}

std::vector<std::string> answer_rows(const results::Answer& answer) {
  std::string line = answer.question + (answer.question.empty() ? "? " : "  ? ") + answer.line;
  std::vector<std::string> rows;
  // The first row takes 80 characters of the line, later full ones 78 after their two blanks, so
  // each pass shortens the line by 78: 200 characters give rows of 80, 80 and 44.
  while (line.size() > 80) {
    rows.push_back(line.substr(0, 80));
    line = "  " + line.substr(80);
  }
  rows.push_back(line);
  return rows;
}

// Both marks can stand together, the printer's first.
std::string item_heading(const results::Table& table) {
  return table.name + (table.target == results::Target::printer ? " (tlaciaren)" : "") +
         (table.complete ? "" : " (neuplna)");
}

std::string item_heading(const results::Graph& graph) {
  return graph.name + (graph.complete ? "" : " (neuplny)");
}

std::string axis_title(const results::Axis& axis) {
  return axis.title + " [" + axis.unit + "]";
}

std::string digits_of(const std::string& shown) {
  // The Cell is a temporary made only for its trimming, so the characters are copied out before it
  // goes.
  return std::string(results::Cell{shown, std::nullopt, 1}.trimmed());
}

std::vector<LegendEntry> legend_entries(const results::Graph& graph) {
  std::vector<LegendEntry> entries;
  for (const results::Curve& curve : graph.curves) {
    entries.push_back({paper_colour(curve.color), curve.name});
  }
  // The crossing comes after the curves, and only when the graph has one.
  if (const auto& c = graph.crossing) {
    entries.push_back({paper_colour(4), "priesecnik: " + graph.x.title + "=" +
                                            digits_of(c->x_shown) + " [" + graph.x.unit + "], " +
                                            graph.y.title + "=" + digits_of(c->y_shown) + " [" +
                                            graph.y.unit + "]"});
  }
  return entries;
}

PaperColour paper_colour(int screen_colour) {
  switch (screen_colour) {
    case 2:
      return {0.0, 0.667, 0.0};
    case 14:
      // 184, 134 and 11 over 255, the same 0xB8860B that colour_of in documents/sheets.cpp gives
      // for 14.
      return {0.722, 0.525, 0.043};
    case 4:
      return {0.667, 0.0, 0.0};
    case 11:
    case 3:
      return {0.0, 0.5, 0.6};
    // A colour without a case of its own is drawn blue.
    default:
      return {0.0, 0.0, 0.667};
  }
}

}  // namespace documents
