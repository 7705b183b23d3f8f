#!/usr/bin/env python3
"""Writes the test pictures of the picture-file tests with Pillow, an outside writer.

Usage: write_pictures.py FOLDER
rgba.png has its top-left pixel transparent (black, alpha 0).
Every picture is 37 x 23 pixels at 300 x 200 dots an inch (JPEG: 300 x 300) and shows the
pattern the test expects: line art black where (7x + 3y) % 11 < 5, grey (13x + 7y) % 256,
colour (x * 6, y * 11, (x + y) * 4); JPEG pictures use 8 x 8 blocks of the pattern's value at
the block's corner so that they survive the compression.
"""
import os
import sys

from PIL import Image

W, H = 37, 23
folder = sys.argv[1]


def mono(x, y):
    return 0 if (7 * x + 3 * y) % 11 < 5 else 255


def grey(x, y):
    return (13 * x + 7 * y) % 256


def rgb(x, y):
    return (x * 6 % 256, y * 11 % 256, (x + y) * 4 % 256)


def picture(mode, value, block=1):
    image = Image.new(mode, (W, H))
    image.putdata([value(x - x % block, y - y % block) for y in range(H) for x in range(W)])
    return image


def save(image, name, **options):
    image.save(os.path.join(folder, name), **options)


save(picture("1", mono), "mono.bmp", dpi=(300, 200))
save(picture("L", grey), "grey.bmp", dpi=(300, 200))
save(picture("RGB", rgb), "rgb.bmp", dpi=(300, 200))
save(picture("1", mono), "mono.tif", dpi=(300, 200))
save(picture("L", grey), "grey.tif", dpi=(300, 200))
save(picture("RGB", rgb), "rgb.tif", dpi=(300, 200))
save(picture("1", mono), "mono_g4.tif", dpi=(300, 200), compression="group4")
save(picture("RGB", rgb), "rgb.png", dpi=(300, 200))
clear = picture("RGBA", lambda x, y: rgb(x, y) + (255,))
clear.putpixel((0, 0), (0, 0, 0, 0))
save(clear, "rgba.png", dpi=(300, 200))
save(picture("L", grey, 8), "grey.jpg", dpi=(300, 300), quality=100)
save(picture("RGB", rgb, 8), "rgb.jpg", dpi=(300, 300), quality=100, subsampling=0)
