#!/usr/bin/env python3
"""The eight preview backgrounds read as Windows BMP files by Python's struct alone: file header,
40-byte info header, 24 bits a pixel, uncompressed, rows bottom first, and the file size the
headers promise."""
import os
import struct
import sys

folder = sys.argv[1]
failed = False
for i in range(1, 9):
    path = os.path.join(folder, "backimage_%02d.bmp" % i)
    data = open(path, "rb").read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    header, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    stride = (width * bits // 8 + 3) & ~3
    problems = []
    if magic != b"BM": problems.append("no BM magic")
    if size != len(data): problems.append("size %d in the header, %d in the file" % (size, len(data)))
    if header != 40 or planes != 1 or bits != 24 or compression != 0: problems.append("not a plain 24-bit DIB")
    if width <= 0 or height <= 0: problems.append("not a bottom-up picture")
    if offset != 54 or offset + stride * height != len(data): problems.append("pixel rows do not fill the file")
    if len(set(data[offset:offset + stride * height])) < 2: problems.append("a single value throughout")
    if problems:
        failed = True
        print("%s: %s" % (path, "; ".join(problems)))
sys.exit(1 if failed else 0)
