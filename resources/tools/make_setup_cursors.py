#!/usr/bin/env python3
"""Writes the pointing-hand cursors of the setup programs: cursor 2034 of the setup wizard (over
the mode dialog's choices, captions, close button and logo) into resources/kpssetup64/Eng/icons,
and cursor 149 of the setup launcher (over its buttons and read-me link) into
resources/tavikinstall/Eng/icons. Both are the hand the wire marking menu draws.
Run it again after changing the drawing."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_wire_marking_menu_pictures import cursor_file, hand_cursor  # noqa: E402

if __name__ == "__main__":
    for folder, name in (("kpssetup64", "hand_2034.cur"), ("tavikinstall", "hand_149.cur")):
        with open(os.path.join(HERE, "..", folder, "Eng", "icons", name), "wb") as f:
            f.write(cursor_file(hand_cursor()))
