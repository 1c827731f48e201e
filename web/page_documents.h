// SPDX-License-Identifier: MIT
// What the page's "Ulozit tabulky" and "Tlacit spravu" are made of: the
// run's record laid out as the native files lay it out (documents/), given
// to the page's script as one JSON text:
//
//   {"book": the workbook's sheets (documents/sheets.h):
//      {"title", "subject", "date", "sheets": [{"name",
//        "cells": [[ROW, COL, "n", DECIMAL, FORMAT] | [ROW, COL, "s", TEXT, BOLD]],
//        "widths": [[COL, WIDTH]],
//        "chart": null | {"straight", "title", "x_title", "y_title",
//                         "x": [DECIMAL, DECIMAL], "y": [DECIMAL, DECIMAL], "row", "col", "scale",
//                         "series": [{"name", "rows": [FIRST, LAST], "x": COL, "y": COL,
//                                     "rgb": "RRGGBB", "joined", "crossing"}]}}]},
//    "report": the report's texts (documents/report_text.h) and graphs:
//      {"title", "date", "program", "version", "answers": [ROWS],
//       "items": [{"heading", "lines": [ROWS]}
//               | {"heading", "graph": {"x": AXIS, "y": AXIS, "curves": [{"colour": RGB,
//                    "joined", "points": [[X, Y]], "segments": [[X1, Y1, X2, Y2]]}],
//                    "crossing": null | {"at": [X, Y], "marks": [[X1, Y1, X2, Y2]]},
//                    "legend": [[RGB, LABEL]]}, "lines": [ROWS]}]}}
//
// where ROWS is a list of lines, each the list of its rows of 80 columns as
// the screen lays them out; AXIS {"from", "to", "title", "ticks": [[LABEL,
// CANVAS]]} has the frame's extent on the canvas; coordinates are the
// canvas's (640 x 350) as drawn; RGB is [R, G, B] from 0 to 1. A DECIMAL
// is a cell's value as a string, the decimal the workbook holds
// (sheets.h's cell_decimal); every other number has the digits that read
// back as the same double (17) or Single (9).
#pragma once

#include <string>

#include "results/record.h"

namespace term {

// With `title` as the title line.
std::string page_documents_json(const results::Record& record, const std::string& title);

}  // namespace term
