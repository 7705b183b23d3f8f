#!/usr/bin/env python3
"""Draws the eight alignment pictures of the text box with border dialog, 26 x 27 each: two short
lines of capital-letter blocks placed flush left, centred, flush right, spread over the width, at
the top, in the middle, at the bottom, and spread over the height. Run it beside the icons."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 26, 27


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in pixels[y * W:(y + 1) * W] for c in p) for y in range(H))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def picture(lines):
    """lines: (x, y, letters, gap) per line; each letter a 3 x 5 block."""
    pixels = [(255, 255, 255)] * (W * H)
    for x0, y0, letters, gap in lines:
        for k in range(letters):
            for dy in range(5):
                for dx in range(3):
                    x, y = x0 + k * (3 + gap) + dx, y0 + dy
                    if 0 <= x < W and 0 <= y < H:
                        pixels[y * W + x] = (0, 0, 0)
    return pixels


PICTURES = {
    43041: [(2, 7, 4, 1), (2, 15, 3, 1)],
    43042: [(5, 7, 4, 1), (7, 15, 3, 1)],
    43043: [(9, 7, 4, 1), (13, 15, 3, 1)],
    474: [(2, 7, 4, 4), (2, 15, 3, 8)],
    471: [(5, 2, 4, 1), (7, 9, 3, 1)],
    472: [(5, 7, 4, 1), (7, 15, 3, 1)],
    473: [(5, 13, 4, 1), (7, 20, 3, 1)],
    475: [(5, 2, 4, 1), (7, 20, 3, 1)],
}

for ident, lines in PICTURES.items():
    with open(os.path.join(HERE, "frame_text_%d.png" % ident), "wb") as f:
        f.write(png(picture(lines)))
