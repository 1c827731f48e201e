# SPDX-License-Identifier: MIT
# The workbook and the report of one sample run (results_sample.cpp) read
# with the real readers: openpyxl and LibreOffice Calc's CSV export for the
# workbook, pdftotext, pdfimages, pdffonts and pdfinfo for the report; each
# held to the sample's expected.json.
#
#   python3 results_readers.py DIR CSV_DIR
#
# CSV_DIR holds LibreOffice's "as shown" CSV of every sheet (book-SHEET.csv).
import csv
import json
import os
import re
import struct
import subprocess
import sys

import openpyxl

directory, csv_dir = sys.argv[1], sys.argv[2]
expected = json.load(open(os.path.join(directory, "expected.json")))
failures = []


def fail(text):
    failures.append(text)


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def as_screen(shown):
    """Calc writes 0.5 where the screen writes .5."""
    return re.sub(r"^(-?)0\.", r"\1.", shown)


book = openpyxl.load_workbook(os.path.join(directory, "book.xlsx"))
sheets = book.worksheets
if sheets[0].title != "Beh":
    fail(f"first sheet is {sheets[0].title}")
# The run sheet: the answers below the header row "Otazka", "Odpoved".
run_rows = [[c.value for c in row] for row in sheets[0].iter_rows()]
header = next(i for i, r in enumerate(run_rows) if r[0] == "Otazka")
if len(run_rows) - header - 1 != expected["answers"]:
    fail(f"{len(run_rows) - header - 1} answers in the run sheet, {expected['answers']} given")
if len(sheets) != len(expected["items"]) + 1:
    fail(f"{len(sheets)} sheets for {len(expected['items'])} items")

for sheet, item in zip(sheets[1:], expected["items"]):
    charts = len(sheet._charts)
    if item["kind"] == "graph":
        if charts != 1:
            fail(f"{sheet.title}: {charts} charts")
        continue
    if charts != 0:
        fail(f"{sheet.title}: a table with {charts} charts")
    # Every number a numeric cell with the shortest value, in row order.
    cells = [c for row in sheet.iter_rows() for c in row if isinstance(c.value, (int, float))]
    texts = [c.value for row in sheet.iter_rows() for c in row if isinstance(c.value, str)]
    numbers = item["numbers"]
    if len(cells) != len(numbers):
        fail(f"{sheet.title}: {len(cells)} numeric cells for {len(numbers)} numbers")
    for cell, (shown, value) in zip(cells, numbers):
        # The same Single read back, from a decimal no longer than a float
        # needs (not the widened 0.10000000149).
        if single(float(cell.value)) != single(float(value)):
            fail(f"{sheet.title}!{cell.coordinate}: {cell.value!r}, the run's value is {value}")
        if len(re.sub(r"[-.]|e.*|^0+", "", repr(float(cell.value)).lstrip("0.-"))) > 9:
            fail(f"{sheet.title}!{cell.coordinate}: {cell.value!r} is widened")
    for text in texts:
        if re.fullmatch(r"-?\d*\.?\d+(E[+-]\d+)?", text) and text not in {"0"}:
            fail(f"{sheet.title}: a number stored as text: {text}")
    # The spreadsheet shows the screen's digits.
    path = os.path.join(csv_dir, f"book-{sheet.title}.csv")
    if not os.path.exists(path):
        fail(f"{sheet.title}: LibreOffice wrote no {path}")
        continue
    shown_rows = list(csv.reader(open(path, encoding="utf-8")))
    for cell, (shown, value) in zip(cells, numbers):
        row, col = cell.row - 1, cell.column - 1
        got = shown_rows[row][col] if row < len(shown_rows) and col < len(shown_rows[row]) else None
        if got is None or as_screen(got) != shown:
            fail(f"{sheet.title}!{cell.coordinate}: Calc shows {got!r}, the screen {shown!r}")
        if got is not None and "#" in got:
            fail(f"{sheet.title}!{cell.coordinate}: shows {got}")

# The report: every table line as the screen lays it out, as text.
report = os.path.join(directory, "report.pdf")
text = subprocess.run(["pdftotext", "-layout", "-fixed", "5.4189", report, "-"],
                      check=True, capture_output=True, text=True).stdout
page_lines = [line.rstrip() for line in text.splitlines()]
indent = min(len(l) - len(l.lstrip()) for l in page_lines if l.strip())
page_lines = [l[indent:] for l in page_lines]
at = 0
for item in expected["items"]:
    for line in item.get("lines", []):
        want = line.rstrip()
        while at < len(page_lines) and page_lines[at] != want:
            at += 1
        if at == len(page_lines):
            fail(f"report: {item['name']}: the line {want!r} is not on its pages in order")
            at = 0
            break
images = subprocess.run(["pdfimages", "-list", report], check=True, capture_output=True,
                        text=True).stdout.splitlines()[2:]
if images:
    fail(f"report: raster images: {images}")
fonts = subprocess.run(["pdffonts", report], check=True, capture_output=True,
                       text=True).stdout.splitlines()[2:]
if not fonts or any(f.split()[-5] != "yes" for f in fonts):
    fail(f"report: fonts not embedded: {fonts}")
info = subprocess.run(["pdfinfo", report], check=True, capture_output=True, text=True).stdout
pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
numbers = re.findall(r"strana (\d+) / (\d+)", text)
if [int(n) for n, _ in numbers] != list(range(1, pages + 1)) or any(int(m) != pages
                                                                     for _, m in numbers):
    fail(f"report: {pages} pages numbered {numbers}")
if "Skuska \u0161tudenta, cvicenie 3" not in text:
    fail("report: no title line")

for f in failures:
    print("FAIL:", f)
print(f"{os.path.basename(directory)}: {len(sheets)} sheets, {pages} pages"
      + (f", {len(failures)} failures" if failures else ", as the run showed"))
sys.exit(1 if failures else 0)
