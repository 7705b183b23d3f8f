#!/usr/bin/env python3
"""Writes the symbol file fixtures with Python's struct module, apart from the library's code.

Layout: 64-byte magic, 16-byte version, int32 width, int32 height, 168 reserved bytes,
int32 point count, then per point int32 x, int32 y, uint8 drawing code; little-endian, no padding.
Run from this folder: python3 make_fixtures.py
"""
import struct

MAGIC = b"Tavik PictSign"
VERSION = b"Ver.0.00"


def symbol(points, width=0, height=0, magic=MAGIC, version=VERSION, reserved=b""):
    head = struct.pack("<64s16sii168s", magic, version, width, height, reserved)
    body = b"".join(struct.pack("<iiB", x, y, code) for x, y, code in points)
    return head + struct.pack("<i", len(points)) + body


FIXTURES = {
    "empty.pcf": symbol([]),
    "square.pcf": symbol([(0, 0, 6), (200, 0, 2), (200, 100, 2), (0, 100, 3)], 200, 100),
    "curve.pcf": symbol(
        [(-5, -7, 6), (10, -20, 4), (30, -20, 4), (40, 0, 5), (2147483647, -2147483648, 6), (0, 0, 255)],
        45, 27),
    "foreign_header.pcf": symbol([(1, 2, 6)], 7, 9, magic=b"Some Other Text", version=b"Ver.9.99",
                                 reserved=bytes(range(1, 169))),
}

for name, data in FIXTURES.items():
    with open(name, "wb") as f:
        f.write(data)
