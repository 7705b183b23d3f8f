#!/usr/bin/python3
# Writes the option-UI message header and response header with Python's struct module, from the
# published layout, as an independent check of the encoder: ou_records.py <output folder>.
import struct
import sys

out = sys.argv[1]

def text(s, units):
    raw = s.encode("utf-16-le")[: (units - 1) * 2]
    return raw + b"\0" * (units * 2 - len(raw))

header = struct.pack("<IIIII", 0x9AC10500, 692, 0, 4321, 0)
header += text("Label Printer", 65) + text("alice", 260) + b"\0\0"
header += struct.pack("<IIIII", 2000, 5, 512, 0, 0x9AC20500)
assert len(header) == 692
open(out + "/forward_header.bin", "wb").write(header)

register = struct.pack("<IIIII", 0x9AC10500, 692, 1, 77, 0) + text("X" * 70, 65) + text("", 260) + b"\0\0"
register += struct.pack("<IIIII", 0, 0, 0, 9, 0x9AC20500)
open(out + "/register_header.bin", "wb").write(register)

response = struct.pack("<IIII", 0x9AC30500, 536, 0, 0) + text("KelOuSvQLPW4OptUIPipe04D2d00000A", 258)
response += struct.pack("<I", 0x9AC40500)
assert len(response) == 536
open(out + "/register_response.bin", "wb").write(response)
