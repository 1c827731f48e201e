#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# What a workbook holds, read with openpyxl, as lines on standard output:
# the document's title and subject, then for each sheet every cell (its
# address, type, number format, weight and value: a number as Python's
# shortest repr of its double), the columns' widths and each chart (its
# title, axes with their titles and ends, and series with their names,
# ranges, lines and markers), fields separated by tabs. Two workbooks
# that print the same hold the same cells and charts: the page's and the
# native one of the same answers are compared so. The day of the run (a
# cell or a creation date of the form 2026-12-25) is written as DAY, and
# the program's version (a cell of the form 1.2.0, and in the subject) as
# VERSION, so that the output does not depend on when the run was made or
# which release made it. Given a VERSION, only that one is written so, and
# any other stays as it is.
#
#   python3 workbook_cells.py BOOK.xlsx [VERSION]
import re
import sys

import openpyxl

day = re.compile(r"^\d{4}-\d\d-\d\d$")
version = re.compile(re.escape(sys.argv[2]) + "$" if len(sys.argv) > 2 else r"\b\d+\.\d+\.\d+$")


def text_of(title):
    """The plain text of a chart's or an axis's title."""
    if title is None:
        return None
    rich = title.tx.rich if title.tx is not None else None
    if rich is None:
        return None
    return "".join(run.t for p in rich.p for run in (p.r or []))


def series_of(s):
    name = s.tx.v if s.tx is not None and s.tx.v is not None else (s.tx.strRef.f if s.tx else None)
    return {
        "name": name,
        "x": s.xVal.numRef.f if s.xVal is not None else None,
        "y": s.yVal.numRef.f if s.yVal is not None else None,
        "line": s.spPr.ln.noFill is None if s.spPr is not None and s.spPr.ln is not None else None,
        "marker": s.marker.symbol if s.marker is not None else None,
    }


def axis_of(a):
    return {"title": text_of(a.title), "min": a.scaling.min, "max": a.scaling.max}


book = openpyxl.load_workbook(sys.argv[1])
subject = book.properties.subject
lines = [["title", book.properties.title], ["subject", subject and version.sub("VERSION", subject)]]
for sheet in book.worksheets:
    lines.append(["sheet", sheet.title])
    for row in sheet.iter_rows():
        for c in row:
            if c.value is None:
                continue
            value = c.value
            if isinstance(value, str) and day.match(value):
                value = "DAY"
            elif isinstance(value, str) and version.fullmatch(value):
                value = "VERSION"
            bold = "bold" if c.font.b else "-"
            lines.append(["cell", c.coordinate, type(value).__name__, c.number_format, bold, repr(value)])
    for key, d in sorted(sheet.column_dimensions.items()):
        if d.customWidth:
            lines.append(["width", key, repr(d.width)])
    for chart in sheet._charts:
        lines.append(["chart", type(chart).__name__, text_of(chart.title),
                      chart.legend.position if chart.legend is not None else None])
        for name, a in (("x", chart.x_axis), ("y", chart.y_axis)):
            lines.append(["axis", name, text_of(a.title), repr(a.scaling.min), repr(a.scaling.max)])
        for s in chart.series:
            lines.append(["series", *(str(v) for v in series_of(s).values())])
for line in lines:
    print("\t".join(str(field) for field in line))
