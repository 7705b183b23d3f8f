#!/usr/bin/env python3
"""Draws the GHS wizard pages' button pictures into resources/Eng/bitmaps as PNGs: the text
layout buttons (pictures on the buttons, transparent outside the drawing)
(679 left, 675 centre, 680 right, 677 spread over the width; 681 top, 676 middle, 674 bottom,
678 spread over the height: text lines placed in a box), the on/off switch of the check buttons
(672 off, 673 on) and the Change Pictogram button's swap arrows (685 normal, 687 hover,
686 disabled). Run it again after changing a drawing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GREY = (112, 112, 112, 255)
LIGHT = (222, 222, 222, 255)
DARK = (60, 60, 60, 255)
GREEN = (95, 164, 70, 255)


def canvas(w, h):
    return [[CLEAR] * w for _ in range(h)]


def box(rows, colour):
    h, w = len(rows), len(rows[0])
    for x in range(w):
        rows[0][x] = rows[h - 1][x] = colour
    for y in range(h):
        rows[y][0] = rows[y][w - 1] = colour


def bar(rows, x0, x1, y, colour):
    for x in range(x0, x1):
        rows[y][x] = rows[y + 1][x] = colour


def horizontal(kind):
    """Three lines of text of different lengths set left, centred, right or spread across."""
    w = h = 20
    rows = canvas(w, h)
    box(rows, GREY)
    for i, length in enumerate((12, 8, 10)):
        y = 5 + i * 4
        if kind == "spread":
            x0, x1 = 3, w - 3
        elif kind == "left":
            x0, x1 = 3, 3 + length
        elif kind == "right":
            x0, x1 = w - 3 - length, w - 3
        else:
            x0 = (w - length) // 2
            x1 = x0 + length
        bar(rows, x0, x1, y, DARK)
    return rows


def vertical(kind):
    """Two lines of text set at the top, in the middle, at the bottom or spread over the height."""
    w = h = 20
    rows = canvas(w, h)
    box(rows, GREY)
    ys = {"top": (3, 7), "middle": (7, 11), "bottom": (11, 15), "spread": (3, 15)}[kind]
    for y in ys:
        bar(rows, 4, w - 4, y, DARK)
    return rows


def switch(on):
    """A rounded slide switch on the button's grey, its knob at the right when on."""
    w, h = 32, 16
    rows = [[LIGHT] * w for _ in range(h)]
    track = GREEN if on else GREY
    r = h // 2
    for y in range(h):
        for x in range(w):
            cx = min(max(x, r), w - r - 1)
            if (x - cx) ** 2 + (y - r + 0.5) ** 2 <= r * r:
                rows[y][x] = track
    kx = w - r - 1 if on else r
    for y in range(h):
        for x in range(w):
            if (x - kx) ** 2 + (y - r + 0.5) ** 2 <= (r - 3) ** 2:
                rows[y][x] = WHITE
    return rows


def face(fill, edge):
    """A button face of `fill` with a one-pixel edge; the caption is drawn over it."""
    w, h = 120, 32
    rows = [[fill] * w for _ in range(h)]
    box(rows, edge)
    return rows


PICTURES = {
    "ghs_layout_left_679.png": lambda: horizontal("left"),
    "ghs_layout_centre_675.png": lambda: horizontal("centre"),
    "ghs_layout_right_680.png": lambda: horizontal("right"),
    "ghs_layout_spread_width_677.png": lambda: horizontal("spread"),
    "ghs_layout_top_681.png": lambda: vertical("top"),
    "ghs_layout_middle_676.png": lambda: vertical("middle"),
    "ghs_layout_bottom_674.png": lambda: vertical("bottom"),
    "ghs_layout_spread_height_678.png": lambda: vertical("spread"),
    "ghs_switch_off_672.png": lambda: switch(False),
    "ghs_switch_on_673.png": lambda: switch(True),
    "ghs_change_685.png": lambda: face((200, 200, 0, 255), GREY),
    "ghs_change_hover_687.png": lambda: face(GREY, WHITE),
    "ghs_change_disabled_686.png": lambda: face((100, 100, 100, 255), LIGHT),
}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Eng", "bitmaps")
    for name, draw in PICTURES.items():
        rows = draw()
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(len(rows[0]), len(rows), rows))
