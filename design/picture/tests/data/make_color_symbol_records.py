#!/usr/bin/env python3
"""Writes multi-colour symbol record fixtures straight from the record layout: the drawing-object
record of the file version's form (make_pict_records.frame), then the symbol's fields,
little-endian: point count N, N points (x, y as int32), N type bytes, part count P, P run
lengths (uint32), P colours (uint32), design width and height (uint32), the mirror flag (16
bits), the fixed-position flag (16 bits, from version 100 on), then by version: from 1310 and
from 1410 on the CMYK state (uint32) and P flag bytes; from 1000 to 1409 but 1310 one CMYK
byte; from 2200 on two uint32 settings and the draw flag (8 bits).

Also writes damaged records: a point count beyond the record, runs longer than the path, and a
record cut short in its flags.

Run it from anywhere: python3 make_color_symbol_records.py; it writes beside itself."""

import struct

import make_pict_records
from make_pict_records import frame, write

# Two squares and a Bezier triangle: parts of 5, 4 and 7 points.
POINTS = [(0, 0), (60, 0), (60, 40), (0, 40), (0, 0),
          (70, 0), (100, 0), (100, 40), (70, 40),
          (0, 50), (30, 50), (60, 60), (100, 80), (60, 100), (20, 100), (0, 50)]
TYPES = [6, 2, 2, 2, 3, 6, 2, 2, 3, 6, 4, 4, 4, 2, 2, 3]
COUNTS = [5, 4, 7]
COLORS = [3, 20, 9]


def symbol(code, points=POINTS, types=TYPES, counts=COUNTS, colors=COLORS, flags=(0, 1, 0), state=2, old_cmyk=0, count=None,
           size=(100, 100), mirror=1, fix=1, settings=(7, 0x80000001), draw=1):
    count = len(points) if count is None else count
    b = frame(code, 5) + struct.pack("<I", count)
    for x, y in points:
        b += struct.pack("<2i", x, y)
    b += bytes(types) + struct.pack("<I", len(counts))
    b += struct.pack("<%dI" % len(counts), *counts) + struct.pack("<%dI" % len(colors), *colors)
    b += struct.pack("<2I", *size) + struct.pack("<H", mirror)
    if code >= 100:
        b += struct.pack("<H", fix)
    if code == 1310 or code >= 1410:
        b += struct.pack("<I", state) + bytes(flags)
    elif code >= 1000:
        b += struct.pack("<B", old_cmyk)
    if code >= 2200:
        b += struct.pack("<2IB", *settings, draw)
    return b


def clipart(code, tag, record_size):
    """A colour clipart file: the 16-byte header (magic and version tag), a page record of the
    version's size holding only the output mode (1, print) at offset 36, then the object list:
    its count (16 bits) and one new object of a new class (tag 0xFFFF, schema, name length,
    name), the symbol's record, drawn at the origin."""
    header = b"QT-TAVIK" + tag.encode() + b"\0"
    page = bytearray(record_size)
    struct.pack_into("<i", page, 36, 1)
    name = b"CColorSymbol"
    kept, make_pict_records.BASE = make_pict_records.BASE, (0, 0, 100, 100)
    try:
        record = symbol(code)
    finally:
        make_pict_records.BASE = kept
    return header + bytes(page) + struct.pack("<HHHH", 1, 0xFFFF, 0, len(name)) + name + record


if __name__ == "__main__":
    write("clipart_1100.lcb", clipart(1100, "_ST1.10", 932))
    for code in (6, 1000, 1310, 1400, 1410, 2100, 2200, 2300):
        write("color_symbol_%d.bin" % code, symbol(code))
    write("color_symbol_1000_cmyk.bin", symbol(1000, old_cmyk=1))
    write("color_symbol_empty.bin",
          symbol(2300, points=[], types=[], counts=[], colors=[], flags=(), state=0, size=(0, 0)))
    write("damaged_color_symbol_count.bin", symbol(2300, count=len(POINTS) + 1))
    write("damaged_color_symbol_runs.bin", symbol(2300, counts=[5, 4, 8]))
    write("damaged_color_symbol_flags.bin", symbol(2300)[:-(9 + 2)])
