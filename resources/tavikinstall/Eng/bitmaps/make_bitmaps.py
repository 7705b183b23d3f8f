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
# The read-me link, hot and not: the word "ReadMe" on a rounded plate; blue is its mask colour.
GLYPHS = {  # 5 x 7
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "d": ["00001", "00001", "01101", "10011", "10001", "10001", "01111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
}
WORD, SCALE = "ReadMe", 2
WORD_LEFT = (100 - (len(WORD) * 6 - 1) * SCALE) // 2
WORD_TOP = (42 - 7 * SCALE) // 2
MASK = (0, 0, 255)


def readme(plate, edge, ink):
    def pixel(x, y):
        if not (4 <= y < 38 and 2 <= x < 98) or (x in (2, 97) and y in (4, 37)):
            return MASK
        column, row = (x - WORD_LEFT) // SCALE, (y - WORD_TOP) // SCALE
        letter, within = divmod(column, 6)
        if x >= WORD_LEFT and y >= WORD_TOP and 0 <= row < 7 and 0 <= letter < len(WORD) and within < 5:
            if GLYPHS[WORD[letter]][row][within] == "1":
                return ink
        if y in (4, 37) or x in (2, 97):
            return edge
        return plate
    return pixel


write_png("readme_hot.png", 100, 42, readme((255, 220, 0), (160, 110, 0), (0, 0, 0)))
write_png("readme.png", 100, 42, readme((200, 200, 200), (110, 110, 110), (40, 40, 40)))
