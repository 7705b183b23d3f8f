#!/usr/bin/env python3
"""Writes linked text record fixtures straight from the record layout, one file per file-version
form: the drawing-object record of that form (taken from the document's own fixtures), then the
linked text fields the version has, little-endian, strings in the archive's wide string form.

Also writes a damaged record (cut inside its layout rectangle) and one whose character count runs
past its text.

Run it from anywhere: python3 make_merge_text_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")

FACE = "Liberation Sans"
TEXT = "Ann \u00c5berg"
FIELD = "Name"


def wide(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    if n < 255:
        head = struct.pack("<BHB", 0xFF, 0xFFFE, n)
    else:
        head = struct.pack("<BHBH", 0xFF, 0xFFFE, 0xFF, n)
    return head + units


def frame(size):
    with open(os.path.join(FRAMES, "frame_%d.bin" % size), "rb") as f:
        return f.read()


def fields(code, count=len(TEXT)):
    b = struct.pack("<4i", 21, 22, 623, 82)            # layout rectangle
    b += struct.pack("<d", 3.25)                         # pitch
    b += struct.pack("<BBB", 1, 1, 1)                    # fixed size, italic, mirror
    b += struct.pack("<iii", 1, 57, 85)                  # direction, character height, width percent
    b += struct.pack("<B", 1)                            # reverse
    b += wide(FACE) + wide(TEXT)
    b += struct.pack("<H", count)
    b += wide(FIELD)
    b += struct.pack("<i", 3)                            # alignment
    if code >= 100:
        b += struct.pack("<B", 1)                        # auto-border cut
        if code >= 101:
            b += struct.pack("<dd", 31.5, 42.25)         # border spacings
    if code >= 1000:
        b += struct.pack("<B", 1)                        # CMYK print
    if code >= 1100:
        b += struct.pack("<BB", 1, 1)                    # bold, underline
    return b


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (6, 100, 101, 1000, 1100, 2300):
    write("merge_text_%d.bin" % code, frame(frame_size(code)) + fields(code))

write("merge_long_count_2300.bin", frame(170) + fields(2300, count=len(TEXT) + 4))
write("merge_damaged_layout.bin", frame(170) + fields(2300)[:9])
