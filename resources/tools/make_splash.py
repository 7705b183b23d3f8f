#!/usr/bin/env python3
"""Writes the splash picture (480 x 270 RGB PNG): a blue field with a label and its cut line, and
the program's name in a blocky 5 x 7 letter set scaled up."""
import struct
import sys
import zlib

W, H = 480, 270

GLYPHS = {
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "k": ["10000", "10000", "10010", "10100", "11000", "10100", "10010"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "t": ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    "u": ["00000", "00000", "10001", "10001", "10001", "10011", "01101"],
    "d": ["00001", "00001", "01101", "10011", "10001", "10011", "01101"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
}


def text_pixels(text, scale, x0, y0):
    on = set()
    for n, ch in enumerate(text):
        rows = GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            on.add((x0 + (n * 6 + gx) * scale + dx, y0 + gy * scale + dy))
    return on


def main(path):
    title = text_pixels("TavikStudio", 6, 42, 180)
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            shade = 150 - y * 60 // H
            px = (0, 70 + y * 30 // H, shade + 40)
            # The label: white, its top-right corner cut, with three print lines.
            if 150 <= x < 330 and 30 <= y < 150 and not (x - 300 > y - 30):
                px = (255, 255, 255)
                if 170 <= x < 300 and y in (60, 61, 62, 90, 91, 92, 120, 121, 122):
                    px = (0, 84, 153)
            # The cut line round the label, dashed in red.
            if ((x in (144, 336) and 24 <= y < 156) or (y in (24, 156) and 144 <= x <= 336)) and (x + y) % 10 < 6:
                px = (230, 40, 40)
            if (x, y) in title:
                px = (255, 255, 255)
            row += bytes(px)
        rows.append(row)
    raw = b"".join(b"\0" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1])
