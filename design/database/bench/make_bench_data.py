"""The benchmark's data: a CSV written by Python's csv module and an .xlsx written by openpyxl,
each of ROWS records of six fields; or, with --read, the seconds Python's csv module or
openpyxl's read-only mode takes to read one of them into a list of rows.

Usage: make_bench_data.py FOLDER ROWS | make_bench_data.py --read FILE
"""
import csv
import sys
import time

if sys.argv[1] == "--read":
    path = sys.argv[2]
    start = time.perf_counter()
    if path.endswith(".csv"):
        with open(path, newline="", encoding="cp1252") as f:
            rows = list(csv.reader(f))
    else:
        import openpyxl
        book = openpyxl.load_workbook(path, read_only=True)
        rows = [list(r) for r in book.active.iter_rows(values_only=True)]
        book.close()
    print(time.perf_counter() - start)
    sys.exit(0)

import openpyxl

folder, count = sys.argv[1], int(sys.argv[2])
header = ["Code", "Name", "Qty", "Price", "Place", "Note"]
records = [[f"P-{i:06d}", f"Part number {i}", i % 97, f"{i * 0.25:.2f}", "Shelf " + str(i % 40), "quoted, with comma"]
           for i in range(count)]
with open(f"{folder}/bench.csv", "w", newline="", encoding="cp1252") as f:
    writer = csv.writer(f)
    writer.writerow(header)
    writer.writerows(records)
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Parts")
sheet.append(header)
for r in records:
    sheet.append(r)
book.save(f"{folder}/bench.xlsx")
