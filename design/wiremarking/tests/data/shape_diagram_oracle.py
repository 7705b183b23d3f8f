#!/usr/bin/env python3
"""Draws the shape pages' pictures with Pillow from the figures, line tables and sizes written
down here, and compares them with the pictures the program drew (binary PPM files).

Usage: shape_diagram_oracle.py FOLDER. The folder holds wrap_K_S_L.ppm (wrap-around page) and
flag_K_S_L.ppm (flag page) for kind K, shape S and language L (e for non-Japanese, j for
Japanese), each drawn 1:1 (1100 x 800 or 1500 x 800 pixels). For each file one line is printed:
"NAME dark=N grey=M", the pixels of that class in one picture that have none of their class
within two pixels in the other (centre lines and the dotted hidden tab edge are drawn solid here,
so only the program's pixels are checked against them). The drawing of reference, with the same
name and .golden.png, is written beside each file.
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw

BLACK, GREY, WHITE = 0, 128, 255


def flatten(points):
    """Path notation [(op, (x, y)), ...] with ops M, L, C (three points) to figures of points."""
    figures, current, i = [], None, 0
    while i < len(points):
        op, p = points[i]
        if op == "M":
            current = [p]
            figures.append(current)
        elif op == "L":
            current.append(p)
        else:
            p0 = current[-1]
            p1, p2, p3 = p, points[i + 1][1], points[i + 2][1]
            for s in range(1, 17):
                t = s / 16
                a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
                current.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
            i += 2
        i += 1
    return figures


def parse(path):
    out, op, nums = [], None, path.replace(",", " ").split()
    i = 0
    while i < len(nums):
        if nums[i] in "MLCZ":
            op = nums[i]
            i += 1
            continue
        out.append((op, (int(nums[i]), int(nums[i + 1]))))
        i += 2
    return out


def rounded(cx, cy, w, h, r):
    """The box of w x h about (cx, cy) with corners of radius r: the 0.445 / 0.555 arcs."""
    l, rt, t, b = cx - w // 2, cx + w // 2, cy - h // 2, cy + h // 2
    k1, k2 = r * 555 // 1000, r * 445 // 1000
    return [("M", (l, t + r)), ("C", (l, t + r - k2)), ("C", (l + r - k1, t)), ("C", (l + r, t)),
            ("L", (rt - r, t)), ("C", (rt - r + k1, t)), ("C", (rt, t + r - k2)), ("C", (rt, t + r)),
            ("L", (rt, b - r)), ("C", (rt, b - r + k2)), ("C", (rt - r + k1, b)), ("C", (rt - r, b)),
            ("L", (l + r, b)), ("C", (l + r - k1, b)), ("C", (l, b - r + k2)), ("C", (l, b - r))]


def fill_outline(draw, path, pen, brush):
    for figure in flatten(path):
        if brush is not None:
            draw.polygon(figure, fill=brush)
        draw.line(figure + [figure[0]], fill=BLACK, width=pen, joint="curve")
        for x, y in (figure[0],):
            draw.ellipse((x - pen / 2, y - pen / 2, x + pen / 2, y + pen / 2), fill=BLACK)


def arrow(draw, e, o):
    """Tip at e, base 16 back toward o, 8 wide."""
    dx, dy = o[0] - e[0], o[1] - e[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = e[0] + 16 * ux, e[1] + 16 * uy
    draw.polygon([e, (bx - 4 * uy, by + 4 * ux), (bx + 4 * uy, by - 4 * ux)], fill=BLACK, outline=BLACK)


def records(draw, table):
    for x1, y1, x2, y2, marks in table:
        draw.line([(x1, y1), (x2, y2)], fill=BLACK, width=1)
        if "S" in marks:
            arrow(draw, (x1, y1), (x2, y2))
        if "E" in marks:
            arrow(draw, (x2, y2), (x1, y1))


def R(text):
    """Records "x1,y1-x2,y2 MARKS; ..."."""
    out = []
    for item in text.split(";"):
        item = item.strip()
        if not item:
            continue
        parts = item.split()
        a, b = parts[0].split("-")
        x1, y1 = map(int, a.split(","))
        x2, y2 = map(int, b.split(","))
        out.append((x1, y1, x2, y2, parts[1] if len(parts) > 1 else ""))
    return out


# --- the wrap-around page ---
WRAP_SECTIONS = {0: [(253, 553), (553, 628)], 1: [(100, 400), (400, 700)],
                 5: [(260, 320), (320, 380), (380, 620)],
                 6: [(100, 160), (160, 220), (220, 460), (460, 700)]}
WRAP_CY = {0: 403, 1: 250, 5: 500, 6: 340}


def wrap_label(kind):
    path, sections = [], WRAP_SECTIONS[kind]
    for i, (a, b) in enumerate(sections):
        if i == 0:
            text = (f"M 650,{a + 10} C 650,{a + 6} 655,{a} 660,{a} L 840,{a} C 845,{a} 850,{a + 6} 850,{a + 10} "
                    f"L 850,{b} L 650,{b} L 650,{a}")
        elif i < len(sections) - 1:
            text = f"M 650,{a} L 850,{a} L 850,{b} L 650,{b} L 650,{a}"
        else:
            text = (f"M 650,{a} L 850,{a} L 850,{b - 10} C 850,{b - 6} 845,{b} 840,{b} L 660,{b} "
                    f"C 655,{b} 650,{b - 6} 650,{b - 10} L 650,{a}")
        path += parse(text)
    return path


def wrap_label_records(kind):
    out = []
    sections = WRAP_SECTIONS[kind]
    for a, b in reversed(sections):
        out += [(580, a, 640, a, ""), (580, b, 640, b, ""), (590, a, 590, b, "SE")]
    t = sections[0][0]
    out += [(650, t - 40, 650, t - 10, ""), (850, t - 40, 850, t - 10, ""), (650, t - 30, 850, t - 30, "SE"),
            (860, t - 10, 905, t - 30, "S"), (905, t - 30, 1035, t - 30, "")]
    return out


def wrap_section(kind, shape):
    cy = WRAP_CY[kind]
    if shape in (0, 3):
        centre = R(f"212,{cy}-328,{cy}; 270,{cy - 58}-270,{cy + 58}")
    else:
        centre = R(f"226,{cy}-314,{cy}; 270,{cy - 56}-270,{cy + 56}")
    if shape == 0:
        x = 80 if kind in (0, 1) else 50
        dims = R(f"243,{cy + 27}-297,{cy - 27} SE; {x},{cy + 50}-220,{cy + 50}; 220,{cy + 50}-243,{cy + 27}")
    elif shape == 1:
        dims = R(f"246,{cy + 26}-246,{cy + 150}; 294,{cy + 26}-294,{cy + 150}; 246,{cy + 140}-294,{cy + 140} SE; "
                 f"50,{cy + 140}-246,{cy + 140}; 100,{cy - 36}-260,{cy - 36}; 100,{cy + 36}-260,{cy + 36}; "
                 f"110,{cy - 66}-110,{cy - 36} E; 110,{cy + 36}-110,{cy + 66} S")
    elif shape == 2:
        dims = R(f"246,{cy + 46}-246,{cy + 150}; 294,{cy + 46}-294,{cy + 150}; 246,{cy + 140}-294,{cy + 140} SE; "
                 f"50,{cy + 140}-246,{cy + 140}; 100,{cy - 36}-236,{cy - 36}; 100,{cy + 36}-236,{cy + 36}; "
                 f"110,{cy - 66}-110,{cy - 36} E; 110,{cy + 36}-110,{cy + 66} S; "
                 f"50,{cy - 80}-210,{cy - 80}; 210,{cy - 80}-246,{cy - 36} E")
    else:
        dims = []
    d = 76
    if shape in (0, 3):
        outline = rounded(270, cy, d, d, d // 2)
    elif shape == 1:
        outline = rounded(270, cy, 48, 72, 24)
    else:
        outline = rounded(270, cy, 48, 72, 10)
    return outline, centre, dims, (270, cy, 96)


# --- the flag page ---
FLAG_LABEL = {
    2: "M 450,278 L 1030,278 C 1035,278 1040,284 1040,288 L 1040,513 C 1040,517 1035,523 1030,523 L 450,523 "
       "L 450,278 Z",
    3: "M 380,360 L 530,360 C 535,360 540,354 540,350 L 540,288 C 540,284 545,278 550,278 L 1030,278 "
       "C 1035,278 1040,284 1040,288 L 1040,513 C 1040,517 1035,523 1030,523 L 550,523 C 545,523 540,517 540,513 "
       "L 540,450 C 540,445 534,440 530,440 L 380,440 L 380,360 Z",
    4: "M 710,605 L 710,455 C 710,450 704,445 700,445 L 510,445 C 505,445 500,439 500,435 L 500,210 "
       "C 500,206 505,200 510,200 L 990,200 C 995,200 1000,206 1000,210 L 1000,435 C 1000,439 995,445 990,445 "
       "L 800,445 C 795,445 790,451 790,455 L 790,605 L 710,605 Z",
}
FOLD = {2: [(540, 278), (540, 523)], 3: [(470, 360), (470, 440)], 4: [(710, 515), (790, 515)]}
HIDDEN = {3: [(540, 360), (610, 360), (610, 440), (540, 440)], 4: [(710, 445), (710, 375), (790, 375), (790, 445)]}
LENGTH = "540,108-540,268; 1040,108-1040,268; 540,118-1040,118 SE;"
CORNER = "1050,268-1140,186 S; 1140,186-1290,186;"
TAPE = "1050,278-1210,278; 1050,523-1210,523; 1200,278-1200,523 SE;"
FLAG_RECORDS = {
    2: R(LENGTH + CORNER + TAPE),
    3: R("270,360-370,360; 270,440-370,440; 280,320-280,360 E; 280,440-280,480 S; 280,360-280,440;"
         "220,268-390,268; 390,268-530,350 E;"
         "470,108-470,350; 540,108-540,268; 470,118-540,118 SE;" + LENGTH + CORNER + TAPE +
         "540,533-540,613; 610,533-610,613; 540,603-610,603 SE; 610,603-840,603"),
    4: R("710,615-710,710; 790,615-790,710; 710,700-790,700 SE; 790,700-970,700;"
         "800,455-1090,635 S; 1090,635-1260,635;"
         "1010,445-1260,445; 800,515-1260,515; 1160,515-1160,555 S; 1160,445-1160,515;"
         "500,110-500,190; 1000,110-1000,190; 500,120-1000,120 SE;"
         "1010,190-1090,120 S; 1090,120-1260,120;"
         "1010,200-1230,200; 1010,445-1230,445; 1160,200-1160,445 SE;"
         "330,375-700,375; 330,445-490,445; 340,335-340,375 E; 340,485-340,445 E; 340,375-340,445"),
}
FLAG_CENTRE = {2: (495, 700), 3: (425, 700), 4: (500, 560)}


def flag_section(kind, shape, japanese):
    cx, cy = FLAG_CENTRE[kind]
    if kind == 4:
        centre = R("435,560-810,560; 500,495-500,625")
    else:
        bottom = 765 if shape in (0, 3) else 750
        centre = R(f"{cx},{258 if kind == 2 else 340}-{cx},{bottom}; {cx - 65},700-{cx + 65},700")
    y1, y2 = (670, 730) if japanese else (665, 735)
    i_oval = (f"340,{y1}-470,{y1}; 340,{y2}-470,{y2}; 350,630-350,{y1} E; 350,{y2}-350,770 S; 350,{y1}-350,{y2};"
              "450,593-450,690; 540,593-540,690; 450,603-540,603 SE; 290,603-450,603")
    i_rect = (f"340,{y1}-440,{y1}; 340,{y2}-440,{y2}; 350,630-350,{y1} E; 350,{y2}-350,770 S; 350,{y1}-350,{y2};"
              "450,593-450,660; 540,593-540,660; 450,603-540,603 SE; 290,603-450,603;"
              "540,730-580,770 S; 580,770-720,770")
    dims = {
        (2, 0): R("469,737-521,663 SE; 290,760-453,760; 453,760-469,737"),
        (3, 0): R("399,737-451,663 SE; 220,750-390,750; 390,750-399,737"),
        (4, 0): R("474,597-526,523 SE; 280,700-402,700; 402,700-474,597"),
        (2, 1): R(i_oval), (2, 2): R(i_rect),
        (3, 1): [(a - 70, b, c - 70, d, m) for a, b, c, d, m in R(i_oval)],
        (3, 2): [(a - 70, b, c - 70, d, m) for a, b, c, d, m in R(i_rect)],
        (4, 1): R("470,585-470,710; 530,585-530,710; 470,700-530,700 SE; 280,700-470,700;"
                  "330,515-490,515; 330,605-490,605; 340,515-340,605 SE"),
        (4, 2): R("470,615-470,710; 530,615-530,710; 470,700-530,700 SE; 280,700-470,700;"
                  "330,515-460,515; 330,605-460,605; 340,515-340,605 SE; 530,605-570,635 S; 570,635-700,635"),
    }.get((kind, shape), [])
    w, h = (60, 90) if kind == 4 else (90, 60)
    if shape in (0, 3):
        outline = rounded(cx, cy, 90, 90, 45)
    elif shape == 1:
        outline = rounded(cx, cy, w, h, min(w, h) // 2)
    else:
        outline = rounded(cx, cy, w, h, 10)
    return outline, centre, dims, (cx, cy, 110)


def golden(page, kind, shape, japanese):
    size = (1100, 800) if page == "wrap" else (1500, 800)
    img = Image.new("L", size, WHITE)
    care = Image.new("L", size, 0)  # lines drawn solid here but broken in the program's picture
    draw, mark = ImageDraw.Draw(img), ImageDraw.Draw(care)
    if page == "wrap":
        fill_outline(draw, wrap_label(kind), 5, WHITE)
        outline, centre, dims, ring = wrap_section(kind, shape)
        label_records = wrap_label_records(kind)
    else:
        fill_outline(draw, parse(FLAG_LABEL[kind]), 4, GREY)
        outline, centre, dims, ring = flag_section(kind, shape, japanese)
        label_records = FLAG_RECORDS[kind]
    fill_outline(draw, outline, 4, GREY)
    if page == "flag":
        draw.line(FOLD[kind], fill=BLACK, width=4)
        if kind in HIDDEN:
            draw.line(HIDDEN[kind], fill=BLACK, width=4)
            mark.line(HIDDEN[kind], fill=255, width=8)
    records(draw, label_records)
    for x1, y1, x2, y2, _ in centre:
        draw.line([(x1, y1), (x2, y2)], fill=BLACK, width=1)
        mark.line([(x1, y1), (x2, y2)], fill=255, width=3)
    records(draw, dims)
    if shape == 3:
        cx, cy, d = ring
        fill_outline(draw, rounded(cx, cy, d, d, d // 2), 1, None)
        arrow(draw, (cx - d // 2, cy), (cx - d // 2, cy + 1))
    return img, care


def classes(img, lo, hi):
    return img.point(lambda v: 255 if lo <= v <= hi else 0)


def grown(mask, r=2):
    """Every pixel with a set pixel of `mask` in the square of 2r + 1 about it: what MaxFilter(2r + 1)
    gives, as the largest of shifted copies, first along the rows and then down the columns (the
    rank filter takes most of the run's time)."""
    for across in (True, False):
        out = mask
        for d in range(1, r + 1):
            for s in (-d, d):
                moved = Image.new("L", mask.size, 0)
                moved.paste(mask, (s, 0) if across else (0, s))
                out = ImageChops.lighter(out, moved)
        mask = out
    return mask


def missing(a, b, exempt=None):
    """Pixels set in mask a with no pixel of mask b within two pixels."""
    lost = ImageChops.subtract(a, grown(b))
    if exempt is not None:
        lost = ImageChops.subtract(lost, exempt)
    return lost.histogram()[255]


def compare(path):
    name = os.path.basename(path)[:-4]
    page, kind, shape, lang = name.split("_")
    ours = Image.open(path).convert("L")
    ref, care = golden(page, int(kind), int(shape), lang == "j")
    ref.save(path[:-4] + ".golden.png")
    counts = []
    for lo, hi in ((0, 80), (81, 200)):
        a, b = classes(ours, lo, hi), classes(ref, lo, hi)
        counts.append(missing(a, b) + missing(b, a, care))
    print(f"{name} dark={counts[0]} grey={counts[1]}")


if __name__ == "__main__":
    folder = sys.argv[1]
    for f in sorted(os.listdir(folder)):
        if f.endswith(".ppm"):
            compare(os.path.join(folder, f))
