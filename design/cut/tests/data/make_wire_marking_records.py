#!/usr/bin/env python3
"""Writes wire-marking cut line record fixtures straight from the record layout: the
drawing-object record (written by the outline picture's script, which this one imports), then
the line's 104 bytes, little-endian: kind (16 bits), profile (int32), diameter, vertical and
horizontal cross-section sizes (doubles), the cross-section corner radius twice (int32),
circumference (double), label width (int32), label corner radius twice (int32), automatic
corner radius (8 bits), overlap length and share, laminate length and turns, tack length and
share, flag band width, flag distance, flag length (int32 each), second radius twice (int32)
and automatic second radius (8 bits).

Also writes a record cut short in its last block and a seed for the fuzz target.

Run it from anywhere: python3 make_wire_marking_records.py; it writes beside itself."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "picture", "tests", "data"))
from make_pict_records import frame  # noqa: E402


def wire(kind=10, profile=2, diameter=72.5, vertical=41.25, horizontal=66.0, section_radius=7,
         circumference=230.0, width=180, corner=12, auto_corner=1, overlap=(45, 30),
         laminate=(55, 125), tack=(35, 10), band=60, distance=70, flag=420, second=9, auto_second=1):
    b = struct.pack("<H", kind) + struct.pack("<i", profile)
    b += struct.pack("<3d", diameter, vertical, horizontal)
    b += struct.pack("<2i", section_radius, section_radius)
    b += struct.pack("<d", circumference) + struct.pack("<i", width)
    b += struct.pack("<2i", corner, corner) + struct.pack("<B", auto_corner)
    b += struct.pack("<9i", *overlap, *laminate, *tack, band, distance, flag)
    b += struct.pack("<2i", second, second) + struct.pack("<B", auto_second)
    assert len(b) == 104
    return b


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


write(os.path.join(HERE, "wire_marking_2300.bin"), frame(2300, 1) + wire())
write(os.path.join(HERE, "wire_marking_6.bin"), frame(6, 1) + wire(kind=13, profile=3, auto_corner=0, auto_second=0))
write(os.path.join(HERE, "damaged_wire_marking_short.bin"), (frame(2300, 1) + wire())[:-5])
corpus = os.path.join(HERE, "..", "..", "fuzz", "corpus")
os.makedirs(corpus, exist_ok=True)
# The fuzz target's first byte picks the file version: 6 (0) or 2300 (1).
write(os.path.join(corpus, "wire_marking_2300"), bytes([1]) + frame(2300, 1) + wire())
write(os.path.join(corpus, "wire_marking_6"), bytes([0]) + frame(6, 1) + wire(kind=5, profile=0))
