#!/usr/bin/env python3
"""Draws the printer driver's pictures (24-bit BMP files, magenta = transparent) into
resources/qlui/Eng/bitmaps: the maker logo, the orientation pictures and the output-method
pictures. Run it again after changing a drawing."""
import os
import struct

MAGENTA = (255, 0, 255)
TAPE = (236, 236, 228)
EDGE = (96, 96, 96)
INK = (30, 60, 160)
CUT = (220, 30, 30)
FILM = (150, 200, 240)
BLACK = (0, 0, 0)

GLYPHS = {  # 5 x 7
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
}


class Picture:
    def __init__(self, w, h, fill=MAGENTA):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour, dash=0):
        for x in range(x0, x1):
            if not dash or (x // dash) % 2 == 0:
                self.px[y0][x] = colour
                self.px[y1 - 1][x] = colour
        for y in range(y0, y1):
            if not dash or (y // dash) % 2 == 0:
                self.px[y][x0] = colour
                self.px[y][x1 - 1] = colour

    def blend(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                r, g, b = self.px[y][x]
                if (r, g, b) != MAGENTA:
                    self.px[y][x] = tuple((c + k) // 2 for c, k in zip((r, g, b), colour))

    def text(self, x, y, s, scale, colour, outline=False):
        for n, ch in enumerate(s):
            g = GLYPHS[ch]
            ox = x + n * 6 * scale
            for gy, row in enumerate(g):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        if outline:
                            self.frame(ox + gx * scale, y + gy * scale, ox + (gx + 1) * scale, y + (gy + 1) * scale, colour)
                        else:
                            self.rect(ox + gx * scale, y + gy * scale, ox + (gx + 1) * scale, y + (gy + 1) * scale, colour)

    def save(self, path):
        stride = (self.w * 3 + 3) & ~3
        bits = bytearray()
        for row in reversed(self.px):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b'\0' * (stride - len(line))
            bits += line
        header = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(bits), 0, 0, 14 + len(header)))
            f.write(header)
            f.write(bits)


def tape(p):
    p.rect(4, 10, p.w - 4, p.h - 10, TAPE)
    p.frame(4, 10, p.w - 4, p.h - 10, EDGE)


def method(kind):
    p = Picture(96, 64)
    tape(p)
    if kind in ('print', 'frame', 'laminate', 'laminate-frame'):
        p.text(36, 22, 'A', 4, INK)
    if kind == 'cut':
        p.text(36, 22, 'A', 4, CUT, outline=True)
    if kind in ('frame', 'laminate-frame'):
        p.frame(28, 16, 68, 54, CUT, dash=3)
    if kind in ('laminate', 'laminate-frame'):
        p.blend(24, 14, 72, 56, FILM)
    return p


def orientation(landscape, pressed=False):
    """A sheet on its side or upright; the pressed form is shifted and greyed."""
    p = Picture(40, 40)
    d = 2 if pressed else 0
    x0, y0, x1, y1 = (4, 10, 36, 30) if landscape else (10, 4, 30, 36)
    p.rect(x0 + d, y0 + d, x1 + d, y1 + d, (200, 200, 200) if pressed else (255, 255, 255))
    p.frame(x0 + d, y0 + d, x1 + d, y1 + d, EDGE)
    p.text(17 + d, 13 + d, 'A', 1, INK)
    return p


def logo():
    p = Picture(96, 28)
    p.text(4, 4, 'KEL', 3, (200, 20, 30))
    return p


def cutter():
    """The blade seen from the side: its centre, its cutting point and the offset between them."""
    p = Picture(64, 64)
    p.rect(26, 4, 38, 40, EDGE)
    p.rect(30, 40, 34, 52, EDGE)
    p.rect(34, 48, 42, 52, CUT)
    p.rect(6, 56, 58, 58, TAPE)
    p.frame(6, 55, 58, 59, EDGE)
    p.rect(31, 60, 33, 64, BLACK)
    p.rect(41, 60, 43, 64, BLACK)
    return p


def picture_button(kind, pressed):
    """The Version page's two picture buttons; the pressed form is shifted and darker."""
    p = Picture(48, 40)
    d = 2 if pressed else 0
    face = (200, 200, 200) if pressed else (232, 232, 232)
    p.rect(2 + d, 2 + d, 46, 38, face)
    p.frame(2 + d, 2 + d, 46, 38, EDGE)
    if kind == 'acquire':
        p.rect(14 + d, 10 + d, 34, 30, (255, 255, 255))
        p.frame(14 + d, 10 + d, 34, 30, EDGE)
        for row in range(3):
            p.rect(17 + d, 14 + d + row * 5, 31, 16 + d + row * 5, INK)
    else:
        p.rect(10 + d, 8 + d, 38, 28, (255, 255, 255))
        p.frame(10 + d, 8 + d, 38, 28, EDGE)
        p.rect(13 + d, 11 + d, 35, 15 + d, INK)
        p.rect(20 + d, 28, 28, 32, EDGE)
    return p


def model(letter):
    """A printer's front: its body, the tape slot and the model letter."""
    p = Picture(96, 64)
    p.rect(6, 14, 90, 58, (235, 235, 235))
    p.frame(6, 14, 90, 58, EDGE)
    p.rect(16, 22, 80, 26, BLACK)
    p.rect(22, 2, 74, 14, TAPE)
    p.frame(22, 2, 74, 14, EDGE)
    p.text(40, 34, letter, 2, INK)
    return p


def cut_shape(kind):
    """A label on the tape with the cut line of its shape."""
    p = Picture(96, 112)
    p.rect(8, 4, 88, 108, TAPE)
    p.frame(8, 4, 88, 108, EDGE)
    x0, y0, x1, y1 = 20, 20, 76, 92
    if kind == 'oval':
        cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if 0.88 <= d <= 1.0:
                    p.px[y][x] = CUT
    else:
        r = 8 if kind == 'rounded' else 0
        p.rect(x0 + r, y0, x1 - r, y0 + 2, CUT)
        p.rect(x0 + r, y1 - 2, x1 - r, y1, CUT)
        p.rect(x0, y0 + r, x0 + 2, y1 - r, CUT)
        p.rect(x1 - 2, y0 + r, x1, y1 - r, CUT)
        for i in range(r):
            for cx, cy, sx, sy in ((x0 + r, y0 + r, -1, -1), (x1 - r, y0 + r, 1, -1), (x0 + r, y1 - r, -1, 1), (x1 - r, y1 - r, 1, 1)):
                dx = i
                dy = int(round((r * r - dx * dx) ** 0.5))
                p.rect(cx + sx * dx - 1, cy + sy * dy - 1, cx + sx * dx + 1, cy + sy * dy + 1, CUT)
    p.rect(8, 98, x0, 100, INK)   # X
    p.rect(x0, 102, x1, 104, INK)  # W
    return p


def radius():
    """A rounded corner with its radius."""
    p = Picture(64, 40)
    p.rect(8, 8, 56, 10, CUT)
    p.rect(8, 8, 10, 36, CUT)
    p.rect(10, 10, 28, 12, INK)
    p.rect(10, 10, 12, 28, INK)
    return p


def main():
    out = os.path.join(os.path.dirname(__file__), '..', 'qlui', 'Eng', 'bitmaps')
    os.makedirs(out, exist_ok=True)
    pictures = {
        110: logo(), 112: orientation(False, True), 113: orientation(False),
        114: orientation(True, True), 115: orientation(True),
        116: method('print'), 117: method('cut'), 120: method('frame'),
        121: method('laminate-frame'), 122: method('laminate'), 119: cutter(),
        125: picture_button('acquire', True), 126: picture_button('acquire', False),
        127: picture_button('monitor', True), 128: picture_button('monitor', False),
        152: radius(), 153: cut_shape('rect'), 154: cut_shape('rounded'), 155: cut_shape('oval'),
        146: model('E'), 150: model('A'), 151: model('K'),
    }
    for number, picture in pictures.items():
        picture.save(os.path.join(out, '%d.bmp' % number))


if __name__ == '__main__':
    main()
