#!/usr/bin/env python3
"""Draws the status monitor's pictures (24-bit BMP files, magenta = transparent) into
resources/qlsmon/Eng/bitmaps: the four status pictures, the small logo, the button pictures and
the seven ribbon gauges. Run it again after changing a drawing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_driver_pictures import BLACK, EDGE, Picture, logo  # noqa: E402

WHITE = (255, 255, 255)
RED = (220, 30, 30)
GREEN = (30, 160, 60)
YELLOW = (250, 200, 20)
BLUE = (0, 84, 153)
GREY = (160, 160, 160)


def disc(p, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                p.px[y][x] = colour


def printer(p, lamp):
    """A label printer's front with its tape and a status lamp."""
    p.rect(14, 6, 34, 16, WHITE)
    p.frame(14, 6, 34, 16, EDGE)
    p.rect(4, 16, 44, 40, (235, 235, 235))
    p.frame(4, 16, 44, 40, EDGE)
    p.rect(10, 20, 38, 23, BLACK)
    disc(p, 37, 33, 3, lamp)


def status(kind):
    p = Picture(48, 48)
    if kind == 'ready':  # 10206: a green tick on the printer
        printer(p, GREEN)
    elif kind == 'busy':  # 10209: the printer with tape coming out
        printer(p, YELLOW)
        p.rect(18, 2, 30, 6, WHITE)
        p.frame(18, 1, 30, 6, EDGE)
    elif kind == 'warning':  # 10200: a yellow triangle with "!"
        for y in range(4, 44):
            half = (y - 4) * 22 // 40
            p.rect(24 - half, y, 25 + half, y + 1, YELLOW)
        p.rect(23, 16, 26, 32, BLACK)
        p.rect(23, 36, 26, 39, BLACK)
    else:  # 10203 error: a red disc with a white cross
        disc(p, 24, 24, 20, RED)
        for i in range(-10, 11):
            p.rect(24 + i - 2, 24 + i - 2, 24 + i + 2, 24 + i + 2, WHITE)
            p.rect(24 + i - 2, 24 - i - 2, 24 + i + 2, 24 - i + 2, WHITE)
    return p


def button(kind, disabled):
    """16 x 16 button pictures; the second of each pair is its greyed form of the same size."""
    p = Picture(16, 16)
    colour = GREY if disabled else {'pause': BLUE, 'continue': GREEN, 'cancel': RED}[kind]
    if kind == 'pause':
        p.rect(3, 2, 7, 14, colour)
        p.rect(9, 2, 13, 14, colour)
    elif kind == 'continue':
        for y in range(2, 14):
            p.rect(4, y, 4 + 1 + (7 - abs(y - 8)) * 9 // 7, y + 1, colour)
    else:
        for i in range(2, 14):
            p.rect(i - 1, i - 1, i + 1, i + 1, colour)
            p.rect(i - 1, 15 - i, i + 1, 17 - i, colour)
    return p


def gauge(cells, colour):
    """The remaining ribbon: four cells, filled from the left."""
    p = Picture(90, 20)
    p.rect(1, 1, 85, 19, WHITE)
    p.frame(1, 1, 85, 19, EDGE)
    p.rect(85, 6, 89, 14, EDGE)
    for n in range(cells):
        p.rect(4 + n * 20, 4, 22 + n * 20, 16, colour)
    return p


def main():
    out = os.path.join(os.path.dirname(__file__), '..', 'qlsmon', 'Eng', 'bitmaps')
    os.makedirs(out, exist_ok=True)
    pictures = {
        10200: status('warning'), 10203: status('error'), 10206: status('ready'), 10209: status('busy'),
        10212: logo(),
        10214: button('pause', True), 10215: button('pause', False),
        10216: button('continue', True), 10217: button('continue', False),
        10218: button('cancel', True), 10219: button('cancel', False),
        # Level 5 (over 75 %) .. 2 (25 % or less), 1 (2 m or less), 0 unknown, 6 a new ribbon.
        10220: gauge(4, GREEN), 10222: gauge(3, GREEN), 10223: gauge(2, GREEN), 10224: gauge(1, YELLOW),
        10225: gauge(1, RED), 10221: gauge(0, GREEN), 10226: gauge(4, BLUE),
    }
    for number, picture in pictures.items():
        picture.save(os.path.join(out, f'{number}.bmp'))


if __name__ == '__main__':
    main()
