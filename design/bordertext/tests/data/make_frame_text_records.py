#!/usr/bin/env python3
"""Writes text box with border record fixtures straight from the record layout: the drawing-object
record (taken from the document's own fixtures), then the box's 36 fields, little-endian, strings
in the archive's wide string form (the 8-bit form for the old-version fixture); the GHS kind only
from version 2200 on, the automatic line break and its mode only from 2300 on.

Also writes a 300-character text (the string's long length form), a count past the text, a line
count past the data, and records cut short inside the text box rectangle, a line string and the
last field.

Run it from anywhere: python3 make_frame_text_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")

FACE = "IPAGothic"
TEXT = "Sale \u00c4\r\n\u65e5\u672c\u8a9e"
LINES = ["Sale \u00c4", "\u65e5\u672c\u8a9e"]


def wide(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    head = struct.pack("<BHB", 0xFF, 0xFFFE, n) if n < 255 else struct.pack("<BHBH", 0xFF, 0xFFFE, 0xFF, n)
    return head + units


def narrow(s):
    data = s.encode("ascii")
    return struct.pack("<B", len(data)) + data


def frame():
    with open(os.path.join(FRAMES, "frame_170.bin"), "rb") as f:
        return f.read()


MAIN = dict(text_box=(100, 200, 900, 230), spacing=2.5, justify_h=1, fixed=1, italic=0, mirrored=1,
            vertical=0, height=30, width=85, reverse=1, face=FACE, text=TEXT, lines=LINES, align_h=2,
            align_v=0, square=1, cut_x=20.5, cut_y=-3.25, cmyk=1, bold=1, underline=1, frame_color=7,
            line_spacing=4.75, justify_v=0, margin_v=5.0, margin_h=6.5, style=2, border=2.0,
            inner=(100, 200, 1000, 300), text_rect=(106, 205, 994, 295), record_only=1, ghs=3,
            auto_break=0, break_mode=1)


def fields(code, string=wide, count=None, line_count=None, **changes):
    v = dict(MAIN, **changes)
    count = len(v["text"]) if count is None else count
    lines = v["lines"]
    b = struct.pack("<4i", *v["text_box"])
    b += struct.pack("<d", v["spacing"])
    b += struct.pack("<BBBB", v["justify_h"], v["fixed"], v["italic"], v["mirrored"])
    b += struct.pack("<iii", v["vertical"], v["height"], v["width"])
    b += struct.pack("<B", v["reverse"])
    b += string(v["face"]) + string(v["text"])
    b += struct.pack("<H", count)
    b += struct.pack("<ii", v["align_h"], v["align_v"])
    b += struct.pack("<B", v["square"])
    b += struct.pack("<dd", v["cut_x"], v["cut_y"])
    b += struct.pack("<i", len(lines) if line_count is None else line_count)
    for line in lines:
        b += string(line)
    b += struct.pack("<BBB", v["cmyk"], v["bold"], v["underline"])
    b += struct.pack("<i", v["frame_color"])
    b += struct.pack("<d", v["line_spacing"])
    b += struct.pack("<B", v["justify_v"])
    b += struct.pack("<dd", v["margin_v"], v["margin_h"])
    b += struct.pack("<i", v["style"])
    b += struct.pack("<d", v["border"])
    b += struct.pack("<4i", *v["inner"]) + struct.pack("<4i", *v["text_rect"])
    b += struct.pack("<B", v["record_only"])
    if code >= 2200:
        b += struct.pack("<i", v["ghs"])
    if code >= 2300:
        b += struct.pack("<B", v["auto_break"]) + struct.pack("<i", v["break_mode"])
    return b


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (2100, 2200, 2300):
    write("frame_text_%d.bin" % code, frame() + fields(code))
# Older writers stored 8-bit text.
write("frame_text_8bit_2100.bin",
      frame() + fields(2100, string=narrow, face="Arial", text="AB\r\nC", lines=["AB", "C"]))
long_text = "".join(chr(ord("A") + i % 26) for i in range(300))
write("frame_text_long.bin", frame() + fields(2300, text=long_text, lines=[long_text]))
write("frame_text_empty.bin", frame() + fields(2300, text="", lines=[]))
write("odd_break_mode.bin", frame() + fields(2300, break_mode=7))
write("long_count.bin", frame() + fields(2300, count=len(TEXT) + 4))

whole = frame() + fields(2300)
write("damaged_text_box.bin", frame() + fields(2300)[:9])
line_at = len(frame() + fields(2300)) - len(fields(2300)) + fields(2300).index(wide(LINES[1]))
write("damaged_line.bin", whole[:line_at + 5])
write("damaged_last_field.bin", whole[:-2])
write("damaged_line_count.bin", frame() + fields(2300, line_count=0x7FFFFFFF))

# Seeds of the layout fuzz target: short texts in every layout mode.
SEEDS = os.path.join(HERE, "..", "..", "fuzz", "layout_corpus")
SHORT = dict(text="ab cd", lines=["ab cd"], face="Liberation Sans")
for name, changes in {
    "fixed_wrap": dict(auto_break=1, **SHORT),
    "automatic": dict(fixed=0, **SHORT),
    "vertical_italic": dict(vertical=1, italic=1, face="IPAGothic", text="\u65e5\u672c", lines=["\u65e5\u672c"]),
    "lines": dict(text="ab\r\n\r\ncd", lines=["ab", "", "cd"], fixed=0, justify_v=1, align_v=-1),
    "huge": dict(height=0x7FFFFFF0, width=0x7FFFFFFF, spacing=1e300, border=-1e9, **SHORT),
}.items():
    with open(os.path.join(SEEDS, name), "wb") as f:
        f.write(frame() + fields(2300, **changes))
