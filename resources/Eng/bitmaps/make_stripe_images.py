#!/usr/bin/env python3
"""Draws the pattern pictures of the warning stripe dialog, 25 x 25 each: bitmap 263 stripes at 45
degrees, 264 upright stripes, 265 level stripes, black and yellow in a black frame. Run it beside
the bitmaps to remake them."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE, PITCH = 25, 5
BLACK, YELLOW = (0, 0, 0), (255, 220, 0)


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in pixels[y * SIZE:(y + 1) * SIZE] for c in p) for y in range(SIZE))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture(band):
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            edge = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            pixels.append(BLACK if edge or band(x, y) // PITCH % 2 == 0 else YELLOW)
    return pixels


for name, band in (("stripe_diagonal_263.png", lambda x, y: x + y),
                   ("stripe_vertical_264.png", lambda x, y: x),
                   ("stripe_horizontal_265.png", lambda x, y: y)):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png(picture(band)))
