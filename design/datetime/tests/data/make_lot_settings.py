#!/usr/bin/env python3
"""Writes lot-number settings files with struct, apart from the program's own writer.

usage: make_lot_settings.py <kind> <out file>
  full     years 2012..2023, year codes "A".."L" (slot 0 "ABCD"), month codes "M1".."M12",
           day codes "1".."31" with day 10 "X9", date layouts "yymdd" "yyyymmdd", time layouts "hhff"
  narrow   the same with every string in the 8-bit form (no wide marker)
  many     the same with a date layout count of 60 followed by 50 layouts, as a writer that keeps
           more than 50 in memory stores them
"""
import struct
import sys


def wide(text):
    data = text.encode("utf-16-le")
    n = len(text)
    if n < 255:
        length = struct.pack("<B", n)
    elif n < 0xFFFE:
        length = struct.pack("<BH", 0xFF, n)
    else:
        length = struct.pack("<BHI", 0xFF, 0xFFFF, n)
    return struct.pack("<BH", 0xFF, 0xFFFE) + length + data


def narrow(text):
    data = text.encode("latin-1")
    return struct.pack("<B", len(data)) + data


def build(kind):
    s = narrow if kind == "narrow" else wide
    out = b"ADV_LOT\0" + b"ADV1.00\0"
    out += struct.pack("<12i", *range(2012, 2024))
    year_codes = ["ABCD"] + [chr(ord("B") + i) for i in range(11)]
    out += b"".join(s(c) for c in year_codes)
    out += b"".join(s("M%d" % (i + 1)) for i in range(12))
    out += b"".join(s("X9" if i == 9 else str(i + 1)) for i in range(31))
    dates = ["yymdd", "yyyymmdd"] if kind != "many" else ["d%d" % i for i in range(60)]
    out += struct.pack("<i", len(dates)) + b"".join(s(d) for d in dates[:50])
    times = ["hhff"]
    out += struct.pack("<i", len(times)) + b"".join(s(t) for t in times)
    return out


with open(sys.argv[2], "wb") as f:
    f.write(build(sys.argv[1]))
