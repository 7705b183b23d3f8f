#!/usr/bin/env python3
"""Builds model-definition values and the 1024-byte record a reader must make of them.

Written from the record's published layout alone (offsets, read lengths, field sizes), apart
from the C++ reader. Prints one line per value, "MDn <hex of the stored bytes>", then
"RECORD <hex of the expected record>".
"""
import struct

# name, read length, record offset, field size, text
LAYOUT = [
    ("MD1", 8, 0, 8, False), ("MD2", 64, 8, 128, True), ("MD3", 4, 136, 4, False),
    ("MD4", 4, 140, 4, False), ("MD5", 4, 144, 4, False), ("MD6", 4, 148, 4, False),
    ("MD7", 4, 152, 4, False), ("MD8", 4, 156, 4, False), ("MD9", 4, 160, 4, False),
    ("MD10", 128, 164, 256, True), ("MD11", 4, 420, 4, False), ("MD12", 4, 424, 4, False),
    ("MD13", 16, 428, 16, False), ("MD14", 4, 444, 4, False), ("MD15", 4, 448, 4, False),
    ("MD16", 4, 452, 4, False), ("MD17", 64, 456, 128, True), ("MD18", 64, 584, 128, True),
    ("MD19", 4, 712, 4, False), ("MD20", 128, 716, 256, True), ("MD21", 4, 972, 4, False),
]

record = bytearray(1024)
for number, (name, read_length, offset, field_size, text) in enumerate(LAYOUT, start=1):
    if text:
        # As long as the value may be: read length / 2 - 1 characters and the NUL.
        chars = read_length // 2 - 1
        value = "".join(chr(0x41 + (number + k) % 26) for k in range(chars - 1)) + chr(0x3040 + number)
        stored = value.encode("utf-16-le") + b"\0\0"
    elif read_length == 8:
        stored = struct.pack("<Q", 0x0102030405060708 * number & 0xFFFFFFFFFFFFFFFF)
    elif read_length == 16:
        stored = struct.pack("<4I", *(0x11111111 * (k + 1) + number for k in range(4)))
    else:
        stored = struct.pack("<i", -number * 0x01010101 if number % 2 else number * 0x00F0F0F1)
    assert len(stored) == read_length
    record[offset:offset + len(stored)] = stored
    print(name, stored.hex())
print("MD0", struct.pack("<H", 0).hex())
print("RECORD", record.hex())
