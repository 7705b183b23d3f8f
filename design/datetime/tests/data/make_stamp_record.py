#!/usr/bin/env python3
"""Prints, as hex, the date/time stamp's own part of its record, written with struct apart from
the program's writer: 13 int32 values, two archive strings (wide form), then a byte for the
blank between date and time (left out with --old, as files before version code 102 have it).

usage: make_stamp_record.py [--old]"""
import struct
import sys


def wide(text):
    return struct.pack("<BHB", 0xFF, 0xFFFE, len(text)) + text.encode("utf-16-le")


numbers = [41, 12, 1, 2, 0, 1, 3, 90, 2024, 2, 29, 23, 59]
record = struct.pack("<13i", *numbers) + wide("yymdd") + wide("hf")
if "--old" not in sys.argv:
    record += struct.pack("<B", 1)
print(record.hex())
