#!/usr/bin/env python3
"""Writes line text record fixtures straight from the record layout: the drawing-object record of
the file version's form (taken from the document's own fixtures), then the line text's fields,
little-endian, strings in the archive's wide string form; the CMYK flag only from version 1000
on, bold only from 1100 on.

Also writes records whose character count runs past the text, and damaged records cut short inside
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


# The values of the main fixtures; the odd-value fixtures below change some of them.
MAIN = dict(layout=(-5, 10, 1995, 410), pitch=17.25, align=0, italic=1, mirror=1, vertical=0x80000001,
            height=400, width=85, reverse=1, face=FACE, text=TEXT, pattern=PATTERN, square=0, cmyk=1, bold=1)


def fields(code, count=None, **changes):
    v = dict(MAIN, **changes)
    count = len(v["text"]) if count is None else count
    b = struct.pack("<4i", *v["layout"])               # layout rectangle
    b += struct.pack("<d", v["pitch"])                  # pitch
    b += struct.pack("<BBB", v["align"], v["italic"], v["mirror"])  # align border, italic, mirror
    b += struct.pack("<I", v["vertical"])               # vertical: all 32 bits are kept
    b += struct.pack("<ii", v["height"], v["width"])    # char height, width percent
    b += struct.pack("<B", v["reverse"])                # reverse
    b += wide(v["face"]) + wide(v["text"])
    b += struct.pack("<H", count)
    for x, y in v["pattern"]:
        b += struct.pack("<dd", x, y)
    b += struct.pack("<B", v["square"])                 # square text
    if code >= 1000:
        b += struct.pack("<B", v["cmyk"])               # CMYK print
    if code >= 1100:
        b += struct.pack("<B", v["bold"])               # bold
    return b


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (6, 999, 1000, 1100, 2300):
    write("line_text_%d.bin" % code, frame(frame_size(code)) + fields(code))

whole = frame(170) + fields(2300)
# A count past the text, as writers of 8-bit text may have stored it: cut to the text on reading.
write("long_count_6.bin", frame(frame_size(6)) + fields(6, count=len(TEXT) + 3))
write("long_count_2300.bin", frame(170) + fields(2300, count=len(TEXT) + 1))
write("damaged_layout.bin", frame(170) + fields(2300)[:9])
write("damaged_pattern.bin", whole[:-2 - 30])
face_at = len(frame(170)) + 16 + 8 + 3 + 4 + 8 + 1
write("damaged_face.bin", whole[:face_at + 10])

# Odd values: every flag the other way round from the main fixtures (italic and mirror apart), the
# longest text the dialog takes (255 units: the string's long length form), the extreme layout
# rectangle, and an empty text and face with a count of 0.
write("line_text_flags.bin", frame(170) + fields(
    2300, layout=(-2147483648, 0, 2147483647, 1), pitch=0.0, align=1, italic=0, mirror=1, vertical=1,
    height=1, width=32000, reverse=0, text="".join(chr(0x41 + i % 26) for i in range(255)),
    pattern=[(0.0, 0.0), (100.0, 1.0 / 3.0), (0.0, 99.5), (100.0, 100.0)], square=1, cmyk=0, bold=1))
write("line_text_empty.bin", frame(170) + fields(2300, face="", text="", italic=0, cmyk=0, bold=0))
