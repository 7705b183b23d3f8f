#!/usr/bin/env python3
"""Draws the GHS wizard's help mark (bitmap 693), 14 x 18: a grey disc with a white question mark,
on the pages' grey. The pages put their tooltips on it. Run it beside the bitmaps to remake it."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 14, 18
PAGE, DISC, MARK = (222, 222, 222), (150, 150, 150), (255, 255, 255)

QUESTION = ["01110", "10001", "00001", "00010", "00100", "00000", "00100"]


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture():
    cx, cy, r = WIDTH / 2, HEIGHT / 2, 6.5
    img = [[DISC if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r else PAGE for x in range(WIDTH)]
           for y in range(HEIGHT)]
    # The glyph at its own size, centred on the disc.
    left, top = (WIDTH - 5) // 2, (HEIGHT - 7) // 2
    for gy, line in enumerate(QUESTION):
        for gx, bit in enumerate(line):
            if bit == "1":
                img[top + gy][left + gx] = MARK
    return img


if __name__ == "__main__":
    with open(os.path.join(HERE, "ghs_wizard_693.png"), "wb") as f:
        f.write(png(picture()))
