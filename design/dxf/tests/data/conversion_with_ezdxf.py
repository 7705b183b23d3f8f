#!/usr/bin/python3
"""Writes a drawing for the import's conversion tests with ezdxf and prints ezdxf's own
evaluation of it.

usage: conversion_with_ezdxf.py OUTPUT.dxf SPLINES.dxf
Writes arcs, circles, ellipses (one mirrored), a POLYLINE with bulges, nested inserts with scales
and turns, a dimension, texts, a multiline, solids and open B-splines without weights. Prints, per
piece of geometry after ezdxf has expanded blocks and dimensions into drawing coordinates, one
line "PATH x y x y ..." of the piece flattened to within 0.001 drawing units, and one line
"TEXT x y value" per text, with its insertion point. A POINT is printed as the 2 x 2 square the
import makes of it.
"""
import math
import sys

import ezdxf
from ezdxf import disassemble, path

doc = ezdxf.new("R2000", setup=True)
msp = doc.modelspace()

msp.add_circle((10, 20), 5.5)
msp.add_circle((-20, 5), 30)
msp.add_arc((30, 40), 12, 15, 270)
msp.add_arc((60, -10), 8, 350, 10)
msp.add_arc((5, 0), 4, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
msp.add_ellipse((5, 5), major_axis=(10, 0), ratio=0.5, start_param=0.25, end_param=3.5)
msp.add_ellipse((40, 10), major_axis=(3, 4), ratio=0.4)
msp.add_ellipse((-30, -20), major_axis=(6, -2), ratio=0.3, start_param=1, end_param=5,
                dxfattribs={"extrusion": (0, 0, -1)})
msp.add_polyline2d([(0, 0, 0), (10, 0, 0.5), (10, 10, -1), (0, 10, 0)], format="xyb", close=True)
msp.add_polyline2d([(50, 50, 0.25), (70, 55, 0), (80, 40, 0)], format="xyb")
msp.add_solid([(0, -40), (10, -40), (0, -30), (10, -30)])
msp.add_trace([(20, -40), (30, -40), (20, -35), (30, -32)])
msp.add_line((-50, -50), (-10, -45))
msp.add_open_spline(control_points=[(0, 60), (10, 75), (25, 70), (35, 55), (50, 65)], degree=3)
msp.add_open_spline(control_points=[(60, 60), (65, 80), (80, 70), (90, 85)], degree=2)
msp.add_text("Tavik", dxfattribs={"height": 5, "insert": (-40, 30)})

inner = doc.blocks.new("INNER", base_point=(1, 1))
inner.add_circle((1, 1), 2)
inner.add_line((0, 0), (4, 1))
inner.add_arc((3, 3), 1.5, 30, 200)
outer = doc.blocks.new("OUTER", base_point=(0, 0))
outer.add_blockref("INNER", (5, 5), dxfattribs={"xscale": 2, "yscale": 1.5, "rotation": 30})
outer.add_line((0, 0), (10, 0))
outer.add_ellipse((0, 8), major_axis=(3, 0), ratio=0.5)
msp.add_blockref("OUTER", (100, 20), dxfattribs={"xscale": 1.5, "yscale": 1.5, "rotation": 60})
msp.add_blockref("INNER", (120, -30), dxfattribs={"xscale": 3, "yscale": 2})

msp.add_linear_dim(base=(0, -60), p1=(0, -55), p2=(60, -55)).render()
msp.add_mline([(-60, 60), (-40, 60), (-40, 80), (-60, 95)])


doc.saveas(sys.argv[1])
# The drawing's extents, which place it on the label (ezdxf writes its own placeholders).
with open(sys.argv[1], encoding="utf-8") as f:
    lines = f.read().split("\n")
for name, values in (("$EXTMIN", ("-70", "-70", "0")), ("$EXTMAX", ("150", "100", "0"))):
    at = lines.index(name)
    for i, v in enumerate(values):
        lines[at + 2 + 2 * i] = v
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("\n".join(lines))

doc = ezdxf.readfile(sys.argv[1])
out = []
for e in disassemble.recursive_decompose(doc.modelspace()):
    kind = e.dxftype()
    if kind in ("TEXT", "ATTRIB"):
        p = e.dxf.insert
        out.append("TEXT %.6f %.6f %s" % (p.x, p.y, e.dxf.text))
        continue
    if kind == "POINT":
        # The import makes a point a filled square of 2 x 2 drawing units around it.
        x, y = e.dxf.location.x, e.dxf.location.y
        out.append("PATH %f %f %f %f %f %f %f %f %f %f" % (x - 1, y - 1, x + 1, y - 1, x + 1, y + 1, x - 1, y + 1, x - 1, y - 1))
        continue
    if kind == "MTEXT":
        continue
    try:
        p = path.make_path(e)
    except TypeError:
        continue
    for sub in p.sub_paths():
        points = list(sub.flattening(0.001))
        if points:
            out.append("PATH " + " ".join("%.6f %.6f" % (v.x, v.y) for v in points))
print("\n".join(out))

# Fit-point, closed and weighted splines: the tests check them against their own copy of the
# import's construction.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_spline(fit_points=[(-60, -20), (-50, -5), (-40, -25), (-30, -10)])
closed = msp.add_open_spline(control_points=[(100, 60), (110, 80), (130, 75), (125, 55), (110, 50)])
closed.dxf.flags = closed.dxf.flags | 1
msp.add_rational_spline(control_points=[(0, 90), (5, 100), (15, 100), (20, 90)], weights=[1, 2.5, 2.5, 1])
doc.saveas(sys.argv[2])
