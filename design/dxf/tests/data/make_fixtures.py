#!/usr/bin/python3
"""Writes the DXF drawings the reader's tests read, with ezdxf as an outside writer.

usage: make_fixtures.py OUTPUT_FOLDER
Writes r12.dxf and r2000.dxf (every entity kind the reader keeps, with tables, blocks and
attributes), both in UTF-8 with Japanese text; the tests make the Shift-JIS, signature, UTF-16
and ISO-2022-JP variants from them with iconv.
"""
import math
import os
import sys

import ezdxf

JAPANESE = "日本語テキスト"


def common(doc, msp):
    doc.layers.add("Walls", color=3, linetype="DASHED")
    doc.layers.add("Hidden", color=5).off()
    doc.styles.add("Mincho", font="msmincho.ttf")
    msp.add_line((0, 0), (100.5, 50.25), dxfattribs={"layer": "Walls", "color": 1})
    msp.add_line((-1.5e-3, 2e10, 3), (4, 5, 6), dxfattribs={"linetype": "CENTER", "lineweight": 35})
    msp.add_point((7, 8, 9), dxfattribs={"layer": "Hidden"})
    msp.add_circle((10, 20), 5.5)
    msp.add_arc((30, 40), 12, 15, 270)
    msp.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)])
    msp.add_trace([(1, 1), (2, 1), (1, 2), (2, 2)])
    msp.add_text("Label " + JAPANESE, dxfattribs={"height": 2.5, "rotation": 30, "insert": (5, 6), "style": "Mincho"})
    msp.add_polyline2d([(0, 0), (10, 0, 0.5), (10, 10), (0, 10)], format="xyb", close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    block = doc.blocks.new("TAG", base_point=(1, 2))
    block.add_circle((0, 0), 1)
    block.add_line((-1, 0), (1, 0))
    block.add_attdef("NAME", (0, -2), dxfattribs={"height": 0.5, "prompt": "Name?"})
    block.add_attdef("NUMBER", (0, -3))
    ins = msp.add_blockref("TAG", (50, 60), dxfattribs={"xscale": 2, "yscale": 3, "rotation": 45})
    ins.add_attrib("NAME", "pump " + JAPANESE, (50, 58))
    ins.add_attrib("NUMBER", "42", (50, 57))
    msp.add_blockref("TAG", (70, 80))
    empty = doc.blocks.new("EMPTY")
    empty.add_point((0, 0))
    msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0)).render()


def r2000(doc, msp):
    msp.add_ellipse((5, 5), major_axis=(10, 0), ratio=0.5, start_param=0.25, end_param=3.5)
    msp.add_ellipse((0, 0), major_axis=(0, 4), ratio=0.25)
    msp.add_mtext(("Long text " + JAPANESE + " ") * 40, dxfattribs={"char_height": 3.5, "insert": (1, 2), "width": 80})
    msp.add_mtext("short", dxfattribs={"insert": (3, 4), "attachment_point": 5})
    msp.add_spline(fit_points=[(0, 0), (10, 10), (20, 0), (30, 10)])
    msp.add_rational_spline(control_points=[(0, 0), (5, 10), (15, 10), (20, 0)], weights=[1, 2.5, 2.5, 1], degree=3)
    msp.add_open_spline(control_points=[(0, 0), (1, 3), (4, 4), (6, 1), (8, 8)], degree=3)
    msp.add_leader([(0, 0), (10, 10), (20, 10)])
    msp.add_mline([(0, 0), (10, 0), (10, 10), (0, 20)])
    msp.add_ray((1, 2), (0.6, 0.8))
    msp.add_xline((3, 4), (1, 0))
    aligned = msp.add_aligned_dim(p1=(0, 0), p2=(30, 40), distance=5)
    aligned.render()
    aligned.dimension.dxf.dimtype = 1 | 32  # ezdxf writes its aligned dimensions as rotated ones
    msp.add_angular_dim_2l(base=(10, 10), line1=((0, 0), (20, 0)), line2=((0, 0), (20, 20))).render()
    msp.add_angular_dim_3p(base=(10, 10), center=(0, 0), p1=(20, 0), p2=(0, 20)).render()
    msp.add_diameter_dim(center=(50, 50), radius=10, angle=45).render()
    msp.add_radius_dim(center=(80, 50), radius=7, angle=30).render()
    msp.add_ordinate_x_dim(feature_location=(5, 5), offset=(2, 10), origin=(0, 0)).render()
    doc.mline_styles.new("TRIPLE").elements.append(0.5, 1, "DASHED")
    block = doc.blocks.get("TAG")
    block.add_spline(fit_points=[(0, 0), (1, 1), (2, 0)])
    block.add_mtext("in block")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for version, name in (("R12", "r12.dxf"), ("R2000", "r2000.dxf")):
        doc = ezdxf.new(version, setup=True)
        msp = doc.modelspace()
        common(doc, msp)
        if version != "R12":
            r2000(doc, msp)
        doc.header["$INSBASE"] = (1.5, 2.5, 0)
        doc.header["$USERI1"] = -12
        doc.saveas(os.path.join(out, name), encoding="utf-8")


if __name__ == "__main__":
    main()
