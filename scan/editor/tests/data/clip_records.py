#!/usr/bin/env python3
"""Writes the outline records of the editor tests with Python's struct module, independently
of the code under test: the archive's count (a 16-bit word, or 0xFFFF and a 32-bit count from
65535 on), then each point as int32 x, int32 y and a 32-bit type word, little-endian.

Usage: clip_records.py FOLDER
Points of record "points_N": point i = (i * 7 - 300, 1000 - i * 3, TYPE) where TYPE is 6 at the
start of every loop of four points, 4 for the two points after it, 0x105 for the fourth, so the
record is N/4 closed loops of one Bezier segment, all selected but the move-to points.
"""
import os
import struct
import sys


def point(i):
    kind = i % 4
    type_word = {0: 6, 1: 4, 2: 4, 3: 0x105}[kind]
    return struct.pack("<iiI", i * 7 - 300, 1000 - i * 3, type_word)


def count(n):
    if n < 0xFFFF:
        return struct.pack("<H", n)
    return struct.pack("<HI", 0xFFFF, n)


folder = sys.argv[1]
for n in (0, 4, 65532, 65536):
    with open(os.path.join(folder, "points_%d.bin" % n), "wb") as f:
        f.write(count(n) + b"".join(point(i) for i in range(n)))
