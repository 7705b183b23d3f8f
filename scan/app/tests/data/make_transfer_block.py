#!/usr/bin/env python3
"""Writes the transfer block the scan application sends for a symbol, from the block's layout
alone: magic text (16 bytes), version text (16 bytes), a 32-bit 0, the 256-byte symbol header,
the point count, 9-byte points (int32 x, int32 y, type byte), zero up to the block size, which is
9N + 260 or at least 65,536, plus 36.

usage: make_transfer_block.py <out> <count>   points (i, -2i, 2) after a move-to, the last closed;
the header carries "Tavik PictSign", "Ver.0.00", width 123 and height 45."""
import struct
import sys


def block(count):
    header = struct.pack("<64s16sii", b"Tavik PictSign", b"Ver.0.00", 123, 45).ljust(256, b"\0")
    points = []
    for i in range(count):
        kind = 6 if i == 0 else 2
        if i == count - 1:
            kind |= 1
        points.append(struct.pack("<iiB", i, -2 * i, kind))
    data = struct.pack("<16s16si", b"Tavik PictSign", b"Ver.0.00", 0) + header + struct.pack("<i", count) + b"".join(points)
    size = max(9 * count + 260, 65536) + 36
    return data + b"\0" * (size - len(data))


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(block(int(sys.argv[2])))
