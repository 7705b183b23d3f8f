#!/usr/bin/python3
# Writes the status monitor's records with Python's struct module from their published layouts,
# as an independent check of what the status server sends and what the window sends:
# smon_records.py <output folder>.
import struct
import sys

out = sys.argv[1]

# The settings block of command 6: window state 2, version 1.30.00, time-outs, ratio, mode, latency.
block = struct.pack("<HHIIIIIHHII", 2, 0, 0x11E00, 5000, 5000, 2000, 1000, 90, 0, 1, 100)
assert len(block) == 36
open(out + "/state_block.bin", "wb").write(block)

# A status record for "door open" of the printer at 127.0.0.1: firmware unknown, address known,
# mask, gateway and MAC unknown, alert, code 200, no ribbon information, tape length unknown.
def status(size, firmware, ip, mac, alert, code, status_code, ribbon_state, tape):
    r = bytearray(size)
    struct.pack_into("<H", r, firmware, 0xFFFF)
    if ip:
        r[ip:ip + 12] = bytes([127, 0, 0, 1]) + b"\xff" * 8
    if mac:
        r[mac:mac + 6] = b"\xff" * 6
    struct.pack_into("<h", r, alert, -1)
    struct.pack_into("<H", r, code, status_code)
    struct.pack_into("<h", r, ribbon_state, -1)
    struct.pack_into("<H", r, tape, 0xFFFF)
    return bytes(r)

open(out + "/k9_status.bin", "wb").write(status(148, 18, 24, 36, 56, 60, 200, 120, 140))
open(out + "/w4_status.bin", "wb").write(status(176, 18, 24, 36, 54, 58, 200, 116, 136))
open(out + "/a7_status.bin", "wb").write(status(136, 18, None, None, 44, 48, 200, 108, 128))

# The job record of a printer on TCP/IP with no job running.
for name, size in (("k9", 152), ("w4", 88), ("a7", 84)):
    r = bytearray(size)
    struct.pack_into("<H", r, 4, 1)
    open(out + "/%s_info.bin" % name, "wb").write(bytes(r))
