#!/usr/bin/env python3
"""Writes barcode record fixtures straight from the record layout: the drawing-object record of
the file version's form (taken from the document's own fixtures), then the barcode's 43 fields,
little-endian, strings in the archive's wide string form; the extra word only with the extended
fields (version 100 on), the size fields from version 1600 on, the PDF417, DataMatrix and
MaxiCode fields from version 2000 on.

Also writes damaged records cut short inside the data string, the link field name and the MaxiCode
texts, and one placed at the far edge of the integers (its base rectangle's left at 2147483647).

Run it from anywhere: python3 make_bar_code_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")


def wide(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    head = struct.pack("<BHB", 0xFF, 0xFFFE, n) if n < 255 else struct.pack("<BHBH", 0xFF, 0xFFFE, 0xFF, n)
    return head + units


def frame(size):
    with open(os.path.join(FRAMES, "frame_%d.bin" % size), "rb") as f:
        return f.read()


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


MAIN = dict(lead=0xDEADBEEF, type=15, height=23, module=3, saved=4, split=3, display=2, check=0, ecc=3, addon=1,
            model=1, start=0, bearer=1, rotation=3, ratio=2, data="Tavik <CR> \u65e5", datasplit=1, merge=1,
            brackets=0, margin=0, linked=1, delete=1, mask=0x1F, field="Part No", extra=0xBEEF, sizemode=1,
            version=7, startmode=1, width=2540.5, dpi=600, noquiet=1, columns=5, aspect=2, rowsindex=4,
            rowheight=1, macro=3, maximode=2, kind=1, shape=1, pdfecc=6, postal="12345", country="840",
            service="1")


def fields(code, **changes):
    v = dict(MAIN, **changes)
    b = struct.pack("<II", v["lead"], v["type"])
    b += struct.pack("<HHHH", v["height"], v["module"], v["saved"], v["split"])
    b += struct.pack("<9I", v["display"], v["check"], v["ecc"], v["addon"], v["model"], v["start"], v["bearer"],
                     v["rotation"], v["ratio"])
    b += wide(v["data"])
    b += struct.pack("<7H", v["datasplit"], v["merge"], v["brackets"], v["margin"], v["linked"], v["delete"],
                     v["mask"])
    b += wide(v["field"])
    if code >= 100:
        b += struct.pack("<H", v["extra"])
    if code >= 1600:
        b += struct.pack("<III", v["sizemode"], v["version"], v["startmode"])
        b += struct.pack("<d", v["width"])
        b += struct.pack("<II", v["dpi"], v["noquiet"])
    if code >= 2000:
        b += struct.pack("<9H", v["columns"], v["aspect"], v["rowsindex"], v["rowheight"], v["macro"],
                         v["maximode"], v["kind"], v["shape"], v["pdfecc"])
        b += wide(v["postal"]) + wide(v["country"]) + wide(v["service"])
    return b


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (6, 1599, 1600, 1999, 2300):
    write("bar_code_%d.bin" % code, frame(frame_size(code)) + fields(code))

whole = frame(170) + fields(2300)
data_at = len(frame(170)) + 52
write("damaged_data.bin", whole[:data_at + 6])
field_at = data_at + len(wide(MAIN["data"])) + 14
write("damaged_field.bin", whole[:field_at + 5])
write("damaged_service.bin", whole[:-1])
# The base rectangle is the record's second; its left at the largest integer.
write("damaged_far.bin", whole[:16] + struct.pack("<i", 0x7FFFFFFF) + whole[20:])
# Values at the ends of their fields: negative 16-bit values stored as their bits, a long data text
# (the string's long length form) and empty texts.
write("bar_code_extremes.bin", frame(170) + fields(
    2300, type=0xFFFFFFFF, height=0x8000, module=0xFFFF, saved=0, split=0x7FFF, data="9" * 300, field="",
    postal="", country="", service="", width=-0.0, dpi=0, columns=0xFFFF, mask=0))
