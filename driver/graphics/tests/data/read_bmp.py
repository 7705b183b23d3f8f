#!/usr/bin/env python3
"""Reads a Windows bitmap file on its own terms and prints what the driver's tests check.

Usage: read_bmp.py FILE X,Y [X,Y ...]
Prints: width height bits_per_pixel size_matches palette_entries(hex BGR0, comma separated)
        then the palette index of each requested pixel, one per line.
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:2] != b"BM":
    sys.exit("not a bitmap file")
file_size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
header, width, height, planes, bpp = struct.unpack_from("<IiiHH", data, 14)
colours = 1 << bpp
palette = [data[54 + 4 * i: 58 + 4 * i].hex() for i in range(colours)]
row_size = ((width * bpp + 31) // 32) * 4
rows = abs(height)
size_matches = file_size == len(data) == offset + rows * row_size
print(width, height, bpp, int(size_matches), ",".join(palette))
for point in sys.argv[2:]:
    x, y = (int(v) for v in point.split(","))
    row = y if height < 0 else rows - 1 - y
    start = offset + row * row_size
    if bpp == 1:
        value = (data[start + x // 8] >> (7 - x % 8)) & 1
    else:
        byte = data[start + x // 2]
        value = byte >> 4 if x % 2 == 0 else byte & 0xF
    print(value)
