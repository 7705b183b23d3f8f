#!/usr/bin/python3
"""Writes one picture in every format the picture insert commands offer into the folder named on
the command line: a 96 x 72 pixel grid of 12-pixel cells, black all round the edge, with an
inside pattern that no turn or mirror maps onto itself. Pillow writes the raster formats; it
cannot write metafiles, so the Windows metafile (placeable, 96 units an inch) is written here
from the record layout with struct: a null pen, a black brush and one rectangle a black cell.
Prints, on one line each, the file names written; then the pattern as rows of 0 (white) and 1
(black) cells.

The test compares the dots the printer received with this pattern, so the pictures are written
here by a writer that is not the program's."""

import os
import struct
import sys

from PIL import Image

CELL = 12
PATTERN = [
    "11111111",
    "11000001",
    "10010101",
    "10110001",
    "10000011",
    "11111111",
]


def picture(mode):
    img = Image.new("RGB", (CELL * len(PATTERN[0]), CELL * len(PATTERN)), (255, 255, 255))
    for row, line in enumerate(PATTERN):
        for col, cell in enumerate(line):
            if cell == "1":
                img.paste((0, 0, 0), (col * CELL, row * CELL, (col + 1) * CELL, (row + 1) * CELL))
    return img.convert(mode) if mode != "RGB" else img


def record(function, *words):
    """One metafile record: its size in 16-bit words, the function, the parameters."""
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words)


def metafile():
    width, height = CELL * len(PATTERN[0]), CELL * len(PATTERN)
    records = b""
    records += record(0x020B, 0, 0)  # SETWINDOWORG y, x
    records += record(0x020C, height, width)  # SETWINDOWEXT y, x
    # CREATEPENINDIRECT: style 5 (null), width (0, 0), colour 0 (two words); object 0.
    records += record(0x02FA, 5, 0, 0, 0, 0)
    records += record(0x012D, 0)  # SELECTOBJECT 0
    # CREATEBRUSHINDIRECT: style 0 (solid), colour 0x00000000 (two words), hatch 0; object 1.
    records += record(0x02FC, 0, 0, 0, 0)
    records += record(0x012D, 1)
    for row, line in enumerate(PATTERN):
        for col, cell in enumerate(line):
            if cell == "1":
                # RECTANGLE bottom, right, top, left; one unit over, as a null pen leaves the
                # right and bottom edges out.
                left, top = col * CELL, row * CELL
                records += record(0x041B, top + CELL + 1, left + CELL + 1, top, left)
    records += record(0x0000)  # EOF
    header_words = 9
    total_words = header_words + len(records) // 2
    max_record = max(struct.unpack_from("<I", records, i)[0] for i in record_offsets(records))
    header = struct.pack("<HHHIHIH", 1, header_words, 0x0300, total_words, 2, max_record, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, width, height, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + records


def record_offsets(records):
    offset = 0
    while offset < len(records):
        yield offset
        offset += 2 * struct.unpack_from("<I", records, offset)[0]


def main():
    folder = sys.argv[1]
    files = [
        ("grid.png", "RGB", "PNG", {}),
        ("grid.jpg", "RGB", "JPEG", {"quality": 95}),
        ("grid.jpeg", "L", "JPEG", {"quality": 95}),
        ("grid.bmp", "RGB", "BMP", {}),
        ("grid_1bit.bmp", "1", "BMP", {}),
        ("grid.gif", "P", "GIF", {}),
        ("grid.tif", "RGB", "TIFF", {"compression": "tiff_lzw"}),
    ]
    for name, mode, kind, options in files:
        picture(mode).save(os.path.join(folder, name), kind, **options)
        print(name)
    with open(os.path.join(folder, "grid.wmf"), "wb") as f:
        f.write(metafile())
    print("grid.wmf")
    for line in PATTERN:
        print(line)


main()
