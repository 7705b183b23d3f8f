#!/usr/bin/env python3
"""Draws the pictures of the label setup print's layout choices, 60 x 54 each: bitmap 345 the one
label designed, 369 every label on one page, 370 sheet pages with the last one shortened, 371 sheet
pages of full length. Labels are grey boxes on white pages in a black frame. Run it beside the
bitmaps to remake them."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 60, 54
BLACK, WHITE, GREY, BLUE = (0, 0, 0), (255, 255, 255), (160, 160, 160), (0, 90, 200)


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in pixels[y * W:(y + 1) * W] for c in p) for y in range(H))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture(pages):
    """pages: list of (x, y, w, h, label rows); each page holds label rows of two labels."""
    pixels = [WHITE] * (W * H)
    def box(x0, y0, x1, y1, colour, fill):
        for y in range(y0, y1):
            for x in range(x0, x1):
                if fill or x in (x0, x1 - 1) or y in (y0, y1 - 1):
                    pixels[y * W + x] = colour
    for x, y, w, h, rows in pages:
        box(x, y, x + w, y + h, BLACK, False)
        for r in range(rows):
            for c in range(2):
                lx, ly = x + 3 + c * ((w - 6) // 2 + 1), y + 3 + r * 8
                box(lx, ly, lx + (w - 8) // 2, ly + 6, GREY, True)
    return pixels


def single():
    pixels = [WHITE] * (W * H)
    for y in range(14, 40):
        for x in range(12, 48):
            edge = x in (12, 47) or y in (14, 39)
            pixels[y * W + x] = BLACK if edge else (BLUE if 20 <= y < 34 and 18 <= x < 42 and (x + y) % 4 == 0 else WHITE)
    return pixels


IMAGES = {
    345: single(),
    369: picture([(16, 2, 28, 50, 6)]),
    370: picture([(2, 2, 26, 35, 4), (32, 2, 26, 19, 2)]),
    371: picture([(2, 2, 26, 35, 4), (32, 2, 26, 35, 2)]),
}

NAMES = {345: "label_design_345.png", 369: "label_one_page_369.png", 370: "label_pages_saving_370.png",
         371: "label_pages_371.png"}

if __name__ == "__main__":
    for number, pixels in IMAGES.items():
        with open(os.path.join(HERE, NAMES[number]), "wb") as f:
            f.write(png(pixels))
