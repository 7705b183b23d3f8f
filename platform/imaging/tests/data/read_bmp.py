#!/usr/bin/env python3
"""Reads a BMP file with Pillow, an outside reader, and prints its mode, size, resolution and
pixels: "MODE W H XDPI YDPI" on the first line, then one line of 0/1 (black/white) per row,
top row first.
Usage: read_bmp.py FILE
"""
import sys

from PIL import Image

image = Image.open(sys.argv[1])
dpi = image.info.get("dpi", (0, 0))
print(image.mode, image.width, image.height, round(dpi[0]), round(dpi[1]))
grey = image.convert("L")
for y in range(image.height):
    print("".join("1" if grey.getpixel((x, y)) >= 128 else "0" for x in range(image.width)))
