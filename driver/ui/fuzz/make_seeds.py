#!/usr/bin/env python3
"""Writes the seed corpora of ql_merge_fuzzer and ql_caps_convert_fuzzer: caller DEVMODEs of each
model build, with and without the design application's block, an older short form and a
truncated one.
A merge seed is: model byte, mode byte, caller-code byte, DEVMODE bytes.
A capability seed is: model byte, capability byte, buffer-size byte (x 8 bytes), conversion-mode
byte, DEVMODE bytes."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "merge_corpus")
os.makedirs(here, exist_ok=True)

# model index, driver version, driver extra, layout id offset, layout id, signature offset
MODELS = [(0, 0x114, 788, 720, 0x4B39), (1, 0x114, 788, 720, 0x4139),
          (2, 0x11E, 752, 720, 0x5734), (3, 0x11E, 692, 688, 0x4137)]


def devmode(version, extra, id_at, layout_id, app_marker=0, fields=0x0180030F):
    b = bytearray(220 + extra)
    name = "Label Printer".encode("utf-16-le")
    b[0:len(name)] = name
    struct.pack_into("<HHHHI", b, 64, 0x401, version, 220, extra, fields)
    struct.pack_into("<hhhhhhhh", b, 76, 2, 258, 4100, 1100, 100, 3, 7, 400)
    struct.pack_into("<hh", b, 96 - 0, 400, 1)
    b[220:220 + 15] = b"Kel Corporation"
    struct.pack_into("<H", b, id_at, layout_id)
    struct.pack_into("<I", b, 220 + extra - 4, 0x28116119)
    if app_marker:
        struct.pack_into("<hh", b, 220 + 56, 2, app_marker)
        struct.pack_into("<ii", b, 220 + 96, 600, 3000)
        struct.pack_into("<HhH", b, 220 + 188, 0x1004, 2, 0x130)
        b[220 + 200:220 + 210] = b"C:\\job.prn"
    return bytes(b)


def write(name, model, mode, caller, body):
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([model, mode, caller]) + body)


for model, version, extra, id_at, layout_id in MODELS:
    write(f"own_{model}", model, 0x3, 0, devmode(version, extra, id_at, layout_id))
    write(f"app2001_{model}", model, 0x7, 1, devmode(version, extra, id_at, layout_id, app_marker=2001))
write("app257", 0, 0x2, 0, devmode(0x114, 788, 720, 0x4B39, app_marker=257))
old = bytearray(devmode(0x114, 788, 720, 0x4B39)[:156 + 40])
struct.pack_into("<HH", old, 68, 156, 40)
write("older_form", 0, 0x3, 0, bytes(old))
write("truncated", 2, 0xB, 1, devmode(0x11E, 752, 720, 0x5734)[:500])

# Capability codes with a list answer, a value answer and none; conversions of each mode.
caps = os.path.join(os.path.dirname(here), "caps_corpus")
os.makedirs(caps, exist_ok=True)
CAPS = [(1, 0), (2, 16), (3, 64), (5, 1), (12, 80), (13, 16), (16, 128), (18, 0), (22, 0), (32, 0), (99, 4)]
for index, (cap, size) in enumerate(CAPS):
    model, version, extra, id_at, layout_id = MODELS[index % len(MODELS)]
    mode = index % 4 | (index % 3) << 2
    app = 2001 if index % 2 else 0
    with open(os.path.join(caps, f"cap{cap}_{model}"), "wb") as f:
        f.write(bytes([model, cap, size, mode]) + devmode(version, extra, id_at, layout_id, app_marker=app))
