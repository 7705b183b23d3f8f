#!/usr/bin/python3
"""Writes a picture of coloured blocks, a disc and a diagonal (PNG, RGB) on white and prints its
silhouette as Pillow reads the file back: a line "width height", then one line a row of '#' for
a pixel that is not white and '.' for a white one. Light colours (yellow, cyan) are part of the
silhouette as dark ones are: a colour picture copied to black and white keeps every pixel that
is not the white background."""

import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 48, 32
img = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 255))
draw = ImageDraw.Draw(img)
draw.rectangle((2, 2, 13, 9), fill=(200, 0, 0))        # red
draw.rectangle((16, 2, 27, 9), fill=(255, 240, 0))     # yellow
draw.rectangle((30, 2, 45, 9), fill=(0, 0, 140))       # navy
draw.ellipse((4, 13, 21, 29), fill=(0, 120, 0))        # green disc
draw.rectangle((26, 13, 45, 29), fill=(0, 230, 230))   # cyan
draw.line((26, 29, 45, 13), fill=(40, 40, 40), width=2)  # a dark diagonal across it
img.save(sys.argv[1])

back = Image.open(sys.argv[1]).convert("RGB")
print(back.width, back.height)
for y in range(back.height):
    print("".join("." if back.getpixel((x, y)) == (255, 255, 255) else "#" for x in range(back.width)))
