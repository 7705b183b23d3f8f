#!/usr/bin/env python3
"""Draws the setup launcher's pictures (plain shapes) into PNG files beside this script."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


write_png("banner.png", 250, 120, lambda x, y: (20 + x // 4, 40 + y // 3, 120 + y))
# The read-me link, hot and not; blue is its mask colour.
write_png("readme_hot.png", 100, 42, lambda x, y: (255, 220, 0) if 4 < y < 38 else (0, 0, 255))
write_png("readme.png", 100, 42, lambda x, y: (200, 200, 200) if 4 < y < 38 else (0, 0, 255))
