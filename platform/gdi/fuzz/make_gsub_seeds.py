#!/usr/bin/env python3
"""Writes the seed corpus of the GSUB fuzz target: small hand-built substitution tables with
"vert"/"vrt2" features, single substitutions of both formats, both coverage formats and an
extension lookup. Run from this folder: python3 make_gsub_seeds.py"""
import struct

def u16(*values):
    return b"".join(struct.pack(">H", v) for v in values)

def table(second_tag=b"vrt2"):
    t = u16(1, 0, 0, 10, 36)                                  # header: lookup list at 36
    t += u16(2) + b"vert" + u16(14) + second_tag + u16(20)    # feature list at 10
    t += u16(0, 1, 0)                                         # "vert" -> lookup 0
    t += u16(0, 1, 1)                                         # second feature -> lookup 1
    t += u16(2, 6, 26)                                        # lookup list at 36
    t += u16(1, 0, 1, 8)                                      # lookup 0: single
    t += u16(1, 6, 100)                                       #   format 1, delta 100
    t += u16(1, 1, 5)                                         #   coverage: glyph 5
    t += u16(7, 0, 1, 8)                                      # lookup 1: extension
    t += u16(1, 1) + struct.pack(">I", 8)                     #   -> single substitution
    t += u16(2, 12, 3, 200, 201, 202)                         #   format 2
    t += u16(2, 1, 10, 12, 0)                                 #   coverage: glyphs 10..12
    assert len(t) == 100
    return t

if __name__ == "__main__":
    for name, data in [("seed0.bin", table()), ("seed1.bin", table(b"xxxx")), ("seed2.bin", table()[:64])]:
        with open("gsub_corpus/" + name, "wb") as f:
            f.write(data)
