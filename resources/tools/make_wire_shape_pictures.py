#!/usr/bin/env python3
"""Draws the four shape buttons of the cross-section profile editor, 44 x 36 RGBA PNG each, into
resources/Eng/bitmaps: 291 a round cable, 292 an oval one, 293 a rectangular one with rounded
corners, 294 a cable of another outline (three cores in a sheath); and the shape pages' "Save/Del"
button 276, 26 x 26: a list sheet with a pencil over it. The cable is a copper-coloured
core in a grey sheath; outside it the picture is transparent, so the button face shows through.
Run it again after changing a drawing."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

WIDTH, HEIGHT, SAMPLES = 44, 36, 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Eng", "bitmaps")
SHEATH, CORE, EDGE = (150, 150, 150), (200, 120, 60), (60, 60, 60)


def rounded_box(cx, cy, hw, hh, r):
    """Inside test of a box of half sizes hw, hh with corners rounded by r (r = min half: stadium)."""
    def inside(x, y):
        dx, dy = max(abs(x - cx) - (hw - r), 0), max(abs(y - cy) - (hh - r), 0)
        return dx * dx + dy * dy <= r * r and abs(x - cx) <= hw and abs(y - cy) <= hh
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)



SHAPES = {
    291: ("wire_shape_circle_291.png", lambda d: circle(22, 18, 15 + d)),
    292: ("wire_shape_oval_292.png", lambda d: rounded_box(22, 18, 19 + d, 11 + d, 11 + d)),
    293: ("wire_shape_rectangle_293.png", lambda d: rounded_box(22, 18, 19 + d, 12 + d, 4 + max(d, -4))),
    294: ("wire_shape_others_294.png",
          lambda d: union(*(circle(22 + 8 * math.cos(a), 19 + 8 * math.sin(a), 8.5 + d)
                            for a in (-math.pi / 2, math.pi / 6, 5 * math.pi / 6)))),
}


def coverage(shape, x, y):
    hits = sum(shape(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES) for i in range(SAMPLES) for j in range(SAMPLES))
    return hits / (SAMPLES * SAMPLES)


def picture(make):
    outer, sheath, core = make(0), make(-1.5), make(-5)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            a = coverage(outer, x, y)
            if a == 0:
                row.append((0, 0, 0, 0))
                continue
            s, c = coverage(sheath, x, y), coverage(core, x, y)
            colour = [EDGE[k] * (a - s) + SHEATH[k] * (s - c) + CORE[k] * c for k in range(3)]
            row.append(tuple(int(round(v / a)) for v in colour) + (int(round(255 * a)),))
        rows.append(row)
    return rows


def save_del_picture(size=26):
    """A white sheet with ruled lines, a pencil lying across its lower right."""
    sheet = rounded_box(11, 12, 8, 10, 1)
    def pencil(x, y):
        u, v = (x - 19) * 0.7071 + (y - 18) * 0.7071, -(x - 19) * 0.7071 + (y - 18) * 0.7071
        return abs(v) <= 2.2 and -9 <= u <= 6
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            p = coverage(pencil, x, y)
            s = coverage(sheet, x, y)
            if p > 0:
                tip = (x - 19) * 0.7071 + (y - 18) * 0.7071 > 3.5
                colour = (60, 60, 60) if tip else (200, 60, 40)
                row.append(colour + (int(round(255 * p)),))
            elif s > 0:
                ruled = 6 <= x <= 16 and y in (7, 11, 15)
                row.append(((110, 110, 110) if ruled else (255, 255, 255)) + (int(round(255 * s)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    # The sheet's edge.
    for y in range(size):
        for x in range(size):
            if rows[y][x][3] and not coverage(rounded_box(11, 12, 7, 9, 1), x, y) and not coverage(pencil, x, y):
                rows[y][x] = EDGE + (rows[y][x][3],)
    return rows


if __name__ == "__main__":
    for name, make in SHAPES.values():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png(WIDTH, HEIGHT, picture(make)))
    with open(os.path.join(OUT, "wire_shape_save_del_276.png"), "wb") as f:
        f.write(png(26, 26, save_del_picture()))
