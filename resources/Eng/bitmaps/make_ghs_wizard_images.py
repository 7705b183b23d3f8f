#!/usr/bin/env python3
"""Draws the GHS wizard's pictures: flat artwork in the wizard's greys (0x707070, 0xDEDEDE) and
green (0x46A45F), at the pixel size of the control each one fills (the buttons stretch their
picture over the whole face and write their text on it, so the faces stay plain where the text
goes). Run it beside the bitmaps to remake them all:

  600..629  the frame's step buttons, three per step (disabled, unchecked, checked), numbered badges
  650..655, 665, 666, 682..684  the pages' Previous, Next, Recommended Settings and Apply faces
  657, 659, 660, 663  the search page's grid choices (1 x 2, 1 x 2, 2 x 4, 4 x 8)
  667, 695, 668, 669, 670, 671  Load User Template, Create New, Insert, Save, Reset, Search faces
  689  the frame's hidden button
  691  the frame's header (a red square-on-point frame, the wizard's name)
  692  the icon between the step buttons (icons/ghs_wizard_692.png)
  693  the pages' help mark
  697  the preview placeholder, shown until a template is chosen (English texts)"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(os.path.dirname(HERE), "icons")


def rgb(colorref):
    """A COLORREF (0x00BBGGRR) as an (r, g, b) triple."""
    return (colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF)


GREEN = rgb(0x46A45F)
GREY = rgb(0x707070)
PAGE = rgb(0xDEDEDE)
DARK = rgb(0x646464)
LIGHT = rgb(0xEFEFEF)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (230, 0, 18)
PALE = (150, 150, 150)


def png(pixels, alpha=False):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class Canvas:
    """An RGB picture with shapes drawn at 4 x 4 samples a pixel for smooth edges."""

    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.px = [[tuple(fill) for _ in range(width)] for _ in range(height)]

    def shape(self, inside, colour, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0)), min(self.height, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.width, int(x1) + 1)):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                if hits:
                    a = hits / 16
                    old = self.px[y][x]
                    self.px[y][x] = tuple(round(o * (1 - a) + c * a) for o, c in zip(old, colour))

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = tuple(colour)

    def border(self, colour, width=1):
        w, h = self.width, self.height
        self.rect(0, 0, w, width, colour)
        self.rect(0, h - width, w, h, colour)
        self.rect(0, 0, width, h, colour)
        self.rect(w - width, 0, w, h, colour)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def diamond(self, cx, cy, r, colour):
        """A square standing on its point, `r` from the centre to a corner."""
        self.shape(lambda x, y: abs(x - cx) + abs(y - cy) <= r, colour, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        def inside(x, y):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        self.shape(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def text(self, x, y, words, colour, scale=1):
        """Upper-case words in the 5 x 7 letters below, `scale` pixels a dot."""
        for ch in words:
            glyph = LETTERS[ch]
            for gy, line in enumerate(glyph):
                for gx, bit in enumerate(line):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
            x += (len(glyph[0]) + 1) * scale

    def save(self, path, alpha=None):
        pixels = self.px
        if alpha is not None:
            pixels = [[p + (alpha(x, y),) for x, p in enumerate(row)] for y, row in enumerate(self.px)]
        with open(path, "wb") as f:
            f.write(png(pixels, alpha is not None))


def text_width(words, scale=1):
    return sum((len(LETTERS[c][0]) + 1) * scale for c in words) - scale


# The letters and digits the pictures write, 7 dots high.
LETTERS = {
    " ": ["000", "000", "000", "000", "000", "000", "000"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def help_mark():
    """14 x 18: a grey disc with a white question mark, on the pages' grey."""
    width, height = 14, 18
    c = Canvas(width, height, PAGE)
    cx, cy, r = width / 2, height / 2, 6.5
    for y in range(height):
        for x in range(width):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                c.px[y][x] = (150, 150, 150)
    c.text((width - 5) // 2, (height - 7) // 2, "?", WHITE)
    return c


def step_button(n, look):
    """Step n's face (111 x 50, the last step 111 x 60): its number in a badge at the top left, where
    the right-aligned caption leaves room. Looks: 0 unchecked, 1 checked (the current step and
    those before it), 2 disabled."""
    fill, badge, digit = {0: (PAGE, GREY, WHITE), 1: (GREEN, WHITE, GREEN), 2: (DARK, (140, 140, 140), DARK)}[look]
    c = Canvas(111, 60 if n == 10 else 50, fill)
    c.rect(0, c.height - 2, c.width, c.height, {0: (200, 200, 200), 1: (60, 140, 80), 2: (85, 85, 85)}[look])
    c.disc(11, 11, 8, badge)
    number = str(n)
    c.text(11 - text_width(number) // 2, 8, number, digit)
    return c


def arrow(c, cx, cy, size, colour, direction):
    """A filled triangle pointing left (-1) or right (+1)."""
    tip = cx + direction * size / 2
    back = cx - direction * size / 2
    c.polygon([(back, cy - size / 2), (tip, cy), (back, cy + size / 2)], colour)


def page_button(kind, state):
    """The pages' 119 x 38 buttons. kind: previous, next, apply, recommended; state: normal,
    hover, disabled (the pressed state shows the normal face)."""
    face, edge, mark = {"normal": (WHITE, GREY, GREEN), "hover": (GREY, GREY, WHITE), "disabled": (DARK, DARK, (140, 140, 140))}[state]
    if kind == "recommended":
        face, edge, mark = {"normal": (WHITE, GREEN, GREEN), "hover": ((32, 32, 32), GREEN, GREEN)}[state]
    c = Canvas(119, 38, face)
    c.border(edge)
    if kind == "previous":
        arrow(c, 12, 19, 10, mark, -1)
    elif kind == "next":
        arrow(c, 107, 19, 10, mark, 1)
    elif kind == "apply":
        # A check mark at the left.
        c.polygon([(6, 19), (9, 16), (12, 20), (19, 12), (22, 15), (12, 25)], mark)
    else:
        c.rect(3, 3, 7, 35, mark)
    return c


def large_button(width, height, glyph):
    """Picture buttons on the page's grey: a white face with a grey edge and a green band at the
    left holding the button's sign."""
    c = Canvas(width, height, WHITE)
    c.border((180, 180, 180))
    band = max(6, width // 25)
    c.rect(1, 1, 1 + band, height - 1, GREEN)
    cx, cy, s = 1 + band / 2, height / 2, band * 0.8
    if glyph == "plus":
        c.rect(round(cx - s / 2), round(cy - s / 8), round(cx + s / 2), round(cy + s / 8), WHITE)
        c.rect(round(cx - s / 8), round(cy - s / 2), round(cx + s / 8), round(cy + s / 2), WHITE)
    elif glyph == "folder":
        c.rect(round(cx - s / 2), round(cy - s / 3), round(cx), round(cy - s / 5), WHITE)
        c.rect(round(cx - s / 2), round(cy - s / 5), round(cx + s / 2), round(cy + s / 3), WHITE)
    elif glyph == "disk":
        c.rect(round(cx - s / 2), round(cy - s / 2), round(cx + s / 2), round(cy + s / 2), WHITE)
        c.rect(round(cx - s / 4), round(cy - s / 2), round(cx + s / 4), round(cy - s / 6), GREEN)
    elif glyph == "insert":
        arrow(c, cx, cy, s, WHITE, 1)
    return c


def search_button():
    """Search (102 x 30): white text on green, a magnifier at the left."""
    c = Canvas(102, 30, GREEN)
    c.shape(lambda x, y: 9 <= ((x - 12) ** 2 + (y - 13) ** 2) ** 0.5 * 2 <= 14, WHITE, (4, 5, 21, 22))
    c.polygon([(15.5, 17), (17, 15.5), (22, 20.5), (20.5, 22)], WHITE)
    return c


def reset_button():
    """Reset (102 x 30): grey text on white, a grey cross at the left."""
    c = Canvas(102, 30, WHITE)
    c.border((180, 180, 180))
    c.polygon([(7, 9), (9, 7), (19, 17), (17, 19)], GREY)
    c.polygon([(17, 7), (19, 9), (9, 19), (7, 17)], GREY)
    return c


def grid_button(columns, rows):
    """A grid choice (24 x 24): the cells it shows."""
    c = Canvas(24, 24, WHITE)
    c.border(GREY)
    for col in range(columns):
        for row in range(rows):
            x0, y0 = 3 + col * 18 // columns, 3 + row * 18 // rows
            x1, y1 = 3 + (col + 1) * 18 // columns - 1, 3 + (row + 1) * 18 // rows - 1
            c.rect(x0, y0, x1, y1, GREEN)
    return c


def hidden_button():
    """The frame's hidden button (30 x 21), never shown: a plain grey face."""
    c = Canvas(30, 21, GREY)
    c.border(DARK)
    return c


def ghs_mark(c, cx, cy, r):
    """A GHS-style pictogram frame: a red square on its point, white inside, a black bar."""
    c.diamond(cx, cy, r, RED)
    c.diamond(cx, cy, r * 0.8, WHITE)
    c.rect(round(cx - r * 0.06), round(cy - r * 0.38), round(cx + r * 0.06), round(cy + r * 0.14), BLACK)
    c.disc(cx, cy + r * 0.3, r * 0.07, BLACK)


def header():
    """The header panel (347 x 81): three pictogram frames and the wizard's name on white, a green
    rule below."""
    c = Canvas(347, 81, WHITE)
    c.rect(0, 75, 347, 81, GREEN)
    for cx in (30, 80, 130):
        ghs_mark(c, cx, 37, 25)
    c.text(170, 14, "GHS", GREEN, 4)
    c.text(170, 50, "LABEL CREATOR", GREY, 2)
    return c


def placeholder():
    """The preview pane before a template is chosen (347 x 438): a dashed label outline with a
    pictogram frame and grey text lines, and what to do."""
    c = Canvas(347, 438, LIGHT)
    left, top, right, bottom = 40, 90, 307, 280
    c.rect(left, top, right, bottom, WHITE)
    for x in range(left, right, 12):
        c.rect(x, top, min(x + 6, right), top + 2, PALE)
        c.rect(x, bottom - 2, min(x + 6, right), bottom, PALE)
    for y in range(top, bottom, 12):
        c.rect(left, y, left + 2, min(y + 6, bottom), PALE)
        c.rect(right - 2, y, right, min(y + 6, bottom), PALE)
    ghs_mark(c, 95, 185, 40)
    for i, length in enumerate((130, 110, 120, 90, 115)):
        c.rect(155, 130 + i * 24, 155 + length, 138 + i * 24, PAGE)
    for y, words in ((320, "CHOOSE A TEMPLATE"), (346, "TO SEE THE LABEL HERE")):
        c.text((347 - text_width(words, 2)) // 2, y, words, GREY, 2)
    return c


def icon():
    """The icon between the step buttons (32 x 32, transparent around): a green chevron pointing
    down, the way through the steps."""
    c = Canvas(32, 32, BLACK)
    cover = Canvas(32, 32, BLACK)
    shape = [(6, 10), (10, 10), (16, 17), (22, 10), (26, 10), (16, 22)]
    c.polygon(shape, GREEN)
    cover.polygon(shape, WHITE)
    # Only the chevron is opaque; its colour is the green wherever it covers.
    for y in range(32):
        for x in range(32):
            if cover.px[y][x][0]:
                c.px[y][x] = GREEN
    return c, lambda x, y: cover.px[y][x][0]


def pictures():
    out = {693: help_mark(), 691: header(), 697: placeholder(), 689: hidden_button()}
    for n in range(1, 11):
        out[597 + 3 * n] = step_button(n, 2)
        out[598 + 3 * n] = step_button(n, 0)
        out[599 + 3 * n] = step_button(n, 1)
    for kind, ids in (("previous", (650, 652, 651)), ("next", (653, 655, 654)), ("apply", (684, 682, 683))):
        for state, i in zip(("normal", "hover", "disabled"), ids):
            out[i] = page_button(kind, state)
    out[666] = page_button("recommended", "normal")
    out[665] = page_button("recommended", "hover")
    out[695] = large_button(450, 90, "plus")
    out[667] = large_button(450, 90, "folder")
    out[669] = large_button(210, 66, "disk")
    out[668] = large_button(210, 66, "insert")
    out[671] = search_button()
    out[670] = reset_button()
    for i, (cols, rows) in zip((657, 659, 660, 663), ((1, 2), (1, 2), (2, 4), (4, 8))):
        out[i] = grid_button(cols, rows)
    return out


if __name__ == "__main__":
    for number, canvas in sorted(pictures().items()):
        canvas.save(os.path.join(HERE, "ghs_wizard_%d.png" % number))
    picture, alpha = icon()
    picture.save(os.path.join(ICONS, "ghs_wizard_692.png"), alpha)
