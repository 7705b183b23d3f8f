#!/usr/bin/env python3
"""Writes outline picture record fixtures straight from the record layout: the drawing-object
record of the file version's form (written here field by field), then the picture's fields,
little-endian: point count, points (x, y as int32), one type byte a point, extent x and y
(int32), the mirror flag (16 bits) and, from version 1000 on, the CMYK flag (8 bits).

Also writes damaged records: a point count beyond the record and records cut short inside the
points, the types and the extents.

Run it from anywhere: python3 make_pict_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

BASE = (1000, 1000, 1200, 1100)
POINTS = [(0, 0), (100, 0), (100, 100), (0, 100), (20, 20), (80, 50), (20, 80)]
TYPES = [6, 2, 2, 3, 6, 2, 3]


def frame(code, color):
    """The common object record: position, base, angle, centre, tracking copies, line width,
    colour index, output mode, group transform, line style, corners, then the fixed-position
    flag for files of version 100 on and the further word from version 2000 on."""
    b = struct.pack("<4i", *BASE) + struct.pack("<4i", *BASE) + struct.pack("<i", 0)
    b += struct.pack("<2i", 1100, 1050)
    b += struct.pack("<4i", *BASE) + struct.pack("<4i", *BASE) + struct.pack("<i", 0) + struct.pack("<2i", 1100, 1050)
    b += struct.pack("<H", 0) + struct.pack("<I", color) + struct.pack("<I", 1)
    b += struct.pack("<4d", 0.0, 0.0, 1.0, 1.0) + struct.pack("<H", 0)
    for x, y in ((BASE[0], BASE[1]), (BASE[2], BASE[1]), (BASE[2], BASE[3]), (BASE[0], BASE[3])):
        b += struct.pack("<2i", x, y)
    if code >= 100:
        b += struct.pack("<H", 1)
    if code >= 2000:
        b += struct.pack("<I", 0)
    return b


def outline(points=POINTS, types=TYPES, count=None, extents=(100, 100), mirror=1):
    count = len(points) if count is None else count
    b = struct.pack("<I", count)
    for x, y in points:
        b += struct.pack("<2i", x, y)
    b += bytes(types)
    b += struct.pack("<2i", *extents) + struct.pack("<H", mirror)
    return b


def pict(code, color=3, cmyk=0, **kw):
    b = frame(code, color) + outline(**kw)
    if code >= 1000:
        b += struct.pack("<B", cmyk)
    return b


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    for code in (6, 1000, 2300):
        write("pict_%d.bin" % code, pict(code, cmyk=1))
    # A process colour in files before the flag was kept: 1200 sets it, 1310 and 1410 keep it.
    for code in (1200, 1310, 1410):
        write("pict_color20_%d.bin" % code, pict(code, color=20, cmyk=0))
    write("pict_empty.bin", pict(2300, points=[], types=[], extents=(0, 0), mirror=0))
    whole = pict(2300)
    head = len(frame(2300, 3))
    write("damaged_pict_count.bin", pict(2300, count=len(POINTS) + 1))
    write("damaged_pict_points.bin", whole[:head + 4 + 8 * 3])
    write("damaged_pict_types.bin", whole[:head + 4 + 8 * len(POINTS) + 2])
    write("damaged_pict_extents.bin", whole[:head + 4 + 9 * len(POINTS) + 6])
