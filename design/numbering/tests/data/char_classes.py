#!/usr/bin/python3
# The numbering class of every assigned BMP character, from Python's own Unicode database: one
# line "code class" per character (1 other, 2 digit, 4 letter, 8 full-width digit, 16 full-width
# letter), the class bit of the numbering word shifted down by 16.
import unicodedata

for c in range(0x10000):
    ch = chr(c)
    cat = unicodedata.category(ch)
    if cat in ('Cn', 'Cs'):
        continue
    full = unicodedata.east_asian_width(ch) in ('F', 'W')
    alpha = ch.isalpha()
    digit = cat == 'Nd'
    if not full:
        if alpha:
            k = 4 if (0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A) else 1
        elif digit:
            k = 2 if 0x30 <= c <= 0x39 else 1
        else:
            k = 1
    else:
        if alpha:
            k = 16 if (0xFF21 <= c <= 0xFF3A or 0xFF41 <= c <= 0xFF5A) else 1
        elif digit:
            k = 8 if 0xFF10 <= c <= 0xFF19 else 1
        else:
            k = 1
    print(c, k)
