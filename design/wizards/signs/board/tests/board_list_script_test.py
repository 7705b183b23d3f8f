#!/usr/bin/env python3
"""The board list script's page rule: every board it ships is one that the page of every installed
print-and-cut model holds once placed, a board just over the page's limit on a model's tape is
refused by name and one just under it is not, on each tape, with and without the two strips of
pieces wider than the tape.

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


def one_piece(height_mm, width_mm, colour=0):
    """A board of one printed frame (and a frame it does not print) of that size."""
    return ("一枚", 2000, 2100, colour, 2, 100, [(height_mm, "a", width_mm, "", 0), (10, "b", 10, "", 1)])


class PageRule(unittest.TestCase):
    def test_the_models_are_the_installed_ones_on_their_tapes(self):
        self.assertEqual(dict(script.MODEL_TAPES), {"K9": 1000, "A9": 1000, "W4": 2000, "A7": 1000})

    def test_every_shipped_board_is_held_by_every_models_page(self):
        for board in script.BOARDS:
            self.assertEqual(script.refusals(board), [], board[0])

    def test_the_limit_on_each_tape_just_under_and_just_over(self):
        # A piece (w - 2) mm long with its 1 mm background before and 3 mm after it, the page
        # 0.9 + 2 mm longer: w = 1997 mm makes a page of 2001.9 mm, within the 2 mm the page cuts
        # back; 1998 mm one of 2002.9 mm. Wider than the tape (its height and 2.9 mm), the piece
        # prints in two strips and the page holds half. A white board prints no background.
        for model, tape in script.MODEL_TAPES:
            wide = tape // 10 - 2  # the lowest piece that no longer fits across: two strips
            cases = [
                (one_piece(50, 1997), None),
                (one_piece(50, 1998), "2.0 m along"),
                (one_piece(wide - 1, 1997), None),
                (one_piece(wide, 1997), "1.0 m its page holds in two strips"),
                (one_piece(wide, 997), None),
                (one_piece(wide, 998), "1.0 m its page holds in two strips"),
                (one_piece(50, 1998, colour=1), None),
                (one_piece(50, 1999, colour=1), "2.0 m along"),
                (one_piece(wide, 1998, colour=1), None),
                (one_piece(wide + 1, 1998, colour=1), "in two strips"),
                # Two strips overlap by 10 mm: the page is at most twice the tape less 10 mm across.
                (one_piece(2 * wide - 9, 500), None),
                (one_piece(2 * wide - 8, 500), "more than two strips"),
            ]
            for board, refused in cases:
                with self.subTest(model=model, size=(board[6][0][0], board[6][0][2], board[3])):
                    said = script.refusal(board, model, tape)
                    if refused is None:
                        self.assertIsNone(said)
                    else:
                        self.assertIsNotNone(said)
                        self.assertIn(refused, said)
                        self.assertIn("一枚", said)
                        self.assertIn("%s's %d mm tape" % (model, tape // 10), said)

    def test_frames_that_share_a_column_count_once(self):
        # Two frames of 90 mm stack on the 200 mm tape; a third starts the next column. On the
        # 100 mm tape each takes a column of its own: 3 x 700 mm is over the page's 2 m.
        board = ("三枚", 500, 900, 0, 1, 100, [(90, "a", 700, "", 0), (90, "b", 700, "", 0), (90, "c", 700, "", 0)])
        self.assertEqual(script.placed_extent(board, 2000), (2 * 7020, 1840))
        self.assertEqual(script.placed_extent(board, 1000), (3 * 7020, 920))
        self.assertIsNone(script.refusal(board, "W4", 2000))
        self.assertIn("2.1 m along", script.refusal(board, "K9", 1000))

    def test_the_road_works_notice_as_it_once_shipped_is_refused_by_name_on_every_model(self):
        refused = script.refusals(OLD_ROAD_WORKS)
        self.assertEqual(len(refused), len(script.MODEL_TAPES))
        for said, (model, _tape) in zip(refused, script.MODEL_TAPES):
            self.assertIn("道路工事のお知らせ", said)
            self.assertIn(model, said)
        self.assertIn("4.0 m", refused[0])


if __name__ == "__main__":
    unittest.main()
