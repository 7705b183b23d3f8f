#!/usr/bin/env python3
"""Writes cut shape record fixtures straight from the record layout: the drawing-object record
(written by the outline picture's script, which this one imports), then the cut shape's fields,
little-endian: the name in the archive's wide string form, kind (16 bits), corner width and
height (int32), perfect circle and mirrored (16 bits each), head position and shaft inset
(doubles), line start x and y (int32) and line direction (16 bits).

A record of schema 1 in a file without the extended fields stops after the shaft inset; a record
of schema 0 stops after the perfect-circle flag. The schema-0 fixtures carry the class record
before the object (a new class tag 0xFFFF, the schema, the name's length and the name), as a
label file's object list does, so that the reader learns the schema.

Run it from anywhere: python3 make_cut_frame_records.py; it writes beside itself."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "picture", "tests", "data"))
from make_pict_records import frame  # noqa: E402

NAME = "Right arrow"


def wide(s):
    units = s.encode("utf-16-le")
    return struct.pack("<BHB", 0xFF, 0xFFFE, len(units) // 2) + units


def fields(schema, extended):
    b = wide(NAME) + struct.pack("<H", 4) + struct.pack("<2i", 120, 80) + struct.pack("<H", 1)
    if schema == 0:
        return b
    b += struct.pack("<H", 1) + struct.pack("<2d", 60.5, 12.25)
    if extended:
        b += struct.pack("<2i", 300, -40) + struct.pack("<H", 2)
    return b


def class_record(schema):
    name = b"CDrawCutFrame"
    return struct.pack("<HHH", 0xFFFF, schema, len(name)) + name


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


write("cut_frame_2300.bin", frame(2300, 1) + fields(1, True))
write("cut_frame_6.bin", frame(6, 1) + fields(1, False))
write("cut_frame_schema0_2300.bin", class_record(0) + frame(2300, 1) + fields(0, True))
write("cut_frame_schema0_6.bin", class_record(0) + frame(6, 1) + fields(0, False))
write("damaged_cut_frame_corner.bin", (frame(2300, 1) + fields(1, True))[:len(frame(2300, 1)) + len(wide(NAME)) + 2 + 5])

# The line segment cut: mirrored (16 bits), line start x and y (int32), line direction (16 bits),
# whatever the schema and file version.
SENBUN = struct.pack("<H", 1) + struct.pack("<2i", 250, 90) + struct.pack("<H", 3)
write("senbun_cut_2300.bin", frame(2300, 1) + SENBUN)
write("senbun_cut_6.bin", frame(6, 1) + SENBUN)
# The frame cut: a second fixed-position flag (32 bits) and the quarter turns (int32), read from
# version 1000 on.
WAKU = struct.pack("<I", 1) + struct.pack("<i", 3)
write("waku_cut_2300.bin", frame(2300, 1) + WAKU)
write("waku_cut_999.bin", frame(999, 1))
