#!/usr/bin/env python3
"""Draws the safety-sign wizard's page pictures into resources/Eng/bitmaps as RGBA PNGs
(transparent outside the drawing, so the button's fill shows through): the margin choices
(375 none, 374 normal, 376 wide), the search page's buttons (379 reset, 381 search;
the start-over pictures 382, 383 and 385 are the start page's), the five category signs (387-391), the check looks (392 off,
393 on) and the grid sizes (395 1 x 2, 397 and 398 2 x 4, 401 4 x 8).
Search and Reset, and the switches, stretch their picture over the whole face and write the
caption on top, so theirs have the face's shape with the sign at its left end: Reset's and the
switches' clear elsewhere, Search's a green face that carries its white caption. Every switch
is 130 x 18 dialog units, the shape of its pictures.
Run it again after changing a drawing."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GREY = (112, 112, 112, 255)
DARK = (60, 60, 60, 255)
RED = (200, 30, 30, 255)
BLUE = (20, 80, 170, 255)
YELLOW = (240, 200, 0, 255)
GREEN = (95, 164, 70, 255)
BLACK = (0, 0, 0, 255)


def canvas(w, h):
    return [[CLEAR] * w for _ in range(h)]


def box(rows, x0, y0, x1, y1, colour, fill=True):
    for y in range(y0, y1):
        for x in range(x0, x1):
            if fill or x in (x0, x1 - 1) or y in (y0, y1 - 1):
                rows[y][x] = colour


def margin(inset):
    """A sign with a text bar kept `inset` pixels from its edge."""
    w, h = 40, 24
    rows = canvas(w, h)
    box(rows, 1, 1, w - 1, h - 1, DARK, fill=False)
    box(rows, 2 + inset, 9, w - 2 - inset, 15, GREY)
    return rows


def disc(size, ring, fill, slash=False):
    rows = canvas(size, size)
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d <= c - 0.5:
                rows[y][x] = ring if d > c - 4.5 else fill
            if slash and abs((x - c) - (y - c)) < 2.2 and d <= c - 3:
                rows[y][x] = ring
    return rows


def triangle(size, edge, fill):
    rows = canvas(size, size)
    for y in range(2, size - 2):
        half = (y - 2) * (size / 2 - 1) / (size - 4)
        for x in range(size):
            if abs(x - size / 2 + 0.5) <= half:
                inner = abs(x - size / 2 + 0.5) <= half - 3 and y < size - 5
                rows[y][x] = fill if inner else edge
    return rows


def square(size, fill, mark):
    rows = canvas(size, size)
    box(rows, 2, 2, size - 2, size - 2, fill)
    box(rows, size // 2 - 2, 7, size // 2 + 2, size - 7, mark)
    box(rows, 7, size // 2 - 2, size - 7, size // 2 + 2, mark)
    return rows


def magnifier(size, colour):
    rows = canvas(size, size)
    c = size * 0.4
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if size * 0.22 <= d <= size * 0.32 or (x > c + 4 and abs(x - y) < 2.5 and x < size - 3):
                rows[y][x] = colour
    return rows


def circle_arrow(size, colour):
    rows = canvas(size, size)
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            a = math.atan2(y - c, x - c)
            if size * 0.25 <= d <= size * 0.36 and not (-0.9 < a < 0.2):
                rows[y][x] = colour
    box(rows, int(c + size * 0.18), int(c - size * 0.32), int(c + size * 0.42), int(c - size * 0.1), colour)
    return rows


def check(size, on):
    rows = canvas(size, size)
    box(rows, 2, 2, size - 2, size - 2, WHITE)
    box(rows, 2, 2, size - 2, size - 2, GREY, fill=False)
    if on:
        for i in range(size // 2):
            for t in range(3):
                x, y = 5 + i, size // 2 + (i if i < 4 else 8 - i) - 1 + t
                if 0 <= y < size and x < size - 4:
                    rows[y][x] = GREEN
    return rows


TOGGLE = (260, 36)  # the pages' switches (130 x 18 dialog units)


def toggle(on):
    """A switch's face: its box at the left end, clear elsewhere for the look's fill and caption."""
    w, h = TOGGLE
    rows = canvas(w, h)
    sign = check(20, on)
    top = (h - len(sign)) // 2
    for y, row in enumerate(sign):
        for x, pixel in enumerate(row):
            if pixel != CLEAR:
                rows[top + y][6 + x] = pixel
    return rows


def grid(columns, lines, size=32):
    rows = canvas(size, size)
    w, h = (size - 4) // columns, (size - 4) // lines
    for c in range(columns):
        for r in range(lines):
            box(rows, 2 + c * w, 2 + r * h, 2 + (c + 1) * w - 1, 2 + (r + 1) * h - 1, GREY)
    return rows


FACE = (176, 36)  # Search and Reset (88 x 18 dialog units)


def on_face(sign, fill=CLEAR):
    """`sign` at the left end of a face, on `fill` with its corners cut round."""
    w, h = FACE
    rows = canvas(w, h)
    r = 6
    for y in range(h):
        for x in range(w):
            dx, dy = max(r - x, x - (w - 1 - r), 0), max(r - y, y - (h - 1 - r), 0)
            if dx * dx + dy * dy <= r * r:
                rows[y][x] = fill
    top = (h - len(sign)) // 2
    for y, row in enumerate(sign):
        for x, pixel in enumerate(row):
            if pixel != CLEAR:
                rows[top + y][8 + x] = pixel
    return rows


PICTURES = {
    375: margin(0),
    374: margin(5),
    376: margin(10),
    379: on_face(circle_arrow(24, GREY)),
    381: on_face(magnifier(24, WHITE), GREEN),
    387: disc(24, RED, WHITE, slash=True),
    388: disc(24, BLUE, BLUE),
    389: triangle(24, BLACK, YELLOW),
    390: square(24, GREEN, WHITE),
    391: square(24, RED, WHITE),
    392: toggle(False),
    393: toggle(True),
    395: grid(1, 2),
    397: grid(2, 4),
    398: grid(2, 4),
    401: grid(4, 8),
}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Eng", "bitmaps")
    for number, rows in PICTURES.items():
        with open(os.path.join(out, f"safety_page_{number}.png"), "wb") as f:
            f.write(png(len(rows[0]), len(rows), rows))
