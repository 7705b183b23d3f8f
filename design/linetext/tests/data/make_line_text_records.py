#!/usr/bin/env python3
"""Writes line text record fixtures straight from the record layout: the drawing-object record of
the file version's form (taken from the document's own fixtures), then the line text's fields,
little-endian, strings in the archive's wide string form; the CMYK flag only from version 1000
on, bold only from 1100 on.

Also writes damaged records: a character count beyond the text, and records cut short inside
the layout rectangle, the pattern and a string.

Run it from anywhere: python3 make_line_text_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")

FACE = "Liberation Serif"
TEXT = "Sale \u00c4\u65e5"
PATTERN = [(0.0, 12.5), (100.0, 0.0), (0.0, 87.25), (100.0, 100.0)]


def wide(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    head = struct.pack("<BHB", 0xFF, 0xFFFE, n) if n < 255 else struct.pack("<BHBH", 0xFF, 0xFFFE, 0xFF, n)
    return head + units


def frame(size):
    with open(os.path.join(FRAMES, "frame_%d.bin" % size), "rb") as f:
        return f.read()


def fields(code, count=len(TEXT)):
    b = struct.pack("<4i", -5, 10, 1995, 410)          # layout rectangle
    b += struct.pack("<d", 17.25)                       # pitch
    b += struct.pack("<BBB", 0, 1, 1)                   # align border, italic, mirror
    b += struct.pack("<I", 0x80000001)                  # vertical: all 32 bits are kept
    b += struct.pack("<ii", 400, 85)                    # char height, width percent
    b += struct.pack("<B", 1)                           # reverse
    b += wide(FACE) + wide(TEXT)
    b += struct.pack("<H", count)
    for x, y in PATTERN:
        b += struct.pack("<dd", x, y)
    b += struct.pack("<B", 0)                           # square text
    if code >= 1000:
        b += struct.pack("<B", 1)                       # CMYK print
    if code >= 1100:
        b += struct.pack("<B", 1)                       # bold
    return b


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (6, 999, 1000, 1100, 2300):
    write("line_text_%d.bin" % code, frame(frame_size(code)) + fields(code))

whole = frame(170) + fields(2300)
write("damaged_count.bin", frame(170) + fields(2300, count=len(TEXT) + 1))
write("damaged_layout.bin", frame(170) + fields(2300)[:9])
write("damaged_pattern.bin", whole[:-2 - 30])
face_at = len(frame(170)) + 16 + 8 + 3 + 4 + 8 + 1
write("damaged_face.bin", whole[:face_at + 10])
