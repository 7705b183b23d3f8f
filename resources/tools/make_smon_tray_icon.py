#!/usr/bin/env python3
"""Writes the status monitor's tray icon (a label printer with its tape coming out), 32 x 32 RGBA
PNG, transparent around the printer."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_app_icon import png  # noqa: E402

SIDE = 32


def pixel(x, y):
    body = (0, 84, 153, 255)
    slot = (20, 20, 20, 255)
    tape = (255, 255, 255, 255)
    edge = (120, 120, 120, 255)
    lamp = (40, 200, 60, 255)
    if 9 <= x <= 22 and 2 <= y <= 11:  # tape leaving the printer
        return edge if x in (9, 22) or y == 2 else tape
    if 3 <= x <= 28 and 12 <= y <= 27:
        if 8 <= x <= 23 and 12 <= y <= 13:
            return slot
        if 22 <= x <= 25 and 21 <= y <= 23:
            return lamp
        return body
    return (0, 0, 0, 0)


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIDE)] for y in range(SIDE)]
    with open(sys.argv[1], "wb") as f:
        f.write(png(SIDE, SIDE, rows))
