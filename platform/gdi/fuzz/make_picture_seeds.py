#!/usr/bin/python3
"""Writes the seed corpus of the picture fuzz target: small PNG files Pillow writes, of the kinds
the shorter PNG road takes (8-bit RGB and RGBA) and of kinds it leaves to the image readers.
Run from this folder: /usr/bin/python3 make_picture_seeds.py"""
from PIL import Image

pictures = {
    'rgb': Image.radial_gradient('L').resize((9, 7)).convert('RGB'),
    'rgba': Image.merge('RGBA', [Image.linear_gradient('L').resize((6, 5))] * 3 + [Image.radial_gradient('L').resize((6, 5))]),
    'grey': Image.linear_gradient('L').resize((5, 4)),
    'palette': Image.radial_gradient('L').resize((7, 3)).convert('RGB').convert('P'),
}
for name, picture in pictures.items():
    picture.save('picture_corpus/%s.png' % name)
pictures['rgb'].save('picture_corpus/rgb_keyed.png', transparency=(0, 0, 0))
