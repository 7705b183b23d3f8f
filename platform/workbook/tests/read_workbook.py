"""Prints every sheet of an .xlsx as openpyxl reads it (an outside reader): JSON of
{sheet: [[value, ...], ...]} with values as strings, None as null.

Usage: read_workbook.py FILE
"""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({ws.title: [[None if v is None else str(v) for v in row] for row in ws.iter_rows(values_only=True)]
                  for ws in book.worksheets}, ensure_ascii=False, sort_keys=True))
