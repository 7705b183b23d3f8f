#!/usr/bin/env python3
"""Writes the label-file fixtures of every version tag, straight from the byte layouts of the
label file: 16-byte header, the page record of the version, the object list (two plain drawing
objects of class CFrame in the record form of the version) and the OLE item list.

It also writes expected.txt, one line per file with what opening it must give, and the three
forms of a single object record (frame_170.bin, frame_166.bin, frame_164.bin).

Run it from anywhere: python3 make_label_files.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

SIZES = {1: 240, 2: 240, 3: 496, 4: 496, 5: 496, 6: 496, 100: 932, 101: 932, 102: 932, 1000: 932,
         1100: 932, 1200: 1412, 1310: 1412, 1400: 1412, 1410: 1412, 1600: 1424, 1700: 1424,
         2000: 1304, 2100: 1296, 2200: 1296, 2300: 1296}

# tag, code, page width mm, output mode, stored model value, expected model word, expected
# output mode after opening. The test application has found the printer of model bit 4 only.
FILES = [
    ("VER0.01", 1, 100, 1, None, 1 << 3, 1),          # no model in version 1: 100 mm, print
    ("VER1.00", 1, 300, 1, None, 1 << 1, 2),          # 300 mm in versions 1-4: bit 1, cut
    ("VER2.00", 2, 200, 1, 0x80, 1 << 2, 1),          # 0x80 is outside 0x7F: no model; 200 mm
    ("VER3.00", 3, 100, 1, 0x08, 0x08, 1),
    ("VER3.20", 3, 100, 1, 0x08, 0x08, 1),
    ("VER4.00", 4, 100, 1, 0x04, 0x04, 1),
    ("VER5.00", 5, 300, 1, 0, 1 << 4, 1),             # 300 mm: bit 4, its printer is there
    ("VER6.00", 6, 100, 4, 0, 1 << 13, 4),            # 100 mm print and cut from version 6
    ("ADV1.00", 100, 100, 1, 0x200, 0x200, 1),
    ("ADV1.01", 101, 100, 1, 0x100000, 1 << 3, 1),    # bit 20 is outside 0xFFFFF: no model
    ("ADV1.02", 102, 100, 1, 0x1000, 0x1000, 1),
    ("_ST1.00", 1000, 100, 1, 0x400, 0x400, 1),
    ("_ST1.10", 1100, 150, 1, 0x300000, 1 << 1, 2),   # bits 20, 21 only: no model; other width
    ("_ST1.20", 1200, 100, 2, 0x100000, 1 << 0, 2),   # no model; 100 mm cut: bit 0
    ("_ST1.31", 1310, 100, 1, 0x100000, 0x100000, 1), # from 1310 only 0 is no model
    ("_ST1.40", 1400, 100, 1, 0xFFFFFFFE, 0xFFFFFFFFFFFFFFFE, 1),  # widened with its sign
    ("_ST1.41", 1410, 100, 1, 0x800, 0x800, 1),
    ("_ST1.60", 1600, 100, 1, 0x1000000, 0x1000000, 1),
    ("_ST1.70", 1700, 100, 1, 0x2000000, 0x2000000, 1),
    ("_ST2.00", 2000, 100, 1, 1 << 33, 1 << 33, 1),
    ("_ST2.10", 2100, 100, 1, 1 << 25, 1 << 25, 1),
    ("_ST2.20", 2200, 100, 1, 0, 1 << 3, 1),          # 64-bit zero: no model
    ("_ST2.30", 2300, 100, 1, 1 << 34, 1 << 34, 1),
]

LINK_8BIT = b"C:\\d\xe9\\list.csv"     # code page 1252
LINK_8BIT_TEXT = "C:\\d\u00e9\\list.csv"
LINK_WIDE = "C:\\wide\\\u65e5\u672c.csv"
LINK_KEY = "KEY\u00c4"
BACK, SHEET, GRID, LABEL, GUIDE = 0x111111, 0x222222, 0x333333, 0x444444, 0x555555
SHEET_VALUES = [1, 500, 400, 3, 30, 40, 2, 5]
SHEET_DEFAULTS = [0, 0, 0, 0, 20, 20, 1, 1]
ADJUST = [-5 + 3 * i for i in range(16)]


def put(buf, offset, fmt, *values):
    struct.pack_into("<" + fmt, buf, offset, *values)


def page_record(code, width_mm, output_mode, model):
    rec = bytearray(SIZES[code])
    put(rec, 0, "iiiiiiiiii", 3000, width_mm * 10, 300, width_mm, 150, 90, 1, 25, 0, output_mode)
    put(rec, 40, "HH", 1, 0)
    wide = code >= 2000
    if code >= 2 and not wide:
        put(rec, 44, "I", model)
    if code >= 3 and not wide:
        put(rec, 48, "ii", 1, 5)
        if code <= 6:
            rec[56:56 + len(LINK_8BIT)] = LINK_8BIT
            if code >= 4:
                put(rec, 312, "i", 3)
        else:
            text = LINK_WIDE.encode("utf-16-le")
            rec[56:56 + len(text)] = text
            put(rec, 568, "i", 3)
            if code >= 1200:
                put(rec, 572, "16h", *ADJUST)
            if code >= 1600:
                put(rec, 1412, "III", BACK, SHEET, GRID)
    if wide:
        put(rec, 48, "Qii", model, 1, 5)
        text = LINK_WIDE.encode("utf-16-le")
        rec[64:64 + len(text)] = text
        put(rec, 576, "i", 3)
        put(rec, 580, "16h", *ADJUST)
        key = LINK_KEY.encode("utf-16-le")
        if code == 2000:
            put(rec, 612, "IIII", BACK, SHEET, GRID, LABEL)
            put(rec, 628, "8i", *SHEET_VALUES)
            rec[660:660 + len(key)] = key
        else:
            put(rec, 612, "IIIII", BACK, SHEET, GRID, GUIDE, LABEL)
            put(rec, 632, "8i", *SHEET_VALUES)
            rec[664:664 + len(key)] = key
    return bytes(rec)


def frame_record(k, fixed, extra):
    """The common object record; `fixed` and `extra` are None when the form leaves them out."""
    pos = (10 + k, 20, 110 + k, 80)
    center = ((pos[0] + pos[2]) // 2, (pos[1] + pos[3]) // 2)
    out = struct.pack("<4i4ii2i4i4ii2i", *pos, *pos, 0, *center, *pos, *pos, 0, *center)
    out += struct.pack("<HII4dH", 7, 3 + k, 4, 0.25, 0.5, 0.75, 1.0, 0x2345)
    out += struct.pack("<8i", pos[0], pos[1], pos[2], pos[1], pos[2], pos[3], pos[0], pos[3])
    if fixed is not None:
        out += struct.pack("<H", fixed)
    if extra is not None:
        out += struct.pack("<I", extra)
    return out


def object_list(code):
    fixed = 1 if code >= 100 else None
    extra = 0xABCD if code >= 2000 else None
    out = struct.pack("<H", 2)
    out += struct.pack("<HHH", 0xFFFF, 0, 6) + b"CFrame" + frame_record(0, fixed, extra)
    out += struct.pack("<H", 0x8001) + frame_record(1, fixed, extra)
    return out


def main():
    lines = []
    for tag, code, width, om, model, expect_model, expect_om in FILES:
        data = b"QT-TAVIK" + tag.encode("ascii") + b"\0"
        data += page_record(code, width, om, model or 0)
        data += object_list(code)
        if code >= 3:
            data += struct.pack("<I", 0)
        else:
            data += b"\x55" * 9  # after the list of a version-1 or -2 file: never read
        name = "v%d_%s.lpb" % (code, tag.replace(".", "_"))
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        orientation = 2 if code <= 2 else 1
        row = 0 if code <= 2 else 5
        strip = 2 if code <= 3 else 3
        link = "" if code <= 2 else (LINK_8BIT_TEXT if code <= 6 else LINK_WIDE)
        key = LINK_KEY if code >= 2000 else ""
        adjust0 = ADJUST[0] if code >= 1200 else 0
        sheet = SHEET_VALUES if code >= 2000 else SHEET_DEFAULTS
        colors = {1600: [BACK, SHEET, GRID], 1700: [BACK, SHEET, GRID], 2000: [BACK, SHEET, GRID, LABEL]}.get(
            code, [BACK, SHEET, GRID, LABEL, GUIDE] if code >= 2100 else [])
        fields = [name, code, "%x" % expect_model, expect_om, orientation, row, strip, adjust0,
                  1 if code >= 100 else 0, 0xABCD if code >= 2000 else 0,
                  " ".join(str(v) for v in sheet), ",".join("%x" % c for c in colors) or "-",
                  link.encode("utf-8").hex() or "-", key.encode("utf-8").hex() or "-"]
        lines.append("\t".join(str(f) for f in fields))
    with open(os.path.join(HERE, "expected.txt"), "w") as f:
        f.write("# file\tcode\tmodel\toutput mode\torientation\trow\tstrip\tadjust0\tfixed\textra\t"
                "sheet values\tcolours back,sheet,grid,label,guide\tlink (utf-8 hex)\tkey (utf-8 hex)\n")
        f.write("\n".join(lines) + "\n")
    for size, fixed, extra in ((170, 1, 0xABCD), (166, 1, None), (164, None, None)):
        with open(os.path.join(HERE, "frame_%d.bin" % size), "wb") as f:
            f.write(frame_record(0, fixed, extra))


if __name__ == "__main__":
    main()
