#!/usr/bin/python3
"""Writes the PNG files of the picture decoding tests into the folder named on the command line.

Pillow writes each case NAME.png and its pixels as Pillow reads them back, NAME.rgba (red, green,
blue, alpha bytes, top row first); the damaged cases are made from a good file afterwards, with
their chunk checksums made right where only the data is to be wrong. Pillow picks its row
filters itself and leaves the average filter out, so the *_every_filter cases are filtered here,
one filter type after the other down the rows, and Pillow's reading of them is the reference."""
import os
import random
import struct
import sys
import zlib

from PIL import Image, ImageCms

folder = sys.argv[1]


def photo(mode, size, seed):
    """Flat, graded, noisy and averaged stretches, so that the rows get every filter."""
    w, h = size
    rnd = random.Random(seed)
    img = Image.new('RGBA', size)
    px = img.load()
    for y in range(h):
        for x in range(w):
            band = (y * 5) // h
            if band == 0:
                v = (200, 30, 90, 255)
            elif band == 1:
                v = ((x * 7) % 256, (x * 3 + y) % 256, 128, (x * 11) % 256)
            elif band == 2:
                v = tuple(rnd.randrange(256) for _ in range(4))
            elif band == 3 and x > 0:
                # Each sample the mean of its left and upper neighbours, which lie far apart.
                left, up = px[x - 1, y], px[x, y - 1]
                v = tuple((a + b) // 2 for a, b in zip(left, up))
            elif band == 3:
                v = tuple(rnd.randrange(256) for _ in range(4))
            else:
                v = ((y * 9) % 256, (y * 5 + x // 8) % 256, (y * 3) % 256, 0 if x % 5 == 0 else 200)
            px[x, y] = v
    return img.convert(mode) if mode != 'RGBA' else img


def chunks(data):
    at, out = 8, []
    while at < len(data):
        n, kind = struct.unpack('>I4s', data[at:at + 8])
        out.append((kind, data[at + 8:at + 8 + n]))
        at += 12 + n
    return out


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def join(parts):
    return b'\x89PNG\r\n\x1a\n' + b''.join(chunk(k, b) for k, b in parts)


def save(name, img, **options):
    path = os.path.join(folder, name + '.png')
    img.save(path, **options)
    with open(os.path.join(folder, name + '.rgba'), 'wb') as f:
        f.write(Image.open(path).convert('RGBA').tobytes())
    with open(path, 'rb') as f:
        return f.read()


def write(name, data):
    with open(os.path.join(folder, name + '.png'), 'wb') as f:
        f.write(data)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def every_filter(name, img):
    """The picture's rows filtered with types 0, 1, 2, 3, 4, 0, ... in turn."""
    w, h = img.size
    bpp = len(img.mode)
    data = img.tobytes()
    stride = w * bpp
    out, prior = bytearray(), bytes(stride)
    for y in range(h):
        row = data[y * stride:(y + 1) * stride]
        kind = y % 5
        out.append(kind)
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            out.append((v - (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) % 256)
        prior = row
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 2 if bpp == 3 else 6, 0, 0, 0)
    write(name, join([(b'IHDR', ihdr), (b'IDAT', zlib.compress(bytes(out))), (b'IEND', b'')]))
    back = Image.open(os.path.join(folder, name + '.png'))
    if back.convert(img.mode).tobytes() != data:
        sys.exit('Pillow reads %s back otherwise' % name)
    with open(os.path.join(folder, name + '.rgba'), 'wb') as f:
        f.write(back.convert('RGBA').tobytes())


rgb = save('rgb', photo('RGB', (61, 40), 1))
save('rgba', photo('RGBA', (61, 40), 2))
every_filter('rgb_every_filter', photo('RGB', (29, 25), 12))
every_filter('rgba_every_filter', photo('RGBA', (29, 25), 13))
# Large enough to be unfiltered by several threads, each down its own columns.
every_filter('rgb_large_every_filter', photo('RGB', (1031, 260), 14))
every_filter('rgba_large_every_filter', photo('RGBA', (1031, 257), 15))
save('rgb_1x1', Image.new('RGB', (1, 1), (1, 2, 3)))
save('rgb_6x2', photo('RGB', (6, 2), 3))
save('rgba_7x3', photo('RGBA', (7, 3), 4))
save('rgb_keyed', photo('RGB', (20, 10), 5), transparency=(200, 30, 90))
save('rgb_icc', photo('RGB', (20, 10), 6), icc_profile=ImageCms.ImageCmsProfile(ImageCms.createProfile('sRGB')).tobytes())
save('grey', photo('L', (20, 10), 7))
save('grey_alpha', photo('LA', (20, 10), 8))
save('palette', photo('P', (20, 10), 9))
save('one_bit', photo('1', (20, 10), 10))
save('grey_16', photo('I', (20, 10), 11).point(lambda v: v * 200).convert('I;16'))

# A file gamma and significant bits, which the pixels do not change.
parts = chunks(rgb)
with open(os.path.join(folder, 'rgb.rgba'), 'rb') as f:
    pixels = f.read()
for name, extra in (('rgb_gamma', (b'gAMA', struct.pack('>I', 45455))), ('rgb_sbit', (b'sBIT', b'\x05\x06\x05'))):
    write(name, join(parts[:1] + [extra] + parts[1:]))
    with open(os.path.join(folder, name + '.rgba'), 'wb') as f:
        f.write(pixels)

# The same pixels under a suggested palette (a critical chunk a true-colour file may carry), and
# compressed for a 1 KB window instead of 32 KB.
raw = zlib.decompress(b''.join(b for k, b in parts if k == b'IDAT'))
small = zlib.compressobj(9, zlib.DEFLATED, 10)
others = [(k, b) for k, b in parts[1:] if k != b'IDAT' and k != b'IEND']
for name, body in (('rgb_suggested_palette', parts[:1] + [(b'PLTE', bytes(range(12)))] + parts[1:]),
                   ('rgb_small_window', parts[:1] + others + [(b'IDAT', small.compress(raw) + small.flush()),
                                                              (b'IEND', b'')])):
    write(name, join(body))
    with open(os.path.join(folder, name + '.rgba'), 'wb') as f:
        f.write(pixels)

# Damaged files.
idat = [i for i, (k, _) in enumerate(parts) if k == b'IDAT']
write('cut_in_the_pixels', rgb[:len(rgb) // 2])
write('cut_before_the_end', rgb[:-12])
write('junk_after_the_end', rgb + b'junk')
bad_crc = bytearray(rgb)
bad_crc[len(rgb) // 2] ^= 0x40
write('pixels_under_a_wrong_checksum', bytes(bad_crc))
stream = bytearray(b''.join(b for k, b in parts if k == b'IDAT'))
stream[-1] ^= 0x01
write('wrong_adler', join(parts[:idat[0]] + [(b'IDAT', bytes(stream))] + parts[idat[-1] + 1:]))
short_rows = zlib.compress(zlib.decompress(b''.join(b for k, b in parts if k == b'IDAT'))[:-50])
write('rows_missing', join(parts[:idat[0]] + [(b'IDAT', short_rows)] + parts[idat[-1] + 1:]))
long_rows = zlib.compress(zlib.decompress(b''.join(b for k, b in parts if k == b'IDAT')) + b'\0' * 200)
write('rows_too_many', join(parts[:idat[0]] + [(b'IDAT', long_rows)] + parts[idat[-1] + 1:]))
bad_filter = bytearray(zlib.decompress(b''.join(b for k, b in parts if k == b'IDAT')))
bad_filter[0] = 9
write('unknown_filter', join(parts[:idat[0]] + [(b'IDAT', zlib.compress(bytes(bad_filter)))] + parts[idat[-1] + 1:]))
