#!/usr/bin/env python3
"""Draws the wire-marking wizards' pictures into resources/Eng/bitmaps: the header pictures, 64 x 64
RGBA PNG each (a grey cable end with the label of the kind on it: 299 a wrap-around band, 300 the
band with its clear laminate part, 301 and 302 the rotatable forms with the text mark along the
cable, 303, 273 and 304 the I, P and T flags, 309 the wrap-around wizard's picture before a kind is
known; the flag wizard's template names 276, the shape pages' Save/Del picture), and the alignment buttons 288 (left), 290 (centre) and 289 (right), 30 x 18: a framed box
with a short text mark at the left, in the centre or at the right (smaller than the 43 x 26 of the
system they come from, so that they fit their buttons with this platform's button margins). Run it again after changing a
drawing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Eng", "bitmaps")
CLEAR = (0, 0, 0, 0)
CABLE, CORE, EDGE = (150, 150, 150, 255), (200, 120, 60, 255), (60, 60, 60, 255)
LABEL, LAMINATE, INK = (250, 250, 250, 255), (190, 220, 245, 255), (30, 30, 30, 255)


def canvas(w, h, fill=CLEAR):
    return [[fill] * w for _ in range(h)]


def box(rows, x0, y0, x1, y1, colour):
    for y in range(max(y0, 0), min(y1, len(rows))):
        for x in range(max(x0, 0), min(x1, len(rows[0]))):
            rows[y][x] = colour


def frame(rows, x0, y0, x1, y1, colour):
    box(rows, x0, y0, x1, y0 + 1, colour)
    box(rows, x0, y1 - 1, x1, y1, colour)
    box(rows, x0, y0, x0 + 1, y1, colour)
    box(rows, x1 - 1, y0, x1, y1, colour)


def disc(rows, cx, cy, r, colour):
    for y in range(len(rows)):
        for x in range(len(rows[0])):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                rows[y][x] = colour


def cable(rows, horizontal=True):
    """A cable running across the picture, its cut end at the left."""
    if horizontal:
        box(rows, 8, 24, 64, 40, CABLE)
        disc(rows, 8, 32, 8, CABLE)
        disc(rows, 8, 32, 4, CORE)
    else:
        box(rows, 24, 0, 40, 64, CABLE)


def text_mark(rows, x0, y0, x1, y1):
    for x in range(x0, x1, 3):
        box(rows, x, y0, x + 2, y1, INK)


def wrap(laminate=False, along=False):
    rows = canvas(64, 64)
    cable(rows)
    box(rows, 26, 20, 46, 44, LABEL)
    frame(rows, 26, 20, 46, 44, EDGE)
    if laminate:
        box(rows, 46, 20, 54, 44, LAMINATE)
        frame(rows, 45, 20, 54, 44, EDGE)
    if along:
        text_mark(rows, 28, 30, 44, 34)
    else:
        box(rows, 34, 23, 38, 41, INK)
    return rows


def flag(kind):
    rows = canvas(64, 64)
    cable(rows)
    if kind == "I":
        box(rows, 40, 20, 48, 44, LABEL)
        frame(rows, 40, 20, 48, 44, EDGE)
        box(rows, 48, 4, 62, 60, LABEL)
        frame(rows, 48, 4, 62, 60, EDGE)
        text_mark(rows, 51, 14, 59, 18)
    elif kind == "P":
        box(rows, 36, 20, 44, 44, LABEL)
        frame(rows, 36, 20, 44, 44, EDGE)
        box(rows, 30, 2, 50, 22, LABEL)
        frame(rows, 30, 2, 50, 22, EDGE)
        text_mark(rows, 33, 10, 47, 14)
    else:
        box(rows, 30, 20, 44, 44, LABEL)
        frame(rows, 30, 20, 44, 44, EDGE)
        box(rows, 33, 44, 41, 62, LABEL)
        frame(rows, 33, 44, 41, 62, EDGE)
        text_mark(rows, 34, 50, 40, 54)
    return rows


def alignment(where):
    rows = canvas(30, 18, (255, 255, 255, 255))
    frame(rows, 2, 2, 28, 16, EDGE)
    start = {"left": 5, "center": 10, "right": 15}[where]
    text_mark(rows, start, 7, start + 10, 11)
    return rows


PICTURES = {
    "wire_header_wrap_non_299.png": lambda: wrap(),
    "wire_header_wrap_lami_300.png": lambda: wrap(laminate=True),
    "wire_header_turn_non_301.png": lambda: wrap(along=True),
    "wire_header_turn_lami_302.png": lambda: wrap(laminate=True, along=True),
    "wire_header_flag_i_303.png": lambda: flag("I"),
    "wire_header_flag_p_273.png": lambda: flag("P"),
    "wire_header_flag_t_304.png": lambda: flag("T"),
    "wire_header_wrap_309.png": lambda: wrap(),
    "wire_align_left_288.png": lambda: alignment("left"),
    "wire_align_center_290.png": lambda: alignment("center"),
    "wire_align_right_289.png": lambda: alignment("right"),
}


if __name__ == "__main__":
    for name, draw in PICTURES.items():
        rows = draw()
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png(len(rows[0]), len(rows), rows))
