#!/usr/bin/env python3
"""Writes a colour picture of grey shades with Pillow: 64 x 16 at 300 dpi, pixel (x, y) has the
grey (4x + y) % 256 in all three channels.
Usage: grey_ramp.py FILE
"""
import sys

from PIL import Image

image = Image.new("RGB", (64, 16))
image.putdata([((4 * x + y) % 256,) * 3 for y in range(16) for x in range(64)])
image.save(sys.argv[1], dpi=(300, 300))
