#!/usr/bin/python3
"""Writes the linked image and linked symbol record fixtures straight from the record layouts.

Linked image: the drawing-object record, then little-endian the CMYK flag (8 bits), quarter
turns, alignment, picture width and height in pixels, the byte count N (32 bits each), the N
bytes of the picture file, the field name and the kept second string (archive strings: FF FE FF,
a one-byte count, UTF-16LE).

Linked symbol: the drawing-object record, the field name, the linked path, the colour-set flag
and the child kind (32 bits each); the CMYK flag (32 bits) in files of version 1310 and from 1410;
the child's record (an outline picture for kind 1); the print-"Invalid" flag from 2200 and the
mirror flag from 2300 (32 bits each).

Also damaged records: a picture byte count beyond the record, and records cut inside their fields.

Run it from anywhere: /usr/bin/python3 make_merge_records.py; it writes beside itself."""

import io
import os
import struct
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "picture", "tests", "data"))
from make_pict_records import frame, pict  # noqa: E402


def string(text):
    data = text.encode("utf-16-le")
    assert len(text) < 255
    return b"\xff\xfe\xff" + struct.pack("<B", len(text)) + data


def picture_bytes():
    """A 40 x 10 picture: black left half, white right half."""
    img = Image.new("RGB", (40, 10), (255, 255, 255))
    for y in range(10):
        for x in range(20):
            img.putpixel((x, y), (0, 0, 0))
    out = io.BytesIO()
    img.save(out, "PNG")
    return out.getvalue()


def merge_image(code, png, count=None, field="Picture", reserved=""):
    count = len(png) if count is None else count
    b = frame(code, 1) + struct.pack("<B", 1) + struct.pack("<3i", 1, 2, 40) + struct.pack("<i", 10)
    b += struct.pack("<I", count) + png + string(field) + string(reserved)
    return b


def merge_symbol(code, kind, color=3, cmyk=1, invalid=0, mirror=1):
    b = frame(code, color) + string("Clip") + string("/tmp/star.pcf") + struct.pack("<2I", 1, kind)
    if code == 1310 or code >= 1410:
        b += struct.pack("<I", cmyk)
    if kind == 1:
        b += pict(code, color=color, cmyk=1)
    if code >= 2200:
        b += struct.pack("<I", invalid)
    if code >= 2300:
        b += struct.pack("<I", mirror)
    return b


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    png = picture_bytes()
    write("halves.png", png)
    icon = io.BytesIO()
    Image.new("RGB", (16, 16), (0, 0, 0)).save(icon, "ICO")
    write("black.ico", icon.getvalue())
    write("merge_image_2300.bin", merge_image(2300, png))
    write("merge_image_1000.bin", merge_image(1000, png))
    write("damaged_merge_image_count.bin", merge_image(2300, png, count=len(png) + 100))
    whole = merge_image(2300, png)
    write("damaged_merge_image_field.bin", whole[:len(whole) - len(string("")) - 4])
    for code in (1200, 1310, 1410, 2100, 2200, 2300):
        for kind in (0, 1):
            write("merge_symbol_%d_kind%d.bin" % (code, kind), merge_symbol(code, kind))
    # A colour index of a process colour and no child: files before the flag derive it from there.
    write("merge_symbol_1200_process.bin", merge_symbol(1200, 0, color=20))
    sym = merge_symbol(2300, 1)
    write("damaged_merge_symbol_child.bin", sym[:len(sym) - 40])
