#!/usr/bin/python3
"""Writes a drawing for the entity pen test with ezdxf.

usage: block_pens_with_ezdxf.py OUTPUT.dxf
Layer "INS" draws DASHED lines, layer "L1" PHANTOM ones. Block "B" holds two lines on layer "L1":
one of line type BYBLOCK from (0, 0) to (10, 0), one without a line type of its own from (0, 20)
to (10, 20). The model space inserts the block once, on layer "INS".
"""
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.layers.add("INS", linetype="DASHED")
doc.layers.add("L1", linetype="PHANTOM")
block = doc.blocks.new("B")
block.add_line((0, 0), (10, 0), dxfattribs={"layer": "L1", "linetype": "BYBLOCK"})
block.add_line((0, 20), (10, 20), dxfattribs={"layer": "L1"})
doc.modelspace().add_blockref("B", (0, 0), dxfattribs={"layer": "INS"})
doc.saveas(sys.argv[1])
