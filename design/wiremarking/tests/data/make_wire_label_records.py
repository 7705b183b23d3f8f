#!/usr/bin/env python3
"""Writes wire-marking label record fixtures straight from the record layouts, little-endian,
strings in the archive's wide string form:

- the label body: the drawing-object record, then 109 bytes: kind (16 bits), shape (int32),
  diameter, thickness, width (doubles), corner radius (two int32), circumference (double), tape
  width (int32), label corner radius (two int32), its automatic flag (8 bits), overlap, laminate
  and tack as length and percentage (six int32), band width, distance, flag length (int32), joint
  radius (two int32), its automatic flag, the marking-line flag (8 bits each) and the marking
  line's colour (int32);
- the wrap-around label: the drawing-object record, its 31 fields (the repeat code before the
  text colour), then the body, cut-line and text box records without class tags, then the list of
  text copies (a count, then each copy with its class reference);
- the flag label: the drawing-object record, its 36 fields, then the body, cut-line, Text1 and
  Text2 records.

The drawing-object, cut-line and text box parts come from those objects' own fixture scripts.
Also writes damaged records (values no wizard stores, a pair cut short) and fuzz seeds.

Run it from anywhere: python3 make_wire_label_records.py; it writes beside itself."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN = os.path.join(HERE, "..", "..", "..")
for sub in ("picture", "cut", "text"):
    sys.path.insert(0, os.path.join(DESIGN, sub, "tests", "data"))
from make_pict_records import frame  # noqa: E402
from make_wire_marking_records import wire  # noqa: E402
from make_text_records import fields as text_fields, wide  # noqa: E402

CODE = 2300


def body(kind=3, shape=2, diameter=72.5, thickness=41.25, width=66.0, corner=7, circumference=230.0, tape=180,
         label_corner=12, auto_corner=1, overlap=(45, 30), laminate=(55, 125), tack=(35, 10), band=60,
         distance=70, flag=420, joint=9, auto_joint=1, line=1, line_color=3):
    b = struct.pack("<Hi3d", kind, shape, diameter, thickness, width)
    b += struct.pack("<2i", corner, corner) + struct.pack("<di", circumference, tape)
    b += struct.pack("<2iB", label_corner, label_corner, auto_corner)
    b += struct.pack("<9i", *overlap, *laminate, *tack, band, distance, flag)
    b += struct.pack("<2iBBi", joint, joint, auto_joint, line, line_color)
    assert len(b) == 109
    return frame(CODE, 5) + b


def text(code=CODE):
    return frame(code, 2) + text_fields(code)


def far(record):
    """The record with its base rectangle past the coordinate range."""
    return struct.pack("<4i", -2000000000, -2000000000, 2000000000, 2000000000) + record[16:]


def text_copies(n, last_far=False):
    """An object list of n text boxes: the first brings the class record (index 1) along."""
    b = struct.pack("<H", n)
    for i in range(n):
        if i == 0:
            name = b"CDrawText"
            b += struct.pack("<HHH", 0xFFFF, 0, len(name)) + name
        else:
            b += struct.pack("<H", 0x8001)
        b += far(text()) if last_far and i == n - 1 else text()
    return b


def wrap_fields(kind=1, shape=1, width_percent=85, repeat=2, text_color=6, rotation=2, label_color=4,
                align=2, diameter=72.5):
    b = struct.pack("<HI3d", kind, shape, diameter, 41.25, 66.0) + struct.pack("<2i", 8, 8)
    b += struct.pack("<d", 230.5) + wide("AWG 12 red") + struct.pack("<I", 190) + wide("7row(0.75inch)")
    b += struct.pack("<6I", 45, 0, 55, 250, 35, 20)
    b += struct.pack("<2iB", 15, 15, 0)
    b += struct.pack("<3IB", label_color, align, rotation, 1) + wide("DejaVu Sans Mono")
    b += struct.pack("<2I3B", 64, width_percent, 1, 0, 1)
    b += struct.pack("<3I", 2, repeat, text_color)
    return b


def wrap(copies=2, text_far=False, copy_far=False, **kw):
    return (frame(CODE, 4) + wrap_fields(**kw) + body(kind=kw.get("kind", 1)) + frame(CODE, 1) +
            wire(kind=kw.get("kind", 1)) + (far(text()) if text_far else text()) + text_copies(copies, copy_far))


def flag_fields(kind=4, shape=3, width_percent=120, text_direction=1, label_color=9, rotation=1, text_color=2,
                circumference=230.0):
    b = struct.pack("<HI3d", kind, shape, 72.5, 41.25, 66.0) + struct.pack("<2i", 8, 8)
    b += struct.pack("<d", circumference) + wide("Flat 3x1.5") + struct.pack("<2I", 60, 480)
    b += wide("1row(1.89inch)") + struct.pack("<3I", 230, 70, 40)
    b += struct.pack("<2i2i", 12, 12, 20, 20) + struct.pack("<BB", 0, 1)
    b += struct.pack("<4I", label_color, 0, 2, rotation) + struct.pack("<BB", 1, 1) + wide("DejaVu Serif")
    b += struct.pack("<3I", text_direction, 72, width_percent) + struct.pack("<3B", 0, 1, 1)
    b += struct.pack("<4I", 0, 2, 0, text_color) + struct.pack("<B", 0)
    return b


def flag(text_far=False, cut_far=False, **kw):
    cut = frame(CODE, 1) + wire(kind=kw.get("kind", 4))
    return (frame(CODE, 9) + flag_fields(**kw) + body(kind=kw.get("kind", 4)) + (far(cut) if cut_far else cut) +
            text() + (far(text()) if text_far else text()))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


write("rect_wire_marking.bin", body())
write("damaged_rect_wire_marking_pair.bin", body()[:-15])
write("wrap_around.bin", wrap())
write("wrap_around_no_copies.bin", wrap(copies=0, kind=5, repeat=0, rotation=0))
write("flag_type_p.bin", flag())
# Values no wizard stores: each is refused as a damaged file.
damaged = {
    "wrap_shape": wrap(shape=4), "wrap_width_percent": wrap(width_percent=0), "wrap_repeat": wrap(repeat=101),
    "wrap_color": wrap(text_color=41), "wrap_kind": wrap(kind=2), "wrap_rotation": wrap(rotation=4),
    "wrap_nan": wrap(diameter=float("nan")),
    "flag_shape": flag(shape=0xFFFFFFFF), "flag_width_percent": flag(width_percent=0),
    "flag_color": flag(label_color=200), "flag_kind": flag(kind=0), "flag_direction": flag(text_direction=7),
    "flag_infinite": flag(circumference=float("inf")),
    # Parts placed past the coordinate range: drawing them would run past the integers.
    "flag_text_far": flag(text_far=True), "flag_cut_far": flag(cut_far=True), "wrap_text_far": wrap(text_far=True),
    "wrap_copy_far": wrap(copy_far=True),
}
for name, data in damaged.items():
    write("damaged_%s.bin" % name, data)
# A pair cut short inside the wrap-around's label corner radius.
write("damaged_wrap_pair.bin", wrap()[:len(frame(CODE, 4)) + 46 + len(wide("AWG 12 red")) + 4 +
                                      len(wide("7row(0.75inch)")) + 24 + 5])
corpus = os.path.join(HERE, "..", "..", "fuzz", "corpus")
os.makedirs(corpus, exist_ok=True)
# The fuzz target's first byte picks the class: 0 body, 1 wrap-around, 2 flag.
with open(os.path.join(corpus, "rect_wire_marking"), "wb") as f:
    f.write(bytes([0]) + body())
with open(os.path.join(corpus, "wrap_around"), "wb") as f:
    f.write(bytes([1]) + wrap())
with open(os.path.join(corpus, "flag_type_p"), "wb") as f:
    f.write(bytes([2]) + flag())
