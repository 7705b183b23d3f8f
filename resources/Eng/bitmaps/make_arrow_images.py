#!/usr/bin/env python3
"""Draws the pictures of the arrow dialog that explain its sliders, 78 x 53 each: bitmap 140 a left
arrow, 141 a right one, with W measuring the shaft's thickness and H the head's length. Run it
beside the bitmaps to remake them."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 78, 53
WHITE, BLACK, GREY, BLUE = (255, 255, 255), (0, 0, 0), (192, 192, 192), (0, 0, 160)

GLYPHS = {
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
}


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in pixels[y * WIDTH:(y + 1) * WIDTH] for c in p) for y in range(HEIGHT))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def inside(poly, x, y):
    """Even-odd test of the pixel centre against a closed polygon."""
    px, py, hit = x + 0.5, y + 0.5, False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def picture():
    """The left arrow: head from x 4 to 30, shaft from 30 to 58 between y 18 and 34."""
    arrow = [(58, 18), (30, 18), (30, 6), (4, 26), (30, 46), (30, 34), (58, 34)]
    img = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if inside(arrow, x, y):
                img[y][x] = GREY
    for (x1, y1), (x2, y2) in zip(arrow, arrow[1:] + arrow[:1]):
        steps = max(abs(x2 - x1), abs(y2 - y1))
        for i in range(steps + 1):
            img[round(y1 + (y2 - y1) * i / steps)][round(x1 + (x2 - x1) * i / steps)] = BLACK
    # W: the shaft's thickness, measured to its right; H: the head's length, measured below.
    for y in range(18, 35):
        img[y][64] = BLUE
    for x in (62, 63, 65, 66):
        img[18][x] = img[34][x] = BLUE
    for x in range(4, 31):
        img[50][x] = BLUE
    for y in (48, 49, 51, 52):
        img[y][4] = img[y][30] = BLUE
    for letter, left, top in (("W", 68, 23), ("H", 34, 46)):
        for row, bits in enumerate(GLYPHS[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    img[top + row][left + col] = BLUE
    return img


def mirrored(img):
    """The right arrow: the picture turned over left to right (W and H read the same turned)."""
    return [list(reversed(row)) for row in img]


left = picture()
for name, img in (("arrow_left_140.png", left), ("arrow_right_141.png", mirrored(left))):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png([p for row in img for p in row]))
