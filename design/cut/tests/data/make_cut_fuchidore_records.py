#!/usr/bin/env python3
"""Writes bordering cut line record fixtures straight from the record layout: the drawing-object
record (written by the outline picture's script, which this one imports), then the line's
fields, little-endian: point count, points (x, y as int32), one type byte a point, reference
width and height (int32), mirrored (16 bits) and the dialog kind (16 bits, 4).

Also writes a damaged record whose point count promises more than it holds.

Run it from anywhere: python3 make_cut_fuchidore_records.py; it writes beside itself."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "picture", "tests", "data"))
from make_pict_records import frame, outline  # noqa: E402

# Two loops: a square with a Bezier corner, and a triangle hole.
POINTS = [(0, 0), (200, 0), (200, 100), (150, 200), (100, 200), (0, 200), (50, 50), (150, 50), (100, 150)]
TYPES = [6, 2, 4, 4, 4, 2 | 1, 6, 2, 2 | 1]


def line(code, **kw):
    kw.setdefault("points", POINTS)
    kw.setdefault("types", TYPES)
    kw.setdefault("extents", (200, 200))
    return frame(code, 1) + outline(**kw) + struct.pack("<H", 4)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


write("cut_fuchidore_2300.bin", line(2300, mirror=1))
write("cut_fuchidore_6.bin", line(6, mirror=0))
write("damaged_cut_fuchidore_count.bin", line(2300, count=0x20000000))
