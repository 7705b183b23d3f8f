#!/usr/bin/env python3
"""Draws the pictures of the wire and cable marking menu into resources/Eng/bitmaps, 96 x 72 RGB
PNG each on a white ground: a grey cable running across with the label of each type on it (279 a
wrap-around band, 282 the same under a clear laminate, 270 an I flag, 272 a P flag looped round
the cable, 271 a T flag, 278 and 281 the rotatable bands with a turn arrow, 274 a marking strip,
283 a patch panel), and into resources/Eng/icons the pointing-hand cursor 284 (a cursor file of
one 32 x 32 RGBA picture, its hot spot at the finger tip).
Run it again after changing a drawing."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

W, H, SAMPLES = 96, 72, 3
HERE = os.path.dirname(os.path.abspath(__file__))
BITMAPS = os.path.join(HERE, "..", "Eng", "bitmaps")
ICONS = os.path.join(HERE, "..", "Eng", "icons")
WHITE, CABLE, EDGE = (255, 255, 255), (140, 140, 140), (50, 50, 50)
LABEL, TEXT, LAMI, ARROW = (255, 230, 90), (20, 20, 20), (170, 210, 240), (200, 40, 40)


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def outline(shape, w=1.0):
    """The rim of a shape: inside it, but a step of `w` away is outside."""
    return lambda x, y: shape(x, y) and not all(shape(x + dx, y + dy) for dx, dy in ((w, 0), (-w, 0), (0, w), (0, -w)))


def text_bars(x0, y0, x1, y1):
    """Three short strokes standing for the printed marking."""
    step = (x1 - x0) / 3
    return union(*(box(x0 + i * step + 1, y0, x0 + i * step + step - 2, y1) for i in range(3)))


CABLE_SHAPE = box(0, 30, 95, 42)


def band(x0, x1):
    return box(x0, 26, x1, 46)


def turn_arrow(cx, cy):
    arc = lambda x, y: 9 <= math.hypot(x - cx, y - cy) <= 11 and math.atan2(y - cy, x - cx) < 2.2
    head = lambda x, y: abs(x - (cx + 10)) <= 4 - (y - (cy + 1)) * 0.9 and cy + 1 <= y <= cy + 6
    return union(arc, head)


def layers(kind):
    """(shape, colour) from the bottom up."""
    cable = [(CABLE_SHAPE, CABLE), (outline(CABLE_SHAPE), EDGE)]
    if kind in ("wrap", "lami", "turn_wrap", "turn_lami"):
        lab = band(34, 62)
        out = cable + [(lab, LABEL), (outline(lab), EDGE), (text_bars(38, 33, 58, 39), TEXT)]
        if kind in ("lami", "turn_lami"):
            film = box(30, 22, 66, 50)
            out += [(minus(film, lab), LAMI), (outline(film), EDGE)]
        if kind.startswith("turn"):
            out += [(turn_arrow(78, 16), ARROW)]
        return out
    if kind == "flag_i":
        lab = union(band(20, 30), box(20, 6, 76, 26))
        return cable + [(lab, LABEL), (outline(lab), EDGE), (text_bars(34, 12, 70, 20), TEXT)]
    if kind == "flag_p":
        loop = ring(30, 36, 8, 13)
        lab = union(loop, box(30, 6, 84, 23))
        return cable + [(lab, LABEL), (outline(lab), EDGE), (text_bars(44, 11, 80, 18), TEXT)]
    if kind == "flag_t":
        lab = union(band(40, 56), box(18, 4, 78, 24))
        return cable + [(lab, LABEL), (outline(lab), EDGE), (text_bars(24, 10, 72, 18), TEXT)]
    if kind == "strip":
        strip = box(6, 22, 89, 50)
        cells = union(*(box(10 + 16 * i, 30, 20 + 16 * i, 42) for i in range(5)))
        return [(strip, LABEL), (outline(strip), EDGE), (cells, TEXT)]
    if kind == "panel":
        panel = box(4, 14, 91, 58)
        ports = union(*(box(10 + 14 * i, 30, 19 + 14 * i, 42) for i in range(6)))
        tags = union(*(box(10 + 14 * i, 20, 19 + 14 * i, 26) for i in range(6)))
        return [(panel, CABLE), (outline(panel), EDGE), (ports, EDGE), (tags, LABEL)]
    raise ValueError(kind)


PICTURES = {
    279: ("wire_menu_wrap_279.png", "wrap"),
    282: ("wire_menu_lami_282.png", "lami"),
    270: ("wire_menu_flag_i_270.png", "flag_i"),
    272: ("wire_menu_flag_p_272.png", "flag_p"),
    271: ("wire_menu_flag_t_271.png", "flag_t"),
    278: ("wire_menu_turn_wrap_278.png", "turn_wrap"),
    281: ("wire_menu_turn_lami_281.png", "turn_lami"),
    274: ("wire_menu_strip_274.png", "strip"),
    283: ("wire_menu_panel_283.png", "panel"),
}


def picture(kind):
    stack = layers(kind)
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for i in range(SAMPLES):
                for j in range(SAMPLES):
                    px, py = x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES
                    colour = WHITE
                    for shape, c in stack:
                        if shape(px, py):
                            colour = c
                    acc = [a + c for a, c in zip(acc, colour)]
            row.append(tuple(int(round(a / SAMPLES ** 2)) for a in acc) + (255,))
        rows.append(row)
    return rows


def hand_cursor():
    """A white pointing hand outlined in black, the finger tip at the top middle."""
    finger = box(14, 2, 18, 16)
    tip = circle(16, 3, 2)
    palm = box(9, 13, 25, 26)
    knuckles = union(box(19, 10, 22, 16), box(23, 12, 26, 16), box(9, 13, 12, 20))
    hand = union(finger, tip, palm, knuckles)
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            if outline(hand)(px, py):
                row.append((0, 0, 0, 255))
            elif hand(px, py):
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def cursor_file(rows):
    """A cursor file of one 32 x 32 picture (stored as PNG) whose hot spot is the tip: the left of
    the top row's drawn pixels."""
    top = next(y for y, row in enumerate(rows) if any(p[3] for p in row))
    tip = next(x for x, p in enumerate(rows[top]) if p[3])
    image = png(32, 32, rows)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, tip, top, len(image), 6 + 16)
    return header + entry + image


if __name__ == "__main__":
    for name, kind in PICTURES.values():
        with open(os.path.join(BITMAPS, name), "wb") as f:
            f.write(png(W, H, picture(kind)))
    with open(os.path.join(ICONS, "wire_menu_hand_284.cur"), "wb") as f:
        f.write(cursor_file(hand_cursor()))
