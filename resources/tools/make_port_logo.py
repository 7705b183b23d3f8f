#!/usr/bin/env python3
"""Writes the port dialogs' logo (the maker's letters on a blue tile), 66 x 26 RGBA PNG. Outside
the tile the picture is transparent, so the button face shows through."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

WIDTH, HEIGHT, SCALE = 66, 26, 2
GLYPHS = {  # 5 x 7 letters
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
}
TEXT = "KEL"


def pixel(x, y):
    blue = (0, 84, 153, 255)
    white = (255, 255, 255, 255)
    clear = (0, 0, 0, 0)
    r = 5
    cx = min(max(x, r), WIDTH - 1 - r)
    cy = min(max(y, r), HEIGHT - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return clear
    text_width = len(TEXT) * 6 * SCALE - SCALE
    left, top = (WIDTH - text_width) // 2, (HEIGHT - 7 * SCALE) // 2
    gx, gy = (x - left) // SCALE, (y - top) // SCALE
    if x >= left and y >= top and 0 <= gy < 7:
        index, column = divmod(gx, 6)
        if index < len(TEXT) and column < 5 and GLYPHS[TEXT[index]][gy][column] == "1":
            return white
    return blue


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(sys.argv[1], "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))
