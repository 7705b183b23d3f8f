#!/usr/bin/env python3
"""The board list script's length rule: every board it ships fits the widest tape, and a board that
runs too long along it (the road-works notice as it once shipped, 4 m) is refused by name.

Usage: board_list_script_test.py <make_board_model_list.py>
"""
import importlib.util
import sys
import unittest

sys.dont_write_bytecode = True  # nothing is left beside the script
spec = importlib.util.spec_from_file_location("make_board_model_list", sys.argv.pop(1))
script = importlib.util.module_from_spec(spec)
spec.loader.exec_module(script)

OLD_ROAD_WORKS = ("道路工事のお知らせ", 1400, 1100, 1, 2, 800, [
    (150, "工事名", 800, "", 0),
    (500, "工事内容", 800, "", 1),
    (150, "期間", 800, "", 0),
    (150, "時間", 800, "午前9時から午後5時まで", 0),
    (150, "発注者", 800, "", 0),
    (150, "施工者", 800, "", 0),
])


class LengthRule(unittest.TestCase):
    def test_every_shipped_board_fits_the_widest_tape(self):
        for board in script.BOARDS:
            self.assertIsNone(script.too_long(board), board[0])

    def test_a_board_of_five_columns_of_800_mm_is_refused_by_name(self):
        # Five printed frames of 150 mm, one to a column on every tape: 5 x (800 + 2) mm and the start.
        for tape in script.TAPE_WIDTHS:
            self.assertEqual(script.longest_length(OLD_ROAD_WORKS, tape), 40110)
        refusal = script.too_long(OLD_ROAD_WORKS)
        self.assertIsNotNone(refusal)
        self.assertIn("道路工事のお知らせ", refusal)
        self.assertIn("4.0 m", refusal)

    def test_frames_that_share_a_column_count_once(self):
        # Two frames of 120 mm stack on the 274 mm tape; a third starts the next column.
        board = ("x", 500, 600, 0, 1, 100, [(120, "a", 300, "", 0), (120, "b", 300, "", 0), (120, "c", 300, "", 0)])
        self.assertEqual(script.longest_length(board, 2740), 10 + 2 * 3020)
        self.assertEqual(script.longest_length(board, 1000), 10 + 3 * 3020)


if __name__ == "__main__":
    unittest.main()
