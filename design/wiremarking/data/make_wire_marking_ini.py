#!/usr/bin/env python3
"""Writes WireMarking.ini, the cable cross-section profiles shipped with the program.

Section [WireShape_V1]: "Entry" holds the number of profiles; each profile is a key whose value
is the 48-byte record (int32 shape, 4 padding bytes, float64 diameter, thickness, width, float32
corner radius, 4 padding bytes, float64 circumference; millimetres, little-endian) as two
upper-case hexadecimal digits a byte followed by a checksum byte (the byte sum modulo 256).

The sizes are the project's own choice of typical nominal outer dimensions of common cables
(see README.md beside this script); every profile carries all five lengths.

Usage: make_wire_marking_ini.py OUTPUT
"""
import math
import struct
import sys

CIRCLE, OVAL, RECTANGLE, OTHERS = 0, 1, 2, 3

# (name, shape, diameter, thickness, width, corner radius, circumference), millimetres.
ROUND = [
    ("Single core 1.5 mm2", 3.0),
    ("Single core 2.5 mm2", 3.6),
    ("Single core 4 mm2", 4.2),
    ("Single core 6 mm2", 4.8),
    ("Single core 10 mm2", 6.0),
    ("Single core 16 mm2", 7.2),
    ("Sheathed 3 x 1.5 mm2", 8.5),
    ("Sheathed 3 x 2.5 mm2", 9.5),
    ("Sheathed 5 x 1.5 mm2", 10.0),
    ("Sheathed 5 x 2.5 mm2", 11.0),
    ("Coaxial 75 ohm thin", 6.1),
    ("Coaxial 75 ohm", 6.9),
    ("Network cable", 6.2),
    ("Control cable 12 cores", 12.5),
]
FLAT = [  # oval: rounded ends
    ("Flat 2 x 0.75 mm2", 3.0, 6.0),
    ("Flat 3 x 1.5 mm2", 4.5, 10.5),
    ("Flat 3 x 2.5 mm2", 5.0, 12.0),
]
RECT = [  # rectangle: thickness, width, corner radius
    ("Ribbon 10 way", 1.3, 12.7, 0.3),
    ("Ribbon 20 way", 1.3, 25.4, 0.3),
    ("Flat duct 10 x 20", 10.0, 20.0, 1.0),
]
OTHER = [  # others: circumference of an irregular bundle
    ("Bundle 30 mm around", 30.0),
    ("Bundle 60 mm around", 60.0),
]


def profiles():
    for name, d in ROUND:
        yield name, CIRCLE, d, d, d, 0.0, round(math.pi * d, 2)
    for name, t, w in FLAT:
        yield name, OVAL, t, t, w, 0.0, round(math.pi * t + 2 * (w - t), 2)
    for name, t, w, r in RECT:
        yield name, RECTANGLE, t, t, w, r, round(2 * (t + w) - (8 - 2 * math.pi) * r, 2)
    for name, c in OTHER:
        yield name, OTHERS, round(c / math.pi, 2), 4.0, 6.0, 0.0, c


def value(shape, d, t, w, r, c):
    record = struct.pack("<i4xdddf4xd", shape, d, t, w, r, c)
    assert len(record) == 48
    return record.hex().upper() + "%02X" % (sum(record) % 256)


def main():
    rows = list(profiles())
    names = [row[0] for row in rows]
    assert len(set(n.lower() for n in names)) == len(names), "names compare without case"
    for n in names:
        assert 1 <= len(n) <= 100 and not any(ch in n for ch in "=[]"), n
    lines = ["[WireShape_V1]", "Entry=%d" % len(rows)]
    lines += ["%s=%s" % (row[0], value(*row[1:])) for row in rows]
    with open(sys.argv[1], "w", encoding="utf-8", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))


if __name__ == "__main__":
    main()
