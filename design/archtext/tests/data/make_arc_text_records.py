#!/usr/bin/env python3
"""Writes arch text record fixtures straight from the record layout: the drawing-object record of
the file version's form (taken from the document's own fixtures), then the arch text's fields,
little-endian, strings in the archive's wide string form; the CMYK flag only from version 1000
on, bold only from 1100 on.

Also writes a record whose character count runs past the text, records cut short inside the arc
rectangle, a string and the angles, and one with odd values (the longest text, an empty face).

Run it from anywhere: python3 make_arc_text_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")

MAIN = dict(arc=(-5, 10, 1995, 1210), spacing=17.25, equality=0, italic=1, mirror=1, vertical=1,
            height=240, width=85, reverse=1, face="Liberation Serif", text="Arc \u00c4\u65e5",
            track=230, start=200, end=340, outward=1, offset=12, cmyk=1, bold=1)


def wide(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    head = struct.pack("<BHB", 0xFF, 0xFFFE, n) if n < 255 else struct.pack("<BHBH", 0xFF, 0xFFFE, 0xFF, n)
    return head + units


def frame(size):
    with open(os.path.join(FRAMES, "frame_%d.bin" % size), "rb") as f:
        return f.read()


def fields(code, count=None, **changes):
    v = dict(MAIN, **changes)
    count = len(v["text"]) if count is None else count
    b = struct.pack("<4i", *v["arc"])                                  # arc rectangle
    b += struct.pack("<d", v["spacing"])                               # character spacing
    b += struct.pack("<BBB", v["equality"], v["italic"], v["mirror"])  # text equality, italic, mirror
    b += struct.pack("<iii", v["vertical"], v["height"], v["width"])   # vertical, size, width percent
    b += struct.pack("<B", v["reverse"])                               # reverse order
    b += wide(v["face"]) + wide(v["text"])
    b += struct.pack("<H", count)                                      # text length
    b += struct.pack("<5i", v["track"], v["start"], v["end"], v["outward"], v["offset"])
    if code >= 1000:
        b += struct.pack("<B", v["cmyk"])                              # CMYK print
    if code >= 1100:
        b += struct.pack("<B", v["bold"])                              # bold
    return b


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (6, 999, 1000, 1099, 1100, 2300):
    write("arc_text_%d.bin" % code, frame(frame_size(code)) + fields(code))

whole = frame(170) + fields(2300)
# A count past the text: cut to the text on reading.
write("long_count_2300.bin", frame(170) + fields(2300, count=len(MAIN["text"]) + 4))
write("damaged_arc.bin", frame(170) + fields(2300)[:9])
face_at = len(frame(170)) + 16 + 8 + 3 + 12 + 1
write("damaged_face.bin", whole[:face_at + 10])
write("damaged_angles.bin", whole[:-2 - 10])
# Odd values: every flag the other way round, the longest text the dialog takes (255 units: the
# string's long length form), an empty face, negative angles and rectangle edges.
write("arc_text_odd.bin", frame(170) + fields(
    2300, arc=(-2147483648, 0, 2147483647, 1), spacing=0.0, equality=1, italic=0, mirror=0, vertical=0,
    height=1, width=32000, reverse=0, face="", text="".join(chr(0x41 + i % 26) for i in range(255)),
    track=7, start=359, end=0, outward=0, offset=0, cmyk=0, bold=0))
