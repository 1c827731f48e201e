# SPDX-License-Identifier: MIT
# A class set's answer key against the students' runs: every row of the
# key (LibreOffice's "as shown" CSV of its sheet) holds the values of the
# student's case as the plain-mode run of the student's scenario was given
# them, and every number of the results in the order that run shows them.
# The key's numbers are numeric cells (openpyxl).
#
#   python3 class_set_key.py KEY.xlsx KEY-Kluc.csv PLAIN_DIR
#
# PLAIN_DIR holds ID.txt, the plain-mode lines of each student's run.
import csv
import os
import re
import sys

import openpyxl

key_path, csv_path, plain_dir = sys.argv[1:]
failures = []
number = re.compile(r"-?\d*\.?\d+(?:E[+-]\d+)?")


def as_screen(shown):
    """Calc writes 0.5 where the screen writes .5."""
    return re.sub(r"^(-?)0\.", r"\1.", shown)


def in_order(wanted, tokens):
    """The first of `wanted` that `tokens` do not hold in this order, or None."""
    at = 0
    for want in wanted:
        while at < len(tokens) and tokens[at] != want:
            at += 1
        if at == len(tokens):
            return want
        at += 1
    return None


rows = list(csv.reader(open(csv_path, encoding="utf-8")))
heading = next(i for i, r in enumerate(rows) if r and r[0] == "ID")
names = rows[heading]
# The case's values are the columns named without a blank (C1, W1, S, J);
# the results are named by their table, row and column.
case_columns = [i for i, n in enumerate(names) if i >= 2 and " " not in n]
result_columns = [i for i, n in enumerate(names) if " " in n]
students = [r for r in rows[heading + 2:] if r and r[0]]
if len(students) != len(os.listdir(plain_dir)):
    failures.append(f"{len(students)} rows in the key for {len(os.listdir(plain_dir))} students")
for row in students:
    lines = open(os.path.join(plain_dir, row[0] + ".txt"), encoding="ascii").read().splitlines()
    # The answers as the plain run was given them, and every number shown.
    answers = [l[2:] for l in lines if l.startswith("? ")]
    tokens = number.findall("\n".join(lines))
    missing = in_order([as_screen(row[i]) for i in case_columns],
                       [as_screen(a) for a in answers])
    if missing is not None:
        failures.append(f"{row[0]}: the case's value {missing} is no answer of the run")
    missing = in_order([as_screen(row[i]) for i in result_columns if row[i]], tokens)
    if missing is not None:
        failures.append(f"{row[0]}: the key's {missing} is not shown in the run, or not in order")
    if len([i for i in result_columns if row[i]]) < 40:
        failures.append(f"{row[0]}: only {len(result_columns)} results")

book = openpyxl.load_workbook(key_path)
sheet = book["Kluc"]
for cells in sheet.iter_rows(min_row=heading + 3):
    for cell in cells[2:]:
        if cell.value is not None and not isinstance(cell.value, (int, float)):
            failures.append(f"Kluc!{cell.coordinate}: {cell.value!r} is not a number")

for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
