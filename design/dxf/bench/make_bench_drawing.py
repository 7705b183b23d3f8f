#!/usr/bin/python3
"""Writes the benchmark drawing with ezdxf, then times ezdxf reading it back.

usage: make_bench_drawing.py OUTPUT MEGABYTES   writes an R2000 drawing of about that size
       make_bench_drawing.py --lines OUTPUT N   writes an R2000 drawing of N lines
       make_bench_drawing.py --read FILE        prints the seconds ezdxf takes to read FILE
The drawing holds lines, polylines, arcs, texts and block references, repeated until the
file reaches the size.
"""
import os
import sys
import time

import ezdxf


def write(path, megabytes):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_line((-1, 0), (1, 0))
    # One round of entities writes about 1150 bytes.
    rounds = int(megabytes * 1024 * 1024 / 1150)
    for i in range(rounds):
        x, y = (i % 1000) * 1.25, (i // 1000) * 2.5
        msp.add_line((x, y), (x + 1.1, y + 0.7), dxfattribs={"layer": "L%d" % (i % 7)})
        msp.add_polyline2d([(x, y), (x + 1, y, 0.25), (x + 1, y + 1), (x, y + 1)], format="xyb", close=True)
        msp.add_arc((x, y), 0.5 + (i % 3) * 0.1, 10.5, 200.25)
        msp.add_text("T%d" % i, dxfattribs={"insert": (x, y), "height": 0.35, "rotation": i % 90})
        msp.add_blockref("MARK", (x + 0.5, y + 0.5), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    doc.saveas(path)


def lines(path, count):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    # The layers are declared: the import takes only entities on layers of the LAYER table.
    for i in range(7):
        doc.layers.add("L%d" % i)
    for i in range(count):
        x, y = (i % 1000) * 0.5, (i // 1000) * 0.5
        msp.add_line((x, y), (x + 0.4, y + 0.3), dxfattribs={"layer": "L%d" % (i % 7)})
    doc.saveas(path)


def read(path):
    start = time.perf_counter()
    ezdxf.readfile(path)
    print("%.6f" % (time.perf_counter() - start))


if __name__ == "__main__":
    if sys.argv[1] == "--read":
        read(sys.argv[2])
    elif sys.argv[1] == "--lines":
        lines(sys.argv[2], int(sys.argv[3]))
    else:
        write(sys.argv[1], float(sys.argv[2]))
