#!/usr/bin/python3
"""Writes one picture in every format the picture insert commands offer, with Pillow, into the
folder named on the command line: a 96 x 72 pixel grid of 12-pixel cells, black all round the
edge, with an inside pattern that no turn or mirror maps onto itself. Prints, on one line each,
the file names written; then the pattern as rows of 0 (white) and 1 (black) cells.

The test compares the dots the printer received with this pattern, so the pictures are written
here by a writer that is not the program's."""

import os
import sys

from PIL import Image

CELL = 12
PATTERN = [
    "11111111",
    "11000001",
    "10010101",
    "10110001",
    "10000011",
    "11111111",
]


def picture(mode):
    img = Image.new("RGB", (CELL * len(PATTERN[0]), CELL * len(PATTERN)), (255, 255, 255))
    for row, line in enumerate(PATTERN):
        for col, cell in enumerate(line):
            if cell == "1":
                img.paste((0, 0, 0), (col * CELL, row * CELL, (col + 1) * CELL, (row + 1) * CELL))
    return img.convert(mode) if mode != "RGB" else img


def main():
    folder = sys.argv[1]
    files = [
        ("grid.png", "RGB", "PNG", {}),
        ("grid.jpg", "RGB", "JPEG", {"quality": 95}),
        ("grid.jpeg", "L", "JPEG", {"quality": 95}),
        ("grid.bmp", "RGB", "BMP", {}),
        ("grid_1bit.bmp", "1", "BMP", {}),
        ("grid.gif", "P", "GIF", {}),
        ("grid.tif", "RGB", "TIFF", {"compression": "tiff_lzw"}),
    ]
    for name, mode, kind, options in files:
        picture(mode).save(os.path.join(folder, name), kind, **options)
        print(name)
    for line in PATTERN:
        print(line)


main()
