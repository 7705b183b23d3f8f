#!/usr/bin/env python3
"""Draws the pictures of the cell-alignment panel and of the "Table Cell Alignment" dialog:
for each of the nine places in a cell a cell outline with a small object in that place, in black
(enabled) and in grey (disabled), and the margin picture (an object with its selection handles
and an arrow to each side of the cell).

Run it from anywhere: python3 make_cell_align_images.py; it writes beside itself."""

import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
NORMAL = range(350, 359)
DISABLED = [367, 360, 364, 361, 362, 363, 365, 359, 366]


def place_picture(k, ink):
    img = Image.new("RGB", (24, 24), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([1, 1, 22, 22], outline=ink)
    col, row = k % 3, k // 3
    x = 4 + col * 6
    y = 4 + row * 6
    d.rectangle([x, y, x + 4, y + 4], fill=ink)
    return img


def margin_picture():
    img = Image.new("RGB", (120, 66), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([2, 2, 117, 63], outline=(0, 0, 0))
    d.rectangle([40, 22, 79, 43], outline=(0, 0, 0))
    for x, y in ((40, 22), (79, 22), (40, 43), (79, 43)):
        d.rectangle([x - 2, y - 2, x + 2, y + 2], fill=(255, 255, 255), outline=(0, 0, 0))
    for a, b in (((60, 4), (60, 19)), ((60, 47), (60, 61)), ((4, 33), (37, 33)), ((83, 33), (115, 33))):
        d.line([a, b], fill=(0, 0, 255))
    return img


if __name__ == "__main__":
    for k, (n, g) in enumerate(zip(NORMAL, DISABLED)):
        place_picture(k, (0, 0, 0)).save(os.path.join(HERE, "cell_align_%d.png" % n))
        place_picture(k, (160, 160, 160)).save(os.path.join(HERE, "cell_align_%d.png" % g))
    margin_picture().save(os.path.join(HERE, "cell_margins_258.png"))
