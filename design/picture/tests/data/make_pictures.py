#!/usr/bin/python3
"""Writes the picture tests' files with Pillow: small pictures in PNG (with transparency), JPEG
and GIF, and picture records straight from the record layout (the drawing-object record written
by make_pict_records.py, then the CMYK flag (8 bits), the quarter turns (int32), the byte count
(uint32) and the picture file's bytes), one cut inside the picture bytes and one inside the
fixed fields.

The tests read the pixels the same files decode to with Pillow (pixels.py).

Run it from anywhere: /usr/bin/python3 make_pictures.py; it writes beside itself."""

import io
import os
import struct

from PIL import Image

from make_pict_records import frame

HERE = os.path.dirname(os.path.abspath(__file__))


def marker_picture(width, height):
    """Black with a transparent band down the right half and a red pixel at the top-left."""
    img = Image.new("RGBA", (width, height), (0, 0, 0, 255))
    for y in range(height):
        for x in range(width // 2, width):
            img.putpixel((x, y), (255, 255, 255, 0))
    img.putpixel((0, 0), (255, 0, 0, 255))
    return img


def encoded(img, kind="PNG"):
    out = io.BytesIO()
    img.save(out, kind)
    return out.getvalue()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


marker = encoded(marker_picture(8, 6))
write("marker.png", marker)
write("photo.jpg", encoded(Image.new("RGB", (640, 480), (30, 90, 200)), "JPEG"))
write("stripes.gif", encoded(Image.new("P", (40, 20), 1), "GIF"))
# A printing test picture: a black ring (transparent inside and outside) 120 x 80 pixels.
ring = Image.new("RGBA", (120, 80), (255, 255, 255, 0))
for y in range(80):
    for x in range(120):
        d = ((x - 60) / 60.0) ** 2 + ((y - 40) / 40.0) ** 2
        if 0.45 <= d <= 1.0:
            ring.putpixel((x, y), (0, 0, 0, 255))
write("ring.png", encoded(ring))
# A printing test picture without transparency: black and white checks of 8 pixels, 48 x 32, in
# RGB (its file holds no alpha, so it prints from the pixels its object keeps).
checks = Image.new("RGB", (48, 32), (255, 255, 255))
for y in range(32):
    for x in range(48):
        if (x // 8 + y // 8) % 2 == 0:
            checks.putpixel((x, y), (0, 0, 0))
write("checks.png", encoded(checks))

record = frame(2300, 1) + struct.pack("<B", 1) + struct.pack("<i", 1) + struct.pack("<I", len(marker)) + marker
write("image_obj_2300.bin", record)
head = len(frame(2300, 1))
write("image_obj_short_bytes.bin", record[:head + 9 + len(marker) // 2])
write("damaged_image_obj_fields.bin", record[:head + 6])
