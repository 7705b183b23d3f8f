#!/usr/bin/env python3
"""Prints what fontTools reads from a TrueType face file for each character given, one line per
character: the advance width, the units per em, the Windows ascent and descent, then the
on-curve points of every contour in font units ("x,y" separated by spaces, "|" between contours).

Usage: glyph_oracle.py FONTFILE TEXT"""

import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1], fontNumber=0)
cmap = font.getBestCmap()
glyf = font["glyf"]
os2 = font["OS/2"]
upem = font["head"].unitsPerEm
for ch in sys.argv[2]:
    name = cmap.get(ord(ch), ".notdef")
    advance = font["hmtx"][name][0]
    g = glyf[name]
    contours = []
    if g.numberOfContours > 0:
        coords, ends, flags = g.getCoordinates(glyf)
        start = 0
        for end in ends:
            pts = [coords[i] for i in range(start, end + 1) if flags[i] & 1]
            contours.append(" ".join("%d,%d" % p for p in pts))
            start = end + 1
    print(advance, upem, os2.usWinAscent, os2.usWinDescent, "|".join(contours))
