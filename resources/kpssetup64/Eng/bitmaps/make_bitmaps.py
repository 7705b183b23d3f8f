#!/usr/bin/env python3
"""Draws the setup wizard's pictures (plain shapes) into PNG files beside this script."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def box(x0, y0, x1, y1, colour, background):
    return lambda x, y: colour if x0 <= x < x1 and y0 <= y < y1 else background


MAGENTA = (255, 0, 255)
# The maker's word mark in navy; the light grey around it is the key colour the windows leave
# transparent.
LETTERS = {"K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
           "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
           "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"]}


def logo(x, y):
    scale, left, top = 3, 6, 2
    column, row = (x - left) // scale, (y - top) // scale
    letter, within = divmod(column, 6)
    if 0 <= row < 7 and 0 <= letter < 3 and within < 5 and x >= left and y >= top:
        if LETTERS["KEL"[letter]][row][within] == "1":
            return (0, 0, 128)
    return (192, 192, 192)


write_png("logo.png", 64, 24, logo)
write_png("install_side.png", 110, 230, lambda x, y: (0, 60 + 120 * y // 230, 160))
write_png("uninstall_side.png", 110, 230, lambda x, y: (60 + 120 * y // 230, 0, 90))
write_png("banner.png", 300, 60, lambda x, y: (0, 0, 128 + 127 * x // 300) if 10 < y < 50 else MAGENTA)
write_png("parallel.png", 80, 50, box(5, 15, 75, 35, (90, 90, 90), MAGENTA))
write_png("usb.png", 80, 50, box(10, 18, 60, 32, (40, 40, 160), MAGENTA))
write_png("lan.png", 80, 50, box(15, 12, 65, 38, (30, 120, 30), MAGENTA))
