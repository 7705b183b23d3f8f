#!/usr/bin/env python3
"""Writes table record fixtures straight from the record layout, one file per file-version form:
the drawing-object record, then the table's fields (rows, columns, line width, line colour, each
row line and each column line as committed and working value), its cell list in the archive's
object-list form (a count, then each cell with its class tag: a new class record the first time,
then the class index), and from version 1000 on the CMYK byte and the quarter turns, from 1410
(and 1310) on the CMYK state. A single cell stores line colour, row, column, (from 1410 and for
1310) its CMYK byte, and from 2100 on its text record and layout fields; a merged cell stores
line colour, its member list, then the same.

Also writes damaged records: one cut inside the line arrays, one whose row count promises more
lines than there are bytes, a cell list holding a text box, a merged cell with a member outside
the grid, and two merged cells claiming the same grid cell.

And one older record of a turned table with a cell narrower than the smallest character height,
one cell without fill and one filled with colour 3, whose cells take their texts from the table.

Run it from anywhere: python3 make_table_records.py; it writes beside itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
POSITION = (100, 100, 300, 200)
ROWS = [105, 150, 195]
COLS = [105, 200, 295]


def wide(s):
    units = s.encode("utf-16-le")
    return struct.pack("<BHB", 0xFF, 0xFFFE, len(units) // 2) + units


def frame(code, rect, color=1, mode=1):
    """The common object record: position, base, angle, centre, tracking copies, line width,
    colour index, output mode, group transform, line style, corners, then the fixed-position
    flag from version 100 on and the further word from version 2000 on."""
    l, t, r, b = rect
    cx, cy = (l + r) // 2, (t + b) // 2
    out = struct.pack("<4i", *rect) + struct.pack("<4i", *rect) + struct.pack("<i", 0) + struct.pack("<2i", cx, cy)
    out += struct.pack("<4i", *rect) + struct.pack("<4i", *rect) + struct.pack("<i", 0) + struct.pack("<2i", cx, cy)
    out += struct.pack("<H", 0) + struct.pack("<I", color) + struct.pack("<I", mode)
    out += struct.pack("<4d", 0.0, 0.0, 1.0, 1.0) + struct.pack("<H", 0)
    for x, y in ((l, t), (r, t), (r, b), (l, b)):
        out += struct.pack("<2i", x, y)
    if code >= 100:
        out += struct.pack("<H", 0)
    if code >= 2000:
        out += struct.pack("<I", 0)
    return out


def text(rect, s, color):
    """A text box record of the current form, written inline in a cell."""
    b = frame(2300, rect, color)
    b += struct.pack("<4i", *rect) + struct.pack("<d", 0.0) + struct.pack("<BBB", 0, 0, 0)
    b += struct.pack("<III", 0, 30, 100) + struct.pack("<B", 0)
    b += wide("Liberation Sans") + wide(s) + struct.pack("<H", len(s))
    b += struct.pack("<I", 0) + struct.pack("<d", 0.0) + struct.pack("<B", 0) + wide("") + struct.pack("<B", 0)
    b += struct.pack("<dd", 20.0, 20.0) + struct.pack("<I", 1 if s else 0) + (wide(s) if s else b"")
    b += struct.pack("<B", 0) + struct.pack("<BB", 0, 0) + struct.pack("<I", 1) + struct.pack("<4i", 0, 0, 0, 0)
    return b


def layout(rect, s, text_color):
    b = text(rect, s, text_color)
    b += struct.pack("<I", 0) + struct.pack("<2i", 200, 150)          # quarter turns, turn centre
    b += struct.pack("<dd", 3.9, 2.0)                                   # horizontal, vertical margin
    b += struct.pack("<II", 30, 100) + struct.pack("<dd", 1.5, 0.0)     # height, width, pitch, spacing
    b += struct.pack("<III", 0, 1, 1)                                   # rotation, alignments
    return b


def has_cmyk_byte(code):
    return code == 1310 or code >= 1410


def cell(code, rect, row, col, fill, cmyk, s="", text_color=1):
    b = frame(code, rect, fill) + struct.pack("<III", 1, row, col)
    if has_cmyk_byte(code):
        b += struct.pack("<B", cmyk)
    if code >= 2100:
        b += layout(rect, s, text_color)
    return b


def union(code, rect, members, fill, cmyk, s="", text_color=1):
    """members: already tagged member records."""
    b = frame(code, rect, fill) + struct.pack("<I", 1) + struct.pack("<H", len(members)) + b"".join(members)
    if has_cmyk_byte(code):
        b += struct.pack("<B", cmyk)
    if code >= 2100:
        b += layout(rect, s, text_color)
    return b


NEW_CELL = struct.pack("<HHH", 0xFFFF, 0, len("CTableCell")) + b"CTableCell"
NEW_UNION = struct.pack("<HHH", 0xFFFF, 0, len("CTableUnionCell")) + b"CTableUnionCell"
CELL_AGAIN = struct.pack("<H", 0x8001)   # the cell class took index 1


def table(code, rows=2, cols=2, cells=None, line_color=1, cmyk=1, turns=0, state=2, row_lines=ROWS, col_lines=COLS):
    b = frame(code, POSITION) + struct.pack("<IIII", rows, cols, 10, line_color)
    for y in row_lines:
        b += struct.pack("<ii", y, y)
    for x in col_lines:
        b += struct.pack("<ii", x, x)
    if cells is None:
        cells = standard_cells(code)
    b += struct.pack("<H", len(cells)) + b"".join(cells)
    if code >= 1000:
        b += struct.pack("<BI", cmyk, turns)
        if code >= 1410 or code == 1310:
            b += struct.pack("<I", state)
    return b


def standard_cells(code, second_member=(1, 1)):
    """(0, 0) filled 15 with text "A", (1, 0) filled 3 with text "B" in colour 0, and a merged cell
    over (0, 1) and (1, 1) without fill holding "C"."""
    return [
        NEW_CELL + cell(code, (110, 110, 195, 145), 0, 0, 15, 1, "A"),
        CELL_AGAIN + cell(code, (110, 155, 195, 190), 1, 0, 3, 0, "B", 0),
        NEW_UNION + union(code, (205, 110, 290, 190),
                          [CELL_AGAIN + cell(code, (205, 110, 290, 145), 0, 1, 0, 0),
                           CELL_AGAIN + cell(code, (205, 155, 290, 190), second_member[0], second_member[1], 0, 0)],
                          0, 0, "C"),
    ]


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    for code in (100, 1310, 1400, 2000, 2300):
        write("table_%d.bin" % code, table(code))
    write("table_1400_turned.bin", table(1400, turns=1, cells=[
        NEW_CELL + cell(1400, (110, 110, 116, 145), 0, 0, 0, 0),
        CELL_AGAIN + cell(1400, (110, 155, 195, 190), 1, 0, 3, 0)]))
    whole = table(2300)
    head = len(frame(2300, POSITION)) + 16
    write("damaged_table_lines.bin", whole[:head + 8 * 4])
    write("damaged_table_count.bin", frame(2300, POSITION) + struct.pack("<IIII", 0x100000, 2, 10, 1) + b"\0" * 64)
    text_tag = struct.pack("<HHH", 0xFFFF, 0, len("CDrawText")) + b"CDrawText"
    write("damaged_table_class.bin", table(2300, cells=[text_tag + text((110, 110, 195, 145), "A", 1)]))
    write("damaged_table_outside.bin", table(2300, cells=standard_cells(2300, second_member=(2, 1))))
    write("damaged_table_overlap.bin", table(2300, cells=standard_cells(2300, second_member=(1, 0))))
