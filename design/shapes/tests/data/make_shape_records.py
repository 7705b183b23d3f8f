#!/usr/bin/env python3
"""Writes the records of the arrow, the star, the talk balloon and the polygon straight from
their layouts: the drawing-object record of the file version's form (make_pict_records.frame
of the picture tests), then, little-endian:
- arrow: the name as an archive string (byte 0xFF, 16-bit 0xFFFE, one length byte, UTF-16LE
  characters; or, in the 8-bit form, the length byte and code page 1252 characters), mirrored
  (16 bits), kind (16 bits), head position and shaft inset (doubles);
- star: x depth and y depth (doubles), the number of tips (uint32);
- balloon: the kind's name as an archive string, mirrored (16 bits), kind (16 bits);
- polygon: the corner count (int32);
each followed, from file version 1000 on, by the CMYK flag (8 bits);
- warning stripe: mirrored (16 bits), stripe width, first and second colour (int32), auto-border
  cut (16 bits), border spacing width and height (doubles), corner ellipse width and height
  (int32), pattern, cut frame kind and rounded corners (16 bits each), then, from file version
  2000 on, the CMYK flag (8 bits): 47 bytes, 46 before 2000.

Also writes damaged records: counts of tips and corners the editor never stores, and records cut
short.

Run it from anywhere: python3 make_shape_records.py; it writes beside itself."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "picture", "tests", "data"))
from make_pict_records import frame  # noqa: E402


def wide(text):
    data = text.encode("utf-16-le")
    return b"\xff" + struct.pack("<H", 0xFFFE) + struct.pack("<B", len(text)) + data


def narrow(text):
    return struct.pack("<B", len(text)) + text.encode("cp1252")


def cmyk(code, flag):
    return struct.pack("<B", flag) if code >= 1000 else b""


def arrow(code, name=None, mirror=1, kind=1, head=37.5, shaft=12.25, flag=1):
    name = wide("Right arrow") if name is None else name
    return (frame(code, 4) + name + struct.pack("<HH", mirror, kind) + struct.pack("<2d", head, shaft)
            + cmyk(code, flag))


def star(code, tips=12, depth=(40.0, 45.5), flag=1):
    return frame(code, 4) + struct.pack("<2d", *depth) + struct.pack("<I", tips) + cmyk(code, flag)


def balloon(code, kind=2, mirror=1, flag=1):
    return (frame(code, 4) + wide("Talk balloon (bold outline)") + struct.pack("<HH", mirror, kind)
            + cmyk(code, flag))


def polygon(code, corners=9, flag=1):
    return frame(code, 4) + struct.pack("<i", corners) + cmyk(code, flag)


def stripe(code, width=250, colors=(3, 9), spacing=(-20.5, 15.25), corner=(60, 60), pattern=1, flag=1):
    b = frame(code, 1) + struct.pack("<H3iH", 1, width, *colors, 1) + struct.pack("<2d", *spacing)
    b += struct.pack("<2i", *corner) + struct.pack("<3H", pattern, 1, 1)
    return b + (struct.pack("<B", flag) if code >= 2000 else b"")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    for code in (6, 999, 1000, 2300):
        write("arrow_%d.bin" % code, arrow(code))
        write("star_%d.bin" % code, star(code))
        write("balloon_%d.bin" % code, balloon(code))
        write("polygon_%d.bin" % code, polygon(code))
    for code in (1000, 1999, 2000, 2300):
        write("stripe_%d.bin" % code, stripe(code))
    write("damaged_stripe.bin", stripe(2300)[:-6])
    write("arrow_narrow_name.bin", arrow(2300, name=narrow("Fl\xe8che")))
    for tips in (0, 2, 31, 0x7FFFFFFF):
        write("damaged_star_%d.bin" % tips, star(2300, tips=tips))
    for corners in (0, 2, 16, -1):
        write("damaged_polygon_%d.bin" % corners, polygon(2300, corners=corners))
    write("damaged_arrow.bin", arrow(2300)[:-5])
    write("damaged_arrow_head.bin", arrow(2300, head=150.0))
    write("damaged_arrow_shaft.bin", arrow(2300, shaft=float("nan")))
    write("damaged_star_depth.bin", star(2300, depth=(30.0, 120.0)))
    write("damaged_balloon.bin", balloon(2300)[:-3])
