#!/usr/bin/env python3
"""Writes the symbol transfer records the tests send to the design window, one file per case:
<name>.<accepted 0|1>.bin. Built from the record's layout alone: magic text at 0 (16 bytes),
version text at 16 (16 bytes), 4 spare bytes, the 256-byte symbol header at 36 ("SYM", the width and
height 100 at its bytes 80 and 84), the point count at
292 and 9-byte points (x, y as int32, type as a byte) from 296, 65,572 bytes in all."""
import os
import struct
import sys

SIZE = 65572
MAX_POINTS = (SIZE - 296) // 9


def record(count, points=None, magic=b"Tavik PictSign", version=b"Ver.0.00", size=SIZE):
    header = (b"SYM" + b"\x01" * 77 + struct.pack("<ii", 100, 100)).ljust(256, b"\x01")
    head = struct.pack("<16s16s4s256si", magic, version, b"\0" * 4, header, count)
    body = b"".join(struct.pack("<iiB", x, y, t) for x, y, t in (points or []))
    data = head + body
    return (data + b"\0" * SIZE)[:size] if size >= len(data) else data[:size]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    square = [(0, 0, 6), (100, 0, 2), (100, 100, 2), (0, 100, 3)]
    full = [(i, -i, 2) for i in range(MAX_POINTS)]
    cases = {
        "no_points": (record(0), 1),
        "square": (record(4, square), 1),
        "most_points": (record(MAX_POINTS, full), 1),
        "one_point_too_many": (record(MAX_POINTS + 1, full), 0),
        "negative_count": (record(-1, square), 0),
        "one_byte_short": (record(4, square, size=SIZE - 1), 0),
        "one_byte_long": (record(4, square) + b"\0", 0),
        "wrong_magic": (record(4, square, magic=b"Tavik PictSigm"), 0),
        "longer_magic": (record(4, square, magic=b"Tavik PictSign2"), 0),
        "wrong_version": (record(4, square, version=b"Ver.0.01"), 0),
        "empty": (b"", 0),
    }
    for name, (data, accepted) in cases.items():
        with open(os.path.join(folder, "%s.%d.bin" % (name, accepted)), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
