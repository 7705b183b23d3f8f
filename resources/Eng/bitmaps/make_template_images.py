#!/usr/bin/env python3
"""Draws the pictures of the templates dialog's lists, 16 x 16 each on white (the mask colour):
bitmap 142, a closed and an open group folder; bitmap 145, a label file (the one in use) and three
spares of the same look in other colours. Run it beside the bitmaps to remake them."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)


def png(width, pixels):
    height = len(pixels) // width
    rows = [pixels[y * width:(y + 1) * width] for y in range(height)]
    raw = b"".join(b"\0" + bytes(c for p in r for c in p) for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def folder(x, y, opened):
    body, edge = ((250, 210, 90) if opened else (230, 180, 60)), (120, 80, 0)
    if 1 <= x <= 6 and y in (3, 4):
        return edge if y == 3 or x in (1, 6) else body
    top = 7 if opened else 5
    if 1 <= x <= 14 and top <= y <= 13:
        return edge if x in (1, 14) or y in (top, 13) else body
    if not opened and 1 <= x <= 14 and y in (4,):
        return edge if x in (1, 14) else body
    return WHITE


def label(x, y, colour):
    # A rounded label sheet on a tape.
    if 2 <= x <= 13 and 2 <= y <= 13:
        corner = (x in (2, 13)) and (y in (2, 13))
        if corner:
            return WHITE
        if x in (2, 13) or y in (2, 13):
            return (0, 0, 0)
        return colour if 5 <= y <= 7 and 4 <= x <= 11 else (255, 255, 230)
    return WHITE


w, pixels = 32, [folder(x % 16, y, x >= 16) for y in range(16) for x in range(32)]
open(os.path.join(HERE, "template_groups_142.png"), "wb").write(png(w, pixels))
colours = [(0, 90, 200), (200, 40, 40), (40, 150, 40), (120, 120, 120)]
pixels = [label(x % 16, y, colours[x // 16]) for y in range(16) for x in range(64)]
open(os.path.join(HERE, "template_files_145.png"), "wb").write(png(64, pixels))
