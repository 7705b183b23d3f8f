#!/usr/bin/env python3
"""Writes the OLE fixtures straight from the byte layouts: the embedded item's bytes (a short
header of the writing program, then a compound file of 512-byte sectors holding the item's
class stream and presentation stream in its mini stream), the OLE object record of each file
version form (common object record, extent, the item as a new archived object of class
CTavikCntrItem: byte count and bytes, the CMYK byte from version 1000 on), damaged records, and a
whole version 2300 label with two OLE objects and one item no object shows.

Run it from anywhere: python3 make_ole_files.py; it writes beside itself."""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "document", "tests", "data"))
from make_label_files import frame_record, page_record  # noqa: E402

FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF

# The bitmap the item shows: 4 x 2 pixels, top row red, green, blue, black; bottom row white,
# yellow, cyan, magenta (blue, green, red bytes, rows bottom-up, padded to 4 bytes).
TOP = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0)]
BOTTOM = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255)]


def dib():
    rows = b""
    for row in (BOTTOM, TOP):
        rows += b"".join(bytes((b, g, r)) for r, g, b in row)
    header = struct.pack("<IiiHHIIiiII", 40, 4, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + rows


def presentation(fmt, data, aspect=1, extent=(5000, 2500)):
    out = struct.pack("<II", 0xFFFFFFFF, fmt)      # a standard clipboard format
    out += struct.pack("<I", 4)                    # no target device
    out += struct.pack("<IIII", aspect, 0xFFFFFFFF, 0, 0)
    out += struct.pack("<III", extent[0], extent[1], len(data)) + data
    return out


def comp_obj(user_type):
    name = user_type.encode("ascii") + b"\0"
    return (struct.pack("<II", 0xFFFE0001, 0x00000A03) + b"\xff" * 4 + b"\0" * 16
            + struct.pack("<I", len(name)) + name + struct.pack("<I", 0) + struct.pack("<I", 0))


def dir_entry(name, kind, start, size, child=NOSTREAM, right=NOSTREAM):
    raw = name.encode("utf-16-le") + b"\0\0"
    e = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1)
    e += struct.pack("<III", NOSTREAM, right, child) + b"\0" * 16 + struct.pack("<I", 0) + b"\0" * 16
    e += struct.pack("<IQ", start, size)
    return e


def compound_file(streams):
    """Sector 0 the allocation table, 1 the directory, 2 the mini allocation table, then the
    mini stream. Every stream is under 4096 bytes, so all live in the mini stream."""
    mini, mini_fat, entries = b"", [], []
    for name, data in streams:
        first = len(mini) // 64
        padded = data + b"\0" * (-len(data) % 64)
        count = len(padded) // 64
        mini_fat += [first + i + 1 for i in range(count - 1)] + [END]
        mini += padded
        entries.append((name, first, len(data)))
    mini_sectors = (len(mini) + 511) // 512
    mini += b"\0" * (mini_sectors * 512 - len(mini))
    fat = [FATSECT, END, END] + [3 + i + 1 for i in range(mini_sectors - 1)] + [END]
    fat += [FREE] * (128 - len(fat))
    directory = dir_entry("Root Entry", 5, 3, len(mini), child=1)
    for i, (name, first, size) in enumerate(entries):
        right = i + 2 if i + 1 < len(entries) else NOSTREAM
        directory += dir_entry(name, 2, first, size, right=right)
    directory = directory.ljust(512, b"\0")
    mini_fat_bytes = struct.pack("<%dI" % len(mini_fat), *mini_fat).ljust(512, b"\xff")
    header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
    header += b"\0" * 6 + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 2, 1, END, 0)
    header += struct.pack("<I", 0) + struct.pack("<108I", *([FREE] * 108))
    assert len(header) == 512
    return header + struct.pack("<128I", *fat) + directory + mini_fat_bytes + mini


# What the writing program put before the compound file.
PREFIX = struct.pack("<IHHI", 7, 1, 0, 0)


def item_bytes(kind):
    if kind == "bitmap":
        streams = [("\x01CompObj", comp_obj("Bitmap Image")), ("\x02OlePres000", presentation(8, dib()))]
    elif kind == "icon":
        streams = [("\x01CompObj", comp_obj("Bitmap Image")), ("\x02OlePres000", presentation(8, dib(), aspect=4))]
    else:  # a metafile picture: not shown, the type name is
        streams = [("\x01CompObj", comp_obj("Worksheet")), ("\x02OlePres000", presentation(3, b"\1\0\9\0" * 8))]
    return PREFIX + compound_file(streams)


def item_record(data, count=None):
    return struct.pack("<I", len(data) if count is None else count) + data


def new_class(name):
    return struct.pack("<HHH", 0xFFFF, 0, len(name)) + name.encode("ascii")


def ole_object(code, kind, cmyk=1, fixed=1, extra=0):
    out = frame_record(0, fixed if code >= 100 else None, extra if code >= 2000 else None)
    out += struct.pack("<ii", 5000, 2500) + new_class("CTavikCntrItem") + item_record(item_bytes(kind))
    if code >= 1000:
        out += struct.pack("<B", cmyk)
    return out


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def label_file():
    head = b"QT-TAVIK" + b"_ST2.30" + b"\0" + page_record(2300, 100, 1, 1 << 34)
    frame = frame_record(0, 0, 0)
    extent = struct.pack("<ii", 5000, 2500)
    objects = struct.pack("<H", 2)
    objects += new_class("CDrawOleObj") + frame + extent + new_class("CTavikCntrItem")
    objects += item_record(item_bytes("bitmap")) + b"\1"
    objects += struct.pack("<H", 0x8001) + frame_record(1, 0, 0) + extent + struct.pack("<H", 0x8003)
    objects += item_record(item_bytes("metafile")) + b"\0"
    items = struct.pack("<I", 3) + struct.pack("<HH", 4, 6) + struct.pack("<H", 0x8003) + item_record(item_bytes("icon"))
    return head + objects + items


if __name__ == "__main__":
    for kind in ("bitmap", "icon", "metafile"):
        write("item_%s.bin" % kind, item_bytes(kind))
    for code in (6, 1000, 2300):
        write("ole_%d.bin" % code, ole_object(code, "bitmap"))
    write("ole_metafile_2300.bin", ole_object(2300, "metafile", cmyk=0))
    whole = ole_object(2300, "bitmap")
    head = len(frame_record(0, 1, 0))
    write("damaged_ole_extent.bin", whole[:head + 6])
    write("damaged_ole_count.bin", whole[:head + 8 + 22] + item_record(item_bytes("bitmap"), count=10 ** 6))
    write("damaged_ole_bytes.bin", whole[:head + 8 + 22 + 4 + 100])
    write("ole_label.lpb", label_file())
