#!/usr/bin/env python3
"""Draws the four preset icons of the line text dialog (216-219): the band between the top and
bottom guide lines of each preset, dark on white, 32 x 32. Run it beside the icons to remake them."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32
# Top start, top end, bottom start, bottom end in percent of the height.
PRESETS = {216: (0, 25, 100, 75), 217: (25, 0, 75, 100), 218: (0, 50, 50, 100), 219: (50, 0, 100, 50)}


def png(rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


for icon, (t0, t1, b0, b1) in PRESETS.items():
    margin = 2
    span = SIZE - 2 * margin - 1
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            f = min(max((x - margin) / span, 0.0), 1.0)
            top = margin + (t0 + (t1 - t0) * f) * span / 100
            bottom = margin + (b0 + (b1 - b0) * f) * span / 100
            inside = margin <= x <= SIZE - margin - 1 and top <= y <= bottom
            edge = inside and (y - top < 1.0 or bottom - y < 1.0)
            row += (0, 0, 0) if edge else (64, 96, 160) if inside else (255, 255, 255)
        rows.append(row)
    with open(os.path.join(HERE, "line_text_%d.png" % icon), "wb") as f:
        f.write(png(rows))
