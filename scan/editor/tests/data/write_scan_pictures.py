#!/usr/bin/env python3
"""Writes pictures for the imaging-kit tests with Pillow, an outside writer.

Usage: write_scan_pictures.py FOLDER
line.bmp: 1 bit, 40 x 20 at 300 dpi, black left half. grey.tif: 8-bit grey, 40 x 20 at 200 dpi,
grey level x * 6 in column x. colour.jpg: 40 x 20 at 150 dpi, red.
"""
import os
import sys

from PIL import Image

folder = sys.argv[1]
line = Image.new("1", (40, 20), 1)
line.paste(0, (0, 0, 20, 20))
line.save(os.path.join(folder, "line.bmp"), dpi=(300, 300))
grey = Image.new("L", (40, 20))
grey.putdata([x * 6 for y in range(20) for x in range(40)])
grey.save(os.path.join(folder, "grey.tif"), dpi=(200, 200))
Image.new("RGB", (40, 20), (255, 0, 0)).save(os.path.join(folder, "colour.jpg"), dpi=(150, 150), quality=95)
