#!/usr/bin/env python3
"""Checks a 1-bit BMP against its source picture thresholded by Pillow, an outside reader.

Usage: threshold_check.py SOURCE BMP THRESHOLD
Prints "MODE W H XDPI MISMATCHES": the BMP's mode, size and resolution, and how many pixels
differ from the source's grey (ITU-R 601 luma) taken as white at or above the threshold.
"""
import sys

from PIL import Image

source = Image.open(sys.argv[1]).convert("L")
saved = Image.open(sys.argv[2])
threshold = int(sys.argv[3])
mono = saved.convert("L")
mismatches = 0
for y in range(source.height):
    for x in range(source.width):
        want = 255 if source.getpixel((x, y)) >= threshold else 0
        got = 255 if mono.getpixel((x, y)) >= 128 else 0
        mismatches += want != got
dpi = saved.info.get("dpi", (0, 0))
print(saved.mode, saved.width, saved.height, round(dpi[0]), mismatches)
