#!/usr/bin/env python3
"""Writes text box record fixtures straight from the record layout, one file per file-version
form: the drawing-object record of that form (taken from the document's own fixtures), then the
text box fields the version has, little-endian, strings in the archive's wide string form.

Also writes records whose character count runs past the text, and damaged records: a line count beyond the data,
and a record cut inside its margin rectangle.

Run it from anywhere: python3 make_text_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = os.path.join(HERE, "..", "..", "..", "document", "tests", "data")

TEXT = "Ab\n\u65e5\u672c\u8a9e"
LINES = ["Ab", "\u65e5\u672c\u8a9e"]
FACE = "IPAGothic"
EXTRA = "easy"


def wide(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    if n < 255:
        head = struct.pack("<BHB", 0xFF, 0xFFFE, n)
    else:
        head = struct.pack("<BHBH", 0xFF, 0xFFFE, 0xFF, n)
    return head + units


def frame(size):
    with open(os.path.join(FRAMES, "frame_%d.bin" % size), "rb") as f:
        return f.read()


def fields(code, count=len(TEXT), lines=None):
    lines = LINES if lines is None else lines
    b = struct.pack("<4i", 11, 12, 513, 212)          # text rectangle
    b += struct.pack("<d", 12.75)                      # pitch
    b += struct.pack("<BBB", 1, 1, 0)                  # align border, italic, mirror
    b += struct.pack("<III", 1, 95, 80)                # vertical, char height, width ratio
    b += struct.pack("<B", 1)                          # reverse
    b += wide(FACE) + wide(TEXT)
    b += struct.pack("<H", count)
    if code >= 100:
        b += struct.pack("<I", 2)                      # align
        b += struct.pack("<d", 7.5)                    # line spacing
        b += struct.pack("<B", 1) + wide(EXTRA)        # extra flag and string
        b += struct.pack("<B", 1)                      # square cut
        if code >= 101:
            b += struct.pack("<dd", 31.5, 42.25)       # cut margins
        b += struct.pack("<I", len(lines)) + b"".join(wide(s) for s in lines)
    if code >= 1000:
        b += struct.pack("<B", 1)                      # CMYK
    if code >= 1100:
        b += struct.pack("<BB", 1, 1)                  # bold, underline
    if code >= 2000:
        b += struct.pack("<I", 2) + struct.pack("<4i", 5, 6, 7, 8)
    return b


def frame_size(code):
    return 164 if code < 100 else (170 if code >= 2000 else 166)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


for code in (1, 6, 100, 101, 1000, 1100, 2000, 2300):
    write("text_%d.bin" % code, frame(frame_size(code)) + fields(code))

# Damaged: more lines than bytes, a cut margin rectangle.
# A count past the text, as writers of 8-bit text may have stored it: cut to the text on reading.
write("long_count_6.bin", frame(frame_size(6)) + fields(6, count=len(TEXT) + 3))
write("long_count_2300.bin", frame(170) + fields(2300, count=len(TEXT) + 1))
bad_lines = bytearray(frame(170) + fields(2300))
at = bad_lines.find(struct.pack("<I", 2) + wide(LINES[0]))
struct.pack_into("<I", bad_lines, at, 0x10000000)
write("damaged_lines.bin", bytes(bad_lines))
write("damaged_cut.bin", (frame(170) + fields(2300))[:-5])
