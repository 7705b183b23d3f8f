"""Writes the workbook fixtures of the tests with outside writers: openpyxl (.xlsx), xlwt (.xls).

Usage: make_workbooks.py OUTDIR
"""
import datetime
import sys

import openpyxl
import xlwt

out = sys.argv[1]

# Several sheets, number and date formats, hidden rows and columns, a cell with line breaks.
book = openpyxl.Workbook()
parts = book.active
parts.title = "Parts"
parts.append(["Name", "Price", "Date", "Share", "Count"])
parts.append(["Bolt", 1234.5, datetime.datetime(2023, 3, 15), 0.256, 1234567])
parts.append(["Nut\nM8", -5, datetime.datetime(2024, 2, 29, 18, 30), 0, 12])
parts["B2"].number_format = "#,##0.00"
parts["C2"].number_format = "yyyy-mm-dd"
parts["D2"].number_format = "0.0%"
parts["E2"].number_format = "#,##0"
parts["B3"].number_format = "0;(0)"
parts["C3"].number_format = "d-mmm-yy h:mm"
parts["D3"].number_format = '0;-0;"zero"'
parts["E3"].number_format = "000"
parts.row_dimensions[3].hidden = True
parts.column_dimensions["D"].hidden = True
parts["G5"] = "far"
other = book.create_sheet("Other")
other["A1"] = "kept"
other["B2"] = 42
other["C3"] = "=B2*2"
book.create_sheet("Empty")
book.save(f"{out}/parts.xlsx")

# A protected sheet beside an open one; a workbook whose structure is locked.
book = openpyxl.Workbook()
book.active.title = "Open"
book.active["A1"] = "x"
locked = book.create_sheet("Locked")
locked["A1"] = "secret"
locked.protection.sheet = True
book.save(f"{out}/sheet_protected.xlsx")
book = openpyxl.Workbook()
book.active["A1"] = "y"
book.security.lockStructure = True
book.save(f"{out}/structure_protected.xlsx")

# A cell far out: the range reaches the last column and row.
book = openpyxl.Workbook()
book.active["A1"] = "corner"
book.active["XFD1048576"] = "far"
book.save(f"{out}/huge.xlsx")

# .xls with two sheets.
xls = xlwt.Workbook()
first = xls.add_sheet("Labels")
for r, row in enumerate([["Code", "Qty", "Note"], ["A-1", 3, "first"], ["B-2", 2.5, ""]]):
    for c, value in enumerate(row):
        if value != "":
            first.write(r, c, value)
second = xls.add_sheet("Second")
second.write(0, 0, "only")
xls.save(f"{out}/labels.xls")

# Numbers with their formats beside the text a spreadsheet shows for them, written by both
# writers: column A the number, column B the shown text.
SHOWN = [
    (0.5, "0", "1"),
    (2.5, "0", "3"),
    (-2.5, "0", "-3"),
    (0.125, "0.00", "0.13"),
    (1234.5, "#,##0", "1,235"),
    (0.256, "0.0%", "25.6%"),
    (0.5, "0%", "50%"),
    (5, "00000", "00005"),
    (42, "000", "042"),
    (1.25, "# ?/?", "1 1/4"),
    (3.14159265, "# ??/??", "3 14/99"),
    (datetime.datetime(2023, 3, 15), "yyyy-mm-dd", "2023-03-15"),
    (datetime.datetime(2023, 3, 15, 18, 0), "m/d/yyyy h:mm", "3/15/2023 18:00"),
    (datetime.datetime(2024, 2, 29), "d-mmm-yy", "29-Feb-24"),
    (123456789012, "General", "1.23457E+11"),
    (12345.678, "0.00E+00", "1.23E+04"),
    (-5, "0;(0)", "(5)"),
    (1500, '#,##0,"k"', "2k"),
]
book = openpyxl.Workbook()
for r, (value, code, shown) in enumerate(SHOWN, start=1):
    book.active.cell(r, 1, value).number_format = code
    book.active.cell(r, 2, shown)
book.save(f"{out}/shown.xlsx")
xls = xlwt.Workbook()
sheet = xls.add_sheet("Shown")
for r, (value, code, shown) in enumerate(SHOWN):
    sheet.write(r, 0, value, xlwt.easyxf(num_format_str=code))
    sheet.write(r, 1, shown)
xls.save(f"{out}/shown.xls")
