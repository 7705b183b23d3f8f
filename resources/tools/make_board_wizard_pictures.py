#!/usr/bin/env python3
"""Draws the construction-board wizard's button pictures into resources/Eng/bitmaps as RGBA PNGs
(transparent outside the drawing, so the button's fill shows through): the page buttons
(372/373 recommended settings, 377/460 back, 378/461/462 next) and the step buttons' icons
(418-421, 426, 427, 430, 431, 434: a board, a text, a printer, each in the step's three looks).
Run it again after changing a drawing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GREY = (112, 112, 112, 255)
LIGHT = (150, 150, 150, 255)
GREEN = (95, 164, 70, 255)
BOARD = (40, 90, 60, 255)


def arrow(size, colour, right):
    """A filled triangle pointing left or right."""
    w, h = size
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            u = x if right else w - 1 - x
            half = (h / 2) * (1 - u / w)
            row.append(colour if abs(y - h / 2 + 0.5) <= half and u > 2 else CLEAR)
        rows.append(row)
    return rows


def star(size, colour):
    """A diamond: the recommended settings."""
    w, h = size
    return [[colour if abs(x - w / 2) / (w / 2) + abs(y - h / 2) / (h / 2) <= 0.9 else CLEAR for x in range(w)]
            for y in range(h)]


def board_icon(size, frame, fill):
    """A signboard on two legs."""
    w, h = size
    rows = [[CLEAR] * w for _ in range(h)]
    for y in range(3, h * 2 // 3):
        for x in range(3, w - 3):
            edge = y in (3, h * 2 // 3 - 1) or x in (3, w - 4)
            rows[y][x] = frame if edge else fill
    for y in range(h * 2 // 3, h - 2):
        for x in (w // 4, 3 * w // 4):
            rows[y][x] = rows[y][x + 1] = frame
    return rows


def text_icon(size, colour):
    """Three lines of text."""
    w, h = size
    rows = [[CLEAR] * w for _ in range(h)]
    for line in range(3):
        y0 = 6 + line * (h - 10) // 3
        for y in range(y0, y0 + 3):
            for x in range(4, w - 4 - (line == 2) * w // 3):
                rows[y][x] = colour
    return rows


def printer_icon(size, colour):
    """A printer with its tape coming out."""
    w, h = size
    rows = [[CLEAR] * w for _ in range(h)]
    for y in range(h // 3, h * 3 // 4):
        for x in range(3, w - 3):
            rows[y][x] = colour
    for y in range(4, h // 3):
        for x in range(w // 4, 3 * w // 4):
            rows[y][x] = colour if x in (w // 4, 3 * w // 4 - 1) or y == 4 else CLEAR
    for y in range(h * 3 // 4, h - 2):
        for x in range(w // 4, 3 * w // 4):
            rows[y][x] = WHITE if colour != WHITE else GREY
    return rows


PICTURES = {
    372: (star, (24, 24), WHITE),
    373: (star, (24, 24), GREEN),
    377: (lambda s, c: arrow(s, c, False), (24, 24), GREY),
    460: (lambda s, c: arrow(s, c, False), (24, 24), WHITE),
    378: (lambda s, c: arrow(s, c, True), (24, 24), GREY),
    461: (lambda s, c: arrow(s, c, True), (24, 24), LIGHT),
    462: (lambda s, c: arrow(s, c, True), (24, 24), WHITE),
    418: (lambda s, c: board_icon(s, c, BOARD), (32, 32), GREY),
    419: (lambda s, c: board_icon(s, c, BOARD), (32, 32), WHITE),
    430: (lambda s, c: board_icon(s, c, BOARD), (32, 32), WHITE),
    420: (text_icon, (32, 32), GREY),
    421: (text_icon, (32, 32), WHITE),
    431: (text_icon, (32, 32), WHITE),
    426: (printer_icon, (32, 32), GREY),
    427: (printer_icon, (32, 32), WHITE),
    434: (printer_icon, (32, 32), WHITE),
}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Eng", "bitmaps")
    for number, (draw, size, colour) in PICTURES.items():
        rows = draw(size, colour)
        with open(os.path.join(folder, f"board_wizard_{number}.png"), "wb") as f:
            f.write(png(size[0], size[1], rows))
