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


class Canvas:
    """A picture drawn in layers: later shapes cover earlier ones."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[MAGENTA] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 1, colour)
        self.rect(x0, y1 - 1, x1, y1, colour)
        self.rect(x0, y0, x0 + 1, y1, colour)
        self.rect(x1 - 1, y0, x1, y1, colour)

    def trapezoid(self, x0, x1, y0, y1, inset, colour):
        """Wide at the top, `inset` pixels narrower on each side at the bottom."""
        for y in range(y0, y1):
            d = inset * (y - y0) // max(1, y1 - y0 - 1)
            self.rect(x0 + d, y, x1 - d, y + 1, colour)

    def cable(self, x0, x1, y_mid, thickness, colour, shade):
        """A round cable: its colour with a darker lower edge."""
        top = y_mid - thickness // 2
        self.rect(x0, top, x1, top + thickness, colour)
        self.rect(x0, top + thickness - 2, x1, top + thickness, shade)

    def pixel(self, x, y):
        return self.px[y][x]


METAL, METAL_DARK, METAL_LIGHT = (170, 170, 176), (100, 100, 108), (215, 215, 222)
BODY_GREY, BODY_DARK = (70, 70, 76), (40, 40, 44)


def parallel():
    """A parallel printer cable: grey cable into a moulded hood and a 25-pin D-sub shell."""
    c = Canvas(80, 50)
    c.cable(0, 30, 25, 8, (120, 120, 126), (90, 90, 96))
    c.rect(28, 12, 46, 38, (150, 150, 156))          # the hood
    c.frame(28, 12, 46, 38, METAL_DARK)
    c.rect(46, 8, 50, 42, METAL)                      # the flange with its screws
    c.rect(46, 9, 50, 13, METAL_DARK)
    c.rect(46, 37, 50, 41, METAL_DARK)
    c.trapezoid(50, 62, 13, 37, 2, METAL_LIGHT)       # the D-shaped shell, seen from the side
    c.frame(50, 13, 62, 37, METAL_DARK)
    for y in range(15, 36, 3):                        # the pins
        c.rect(62, y, 66, y + 1, (200, 170, 60))
    return c


def usb():
    """A USB cable: blue cable, black overmould with the trident mark, silver A plug."""
    c = Canvas(80, 50)
    c.cable(0, 26, 25, 6, (40, 40, 160), (20, 20, 110))
    c.rect(22, 22, 28, 28, BODY_DARK)                 # strain relief
    c.rect(28, 15, 50, 35, BODY_GREY)                 # the overmould
    c.frame(28, 15, 50, 35, BODY_DARK)
    c.rect(33, 24, 45, 26, (230, 230, 230))           # the trident: shaft,
    c.rect(43, 21, 46, 29, (230, 230, 230))           # head,
    c.rect(37, 20, 40, 24, (230, 230, 230))           # upper branch,
    c.rect(39, 26, 41, 30, (230, 230, 230))           # lower branch
    c.rect(50, 18, 72, 32, METAL)                     # the metal plug
    c.frame(50, 18, 72, 32, METAL_DARK)
    c.rect(56, 21, 60, 24, METAL_DARK)                # its two windows
    c.rect(64, 21, 68, 24, METAL_DARK)
    c.rect(51, 26, 71, 28, METAL_LIGHT)
    return c


def lan():
    """A LAN cable: green cable, boot, clear RJ45 plug with its gold contacts and latch."""
    c = Canvas(80, 50)
    c.cable(0, 28, 27, 6, (30, 120, 30), (15, 80, 15))
    c.rect(24, 19, 38, 35, (40, 150, 40))             # the boot
    c.frame(24, 19, 38, 35, (15, 80, 15))
    c.rect(38, 18, 64, 36, (200, 215, 225))           # the clear plug
    c.frame(38, 18, 64, 36, (110, 130, 140))
    for x in range(44, 63, 3):                        # the eight contacts
        c.rect(x, 19, x + 2, 24, (210, 170, 50))
    c.rect(40, 10, 60, 13, (180, 195, 205))           # the latch over the plug
    c.rect(57, 13, 60, 18, (180, 195, 205))
    c.frame(40, 10, 60, 13, (110, 130, 140))
    return c


for name, picture in (("parallel.png", parallel()), ("usb.png", usb()), ("lan.png", lan())):
    write_png(name, picture.width, picture.height, picture.pixel)


# The mode dialog's picture buttons, each up, pressed, with the focus and greyed: a raised plate
# with its word, pushed in (darker, the word one pixel down and right), framed in yellow, or with
# the word in grey.
WORD_GLYPHS = {  # 5 x 7
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "s": ["00000", "00000", "01111", "10000", "01110", "00001", "11110"],
    "t": ["01000", "01000", "11110", "01000", "01000", "01001", "00110"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "l": ["01100", "00100", "00100", "00100", "00100", "00100", "01110"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
}
NAVY, WHITE, YELLOW = (0, 0, 128), (255, 255, 255), (255, 255, 0)


def word_button(word, width, height, state):
    c = Canvas(width, height)
    pressed = state == "pressed"
    c.rect(0, 0, width, height, (0, 40, 150) if pressed else (20, 70, 190))
    light, dark = ((0, 0, 60), (110, 150, 230)) if pressed else ((110, 150, 230), (0, 0, 60))
    c.rect(0, 0, width, 2, light)
    c.rect(0, 0, 2, height, light)
    c.rect(0, height - 2, width, height, dark)
    c.rect(width - 2, 0, width, height, dark)
    if state == "focus":
        c.frame(3, 3, width - 3, height - 3, YELLOW)
    scale = 2
    left = (width - (len(word) * 6 - 1) * scale) // 2 + (1 if pressed else 0)
    top = (height - 7 * scale) // 2 + (1 if pressed else 0)
    ink = (150, 150, 170) if state == "disabled" else WHITE
    for i, letter in enumerate(word):
        for row, bits in enumerate(WORD_GLYPHS[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x, y = left + (i * 6 + col) * scale, top + row * scale
                    c.rect(x, y, x + scale, y + scale, ink)
    return c


for word, width, height in (("Install", 112, 34), ("Uninstall", 112, 34), ("Close", 70, 24)):
    for state in ("up", "pressed", "focus", "disabled"):
        picture = word_button(word, width, height, state)
        write_png("%s_%s.png" % (word.lower(), state), width, height, picture.pixel)
