#!/usr/bin/env python3
"""Writes arch shape record fixtures straight from the record layout: the drawing-object record of
the file version's form (taken from the document's own fixtures), then the arch's fields,
little-endian: start and end angle, band width and tracking band width as 32-bit integers, the
inner-contour, mirror and circle flags as 16 bits each, and the CMYK flag as one byte only from
version 1000 on. Also a record cut short inside the flags.

Run it from anywhere: python3 make_arc_rect_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")


def frame(size):
    with open(os.path.join(FRAMES, "frame_%d.bin" % size), "rb") as f:
        return f.read()


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


def fields(code, start=27000, end=4500, band=180, track=170, inner=0, mirror=1, circle=1, cmyk=1):
    b = struct.pack("<iiii", start, end, band, track)
    b += struct.pack("<HHH", inner, mirror, circle)
    if code >= 1000:
        b += struct.pack("<B", cmyk)
    return b


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (6, 999, 1000, 2300):
    write("arc_rect_%d.bin" % code, frame(frame_size(code)) + fields(code))
write("arc_rect_odd.bin", frame(170) + fields(2300, start=0, end=35999, band=32000, track=10, inner=1, mirror=0,
                                             circle=0, cmyk=0))
write("damaged_arc_rect.bin", (frame(170) + fields(2300))[:-4])
