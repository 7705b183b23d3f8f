#!/usr/bin/env python3
"""Draws the safety-sign wizard's pictures: the step buttons (unchecked 414..426 even, checked
415..427 odd, disabled 428..434; steps 3, 4 and 7 share the board wizard's 418..421, 426, 427, 430,
431 and 434), the start page's symbol (383), marking (382) and user template (385) buttons, the
save page's save (435) and place (436) buttons, the eight preview background swatches (406..412,
467), the category headers (symbol categories 445, 446, 452, 453, 454, marking categories 455..458,
none 444), the preview placeholders (447 symbol, 448 marking) and the frame's hidden button (451).
Run it beside the bitmaps to remake them."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE, BLACK, GREY, DARK = (255, 255, 255), (0, 0, 0), (222, 222, 222), (112, 112, 112)
GREEN, SHADE = (95, 164, 70), (100, 100, 100)
RED, BLUE, YELLOW, SAFE = (200, 30, 30), (20, 80, 170), (250, 200, 0), (0, 140, 80)

DIGITS = {
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
}


class Picture:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [fill] * (width * height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def shape(self, test, colour):
        for y in range(self.height):
            for x in range(self.width):
                if test(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r, width, colour):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def triangle(self, cx, top, size, colour):
        h = size * math.sqrt(3) / 2
        self.shape(lambda x, y: top <= y <= top + h and abs(x - cx) <= (y - top) / math.sqrt(3), colour)

    def digit(self, ch, x0, y0, scale, colour):
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    self.rect(x0 + col * scale, y0 + row * scale, x0 + (col + 1) * scale, y0 + (row + 1) * scale, colour)

    def stripes(self, x0, y0, x1, y1, a, b, pitch):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, a if ((x + y) // pitch) % 2 == 0 else b)

    def png(self):
        raw = b"".join(b"\0" + bytes(c for p in self.pixels[y * self.width:(y + 1) * self.width] for c in p)
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def save(number, picture):
    with open(os.path.join(HERE, "safety_wizard_%d.png" % number), "wb") as f:
        f.write(picture.png())


def step(number, fill, ink):
    # The button's caption goes below the numbered ring.
    p = Picture(84, 54, fill)
    p.ring(42, 17, 14, 2, ink)
    p.digit(str(number), 37, 10, 2, ink)
    return p


def main():
    # Steps 1, 2, 5 and 6; the others come with the board wizard's pictures.
    for n, (unchecked, checked, disabled) in {1: (414, 415, 428), 2: (416, 417, 429), 5: (422, 423, 432),
                                              6: (424, 425, 433)}.items():
        save(unchecked, step(n, GREY, DARK))
        save(checked, step(n, GREEN, WHITE))
        save(disabled, step(n, SHADE, GREY))

    # The start page's buttons: the picture in the top third, the caption across the middle.
    symbol = Picture(96, 120, GREY)
    symbol.disc(48, 26, 20, WHITE)
    symbol.ring(48, 26, 20, 4, RED)
    symbol.shape(lambda x, y: abs((x - 48) - (y - 26)) <= 3 and (x - 48) ** 2 + (y - 26) ** 2 <= 17 ** 2, RED)
    save(383, symbol)
    marking = Picture(96, 120, GREY)
    marking.stripes(16, 14, 80, 38, YELLOW, BLACK, 8)
    save(382, marking)
    folder = Picture(96, 120, GREY)
    folder.rect(28, 10, 46, 15, DARK)
    folder.rect(28, 14, 68, 40, DARK)
    folder.rect(31, 18, 65, 37, WHITE)
    save(385, folder)

    # The save page's buttons: an icon at the left end, the caption beside it.
    olive = (200, 200, 0)
    disk = Picture(160, 24, olive)
    disk.rect(4, 3, 20, 21, DARK)
    disk.rect(7, 3, 17, 9, WHITE)
    disk.rect(7, 13, 17, 21, GREY)
    save(435, disk)
    place = Picture(160, 24, olive)
    place.rect(4, 15, 20, 21, DARK)
    place.rect(10, 2, 14, 12, DARK)
    place.triangle(12, 8, 9, DARK)
    save(436, place)
    hidden = Picture(24, 24, DARK)
    hidden.rect(6, 6, 18, 18, WHITE)
    save(451, hidden)

    swatches = [(GREY, GREY), (WHITE, (200, 200, 200)), ((150, 110, 70), (120, 85, 50)), ((90, 90, 90), (60, 60, 60)),
                ((160, 200, 230), (120, 170, 210)), ((190, 60, 40), (160, 40, 30)), ((230, 230, 210), (200, 200, 180)),
                ((40, 90, 50), (30, 70, 40))]
    for number, (a, b) in zip([406, 407, 408, 409, 410, 411, 412, 467], swatches):
        p = Picture(20, 18, a)
        p.stripes(0, 0, 20, 18, a, b, 4)
        p.rect(0, 0, 20, 1, DARK)
        p.rect(0, 17, 20, 18, DARK)
        save(number, p)

    def header(colour):
        return Picture(300, 54, colour)

    none = header(DARK)
    save(444, none)
    prohibition = header(WHITE)
    prohibition.disc(27, 27, 22, WHITE)
    prohibition.ring(27, 27, 22, 5, RED)
    prohibition.shape(lambda x, y: abs((x - 27) - (y - 27)) <= 3 and (x - 27) ** 2 + (y - 27) ** 2 <= 18 ** 2, RED)
    prohibition.rect(60, 22, 290, 32, RED)
    save(445, prohibition)
    mandatory = header(WHITE)
    mandatory.disc(27, 27, 22, BLUE)
    mandatory.rect(60, 22, 290, 32, BLUE)
    save(446, mandatory)
    warning = header(WHITE)
    warning.triangle(27, 5, 46, BLACK)
    warning.triangle(27, 11, 34, YELLOW)
    warning.rect(60, 22, 290, 32, YELLOW)
    save(452, warning)
    safe = header(WHITE)
    safe.rect(6, 6, 48, 48, SAFE)
    safe.rect(23, 12, 31, 42, WHITE)
    safe.rect(12, 23, 42, 31, WHITE)
    safe.rect(60, 22, 290, 32, SAFE)
    save(453, safe)
    fire = header(WHITE)
    fire.rect(6, 6, 48, 48, RED)
    fire.triangle(27, 12, 22, YELLOW)
    fire.rect(60, 22, 290, 32, RED)
    save(454, fire)
    for number, (a, b) in zip([455, 456, 457, 458], [(YELLOW, BLACK), (RED, WHITE), (BLUE, WHITE), (SAFE, WHITE)]):
        p = header(WHITE)
        p.stripes(0, 8, 300, 46, a, b, 12)
        save(number, p)

    for number, art in [(447, "symbol"), (448, "marking")]:
        p = Picture(200, 140, (239, 239, 239))
        p.rect(0, 0, 200, 1, DARK)
        p.rect(0, 139, 200, 140, DARK)
        p.rect(0, 0, 1, 140, DARK)
        p.rect(199, 0, 200, 140, DARK)
        if art == "symbol":
            p.ring(100, 70, 40, 6, (200, 200, 200))
        else:
            p.stripes(30, 55, 170, 85, (210, 210, 210), (239, 239, 239), 10)
        save(number, p)


if __name__ == "__main__":
    main()
