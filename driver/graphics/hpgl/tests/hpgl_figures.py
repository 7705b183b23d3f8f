#!/usr/bin/env python3
"""Reads the HP-GL/2 plots of a printer job (the parts between ESC%0B or ESC%1B and ESC%0A) the
way a plotter draws them, and prints the figures the pen cuts: one line per figure,

    figure <plot> <closed 0|1> <min x> <min y> <max x> <max y> <points> <area>

in plotter units counted from the scaling point P1 (the area is the one the figure's path encloses,
taken closed), then `plots <n>`. Bezier runs are flattened.
Written from the HP-GL/2 command descriptions alone, apart from the driver: any command it does
not know is an error (exit 2)."""

import re
import sys

KNOWN = {"IN", "IW", "IP", "SC", "SP", "PU", "PD", "PA", "BZ", "PG"}


def plots(data):
    """The HP-GL/2 parts of a job."""
    out = []
    for m in re.finditer(rb"\x1b%[01]B(.*?)(?=\x1b%0A|\Z)", data, re.S):
        out.append(m.group(1).decode("ascii"))
    return out


def commands(text):
    """(mnemonic, [numbers]) in order; separators are commas, spaces and semicolons."""
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c in "; \r\n\t,":
            i += 1
            continue
        if not c.isalpha() or i + 1 >= n or not text[i + 1].isalpha():
            raise ValueError("unexpected %r at %d" % (text[i:i + 10], i))
        name = text[i:i + 2].upper()
        i += 2
        j = i
        while j < n and not text[j].isalpha() and text[j] != "\x1b":
            j += 1
        params = [float(p) for p in re.split(r"[,\s;]+", text[i:j]) if p]
        yield name, params
        i = j


def bezier(p0, p1, p2, p3, steps=32):
    pts = []
    for k in range(1, steps + 1):
        t = k / steps
        u = 1 - t
        pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def read_plot(text):
    figures = []
    state = {"p1": (0.0, 0.0), "p2": (1016.0, 1016.0), "sc": None, "pos": (0.0, 0.0), "down": False}
    current = []

    def to_plotter(u):
        sc = state["sc"]
        if sc is None:
            return u
        (xmin, xmax, ymin, ymax) = sc
        (p1, p2) = state["p1"], state["p2"]
        return ((u[0] - xmin) * (p2[0] - p1[0]) / (xmax - xmin), (u[1] - ymin) * (p2[1] - p1[1]) / (ymax - ymin))

    def end_figure():
        if len(current) > 1:
            figures.append(list(current))
        current.clear()

    def go(u):
        if state["down"]:
            if not current:
                current.append(to_plotter(state["pos"]))
            current.append(to_plotter(u))
        state["pos"] = u

    for name, p in commands(text):
        if name not in KNOWN:
            raise ValueError("unknown command " + name)
        if name == "IN":
            end_figure()
            state.update(sc=None, pos=(0.0, 0.0), down=False)
        elif name == "IP" and len(p) == 4:
            state.update(p1=(p[0], p[1]), p2=(p[2], p[3]))
        elif name == "SC" and len(p) >= 4:
            state["sc"] = tuple(p[:4])
        elif name in ("PU", "PD"):
            if name == "PU":
                end_figure()
            state["down"] = name == "PD"
            for k in range(0, len(p) - 1, 2):
                go((p[k], p[k + 1]))
        elif name == "PA":
            for k in range(0, len(p) - 1, 2):
                go((p[k], p[k + 1]))
        elif name == "BZ":
            if len(p) % 6:
                raise ValueError("BZ with %d numbers" % len(p))
            for k in range(0, len(p), 6):
                start = state["pos"]
                for q in bezier(start, (p[k], p[k + 1]), (p[k + 2], p[k + 3]), (p[k + 4], p[k + 5])):
                    go(q)
                state["pos"] = (p[k + 4], p[k + 5])
        elif name == "PG":
            end_figure()
            state["down"] = False
    end_figure()
    return figures


def area(f):
    """The area the figure's path encloses (shoelace), as if closed."""
    twice = 0.0
    for k in range(len(f)):
        (x0, y0), (x1, y1) = f[k], f[(k + 1) % len(f)]
        twice += x0 * y1 - x1 * y0
    return abs(twice) / 2


def main():
    data = open(sys.argv[1], "rb").read()
    found = plots(data)
    try:
        for index, text in enumerate(found):
            for f in read_plot(text):
                xs = [q[0] for q in f]
                ys = [q[1] for q in f]
                closed = abs(f[0][0] - f[-1][0]) < 1e-6 and abs(f[0][1] - f[-1][1]) < 1e-6
                print("figure %d %d %.3f %.3f %.3f %.3f %d %.1f" %
                      (index, closed, min(xs), min(ys), max(xs), max(ys), len(f), area(f)))
    except ValueError as e:
        print("error", e)
        return 2
    print("plots %d" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
