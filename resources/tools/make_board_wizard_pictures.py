#!/usr/bin/env python3
"""Draws the construction-board wizard's button pictures into resources/Eng/bitmaps as RGBA PNGs
(transparent outside the drawing, so the button's fill shows through): the page buttons
(372/373 recommended settings, 377/460 back, 378/461/462 next) and the step buttons' icons
(418-421, 426, 427, 430, 431, 434: a board, a text, a printer, each in the step's three looks).
A button stretches its picture over the whole face and writes its caption on top, so each
picture has its button's shape and keeps clear of the caption: the arrows lie at the outer end
of a Back or Next face, the step icons in the upper part of a step face (the safety-sign
wizard's steps share them), the caption being centred or at the bottom.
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


def placed(rows, size, at):
    """`rows` laid on a clear canvas of `size` with its top left corner at `at`."""
    w, h = size
    out = [[CLEAR] * w for _ in range(h)]
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel != CLEAR:
                out[at[1] + y][at[0] + x] = pixel
    return out


PAGE_BUTTON = (120, 36)  # a Back or Next face (60 x 18 dialog units)
STEP_BUTTON = (84, 54)  # a step face, as the safety-sign steps' own pictures


def page_arrow(colour, right):
    return placed(arrow((24, 24), colour, right), PAGE_BUTTON, (PAGE_BUTTON[0] - 30 if right else 6, 6))


def step(icon):
    return placed(icon, STEP_BUTTON, ((STEP_BUTTON[0] - 32) // 2, 2))


PICTURES = {
    372: (star, (24, 24), WHITE),
    373: (star, (24, 24), GREEN),
    377: (lambda s, c: page_arrow(c, False), PAGE_BUTTON, GREY),
    460: (lambda s, c: page_arrow(c, False), PAGE_BUTTON, WHITE),
    378: (lambda s, c: page_arrow(c, True), PAGE_BUTTON, GREY),
    461: (lambda s, c: page_arrow(c, True), PAGE_BUTTON, LIGHT),
    462: (lambda s, c: page_arrow(c, True), PAGE_BUTTON, WHITE),
    418: (lambda s, c: step(board_icon((32, 32), c, BOARD)), STEP_BUTTON, GREY),
    419: (lambda s, c: step(board_icon((32, 32), c, BOARD)), STEP_BUTTON, WHITE),
    430: (lambda s, c: step(board_icon((32, 32), c, BOARD)), STEP_BUTTON, WHITE),
    420: (lambda s, c: step(text_icon((32, 32), c)), STEP_BUTTON, GREY),
    421: (lambda s, c: step(text_icon((32, 32), c)), STEP_BUTTON, WHITE),
    431: (lambda s, c: step(text_icon((32, 32), c)), STEP_BUTTON, WHITE),
    426: (lambda s, c: step(printer_icon((32, 32), c)), STEP_BUTTON, GREY),
    427: (lambda s, c: step(printer_icon((32, 32), c)), STEP_BUTTON, WHITE),
    434: (lambda s, c: step(printer_icon((32, 32), c)), STEP_BUTTON, WHITE),
}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Eng", "bitmaps")
    for number, (draw, size, colour) in PICTURES.items():
        rows = draw(size, colour)
        with open(os.path.join(folder, f"board_wizard_{number}.png"), "wb") as f:
            f.write(png(size[0], size[1], rows))
