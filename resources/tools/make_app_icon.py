#!/usr/bin/env python3
"""Writes the application icon (a label with a cut corner on a blue tile), 32 x 32 RGBA PNG."""
import struct
import sys
import zlib

SIZE = 32


def pixel(x, y):
    blue = (0, 84, 153, 255)
    white = (255, 255, 255, 255)
    clear = (0, 0, 0, 0)
    # Rounded tile.
    r = 5
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return clear
    # The label: a white rectangle with its top-right corner cut, and three print lines.
    if 7 <= x <= 24 and 6 <= y <= 25 and not (x - 18 > y - 6):
        if 10 <= x <= 20 and y in (12, 16, 20):
            return blue
        return white
    return blue


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(sys.argv[1], "wb") as f:
        f.write(png(SIZE, SIZE, rows))
