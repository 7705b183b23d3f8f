#!/usr/bin/python3
"""Prints a picture file's size and pixels as Pillow decodes them, for the tests' outside check:
a line "width height", then one line a row of "RRGGBBAA" values."""

import sys

from PIL import Image

img = Image.open(sys.argv[1]).convert("RGBA")
print(img.width, img.height)
for y in range(img.height):
    print(" ".join("%02X%02X%02X%02X" % img.getpixel((x, y)) for x in range(img.width)))
