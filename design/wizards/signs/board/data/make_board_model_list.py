#!/usr/bin/env python3
"""Writes BoardModelList.txt, the construction boards shipped with the program.

One board a line in code page 932 with CR LF ends: ten header fields
"%s,%ld,%ld,%d,%d,%d,%ld,%s,%d,%d" (name, height mm, width mm, colour, groups, content row,
largest character size in 0.1 mm, font face, overlay, even spacing) and per frame
",{%ld,%s,%ld,%s,%d,%d,%s,%ld,%s,%d,%d,%d}" (height mm, caption, width mm, "text", no print,
peel-off, second caption, second width mm, "second text", right half's no print and peel-off,
split). Texts are quoted with a line break as a pilcrow and a comma as a tab.

The boards are the project's own choice of the notice boards common on Japanese building and
road works (see README.md beside this script); the captions are the usual item names of those
boards, the sizes common ones. The face is the one such boards name, "ＭＳ ゴシック"; the font
substitution serves it with IPA Gothic, which the system installs, and the size page finds it so.

Usage: make_board_model_list.py OUTPUT
"""
import sys

FACE = "ＭＳ ゴシック"

# (name, height mm, width mm, colour, content row, largest character 0.1 mm,
#  frames: (height mm, caption, width mm, text, no print))
BOARDS = [
    ("工事看板 標準", 300, 450, 0, 3, 400, [
        (40, "工事名", 300, "", 0),
        (40, "場所", 300, "", 0),
        (140, "工事内容", 300, "", 1),
        (40, "日付", 300, "", 0),
    ]),
    ("工事看板 期間・施工者", 900, 600, 0, 3, 500, [
        (80, "工事名", 330, "", 0),
        (80, "工事場所", 330, "", 0),
        (300, "工事内容", 330, "", 1),
        (80, "工事期間", 330, "令和　年　月　日から¶令和　年　月　日まで", 0),
        (80, "発注者", 330, "", 0),
        (80, "施工者", 330, "", 0),
        (80, "連絡先", 330, "TEL", 0),
    ]),
    ("道路工事のお知らせ", 1400, 900, 1, 2, 800, [
        (90, "工事名", 390, "", 0),
        (500, "工事内容", 390, "", 1),
        (90, "期間", 390, "", 0),
        (90, "時間", 390, "午前9時から午後5時まで", 0),
        (90, "発注者", 390, "", 0),
        (90, "施工者", 390, "", 0),
    ]),
    ("建築計画のお知らせ", 900, 900, 1, 8, 300, [
        (45, "建築物の名称", 490, "", 0),
        (45, "敷地の地名地番", 490, "", 0),
        (45, "建築主", 490, "", 0),
        (45, "設計者", 490, "", 0),
        (45, "施工者", 490, "", 0),
        (45, "着工予定日", 490, "", 0),
        (45, "完了予定日", 490, "", 0),
        (200, "建築物の概要", 490, "", 1),
    ]),
    ("建設業の許可票", 400, 500, 1, 7, 200, [
        (40, "商号又は名称", 330, "", 0),
        (40, "代表者の氏名", 330, "", 0),
        (40, "主任技術者の氏名", 330, "", 0),
        (40, "許可を受けた建設業", 330, "", 0),
        (40, "許可番号", 330, "", 0),
        (40, "許可年月日", 330, "", 0),
        (150, "備考", 330, "", 1),
    ]),
    ("労災保険関係成立票", 400, 500, 1, 7, 200, [
        (50, "保険関係成立年月日", 300, "", 0),
        (50, "労働保険番号", 300, "", 0),
        (50, "事業の期間", 300, "", 0),
        (50, "事業主の住所氏名", 300, "", 0),
        (50, "注文者の氏名", 300, "", 0),
        (50, "事業主代理人の氏名", 300, "", 0),
        (90, "備考", 300, "", 1),
    ]),
]


# The print-and-cut models this suite installs (tavikprinters install-model and the setup wizard)
# and the width of the tape each one's label page takes, 0.1 mm across the tape: the document's
# own table of model widths, which a test holds this one to by placing every shipped board on
# each of these models.
MODEL_TAPES = (("K9", 1000), ("A9", 1000), ("W4", 2000), ("A7", 1000))

# The label's page, fitted to the placed pieces, holds at most 2 m along the tape, and half of
# that when the pieces are wider than the tape: the page is then printed in two strips that
# overlap by 10 mm. A page up to 2 mm longer than its limit is cut back to it. The wizard's own
# check (3.2 m) lies beyond the page's and never decides alone.
PAGE_LIMIT = 20000
PAGE_SLACK = 20
STRIP_OVERLAP = 100


def placed_extent(board, tape):
    """The farthest corner of the pieces the wizard places on a tape `tape` wide (0.1 mm; along,
    across), each piece as long as its frame allows: the wizard's walk over the printed frames, a
    new column at the last one's right edge where the tape has no room left. A piece is its
    background, 1 mm around its cut frame, except on a white board, which prints none."""
    background = board[3] != 1
    x, y, column_right = 10, 10, 0
    right = bottom = -1
    for i, (height, _caption, width, _text, no_print) in enumerate(board[6]):
        if no_print:
            continue
        height, width = height * 10, width * 10
        if i > 0 and tape < y + height + 20:
            x, y = column_right, 10
        piece = width - 20
        column_right = max(column_right, x + piece + 40)
        if background:
            right, bottom = max(right, x + piece + 30), max(bottom, y + height + 10)
        else:
            right, bottom = max(right, x + piece + 20), max(bottom, y + height)
        y += height + 20
    return right, bottom


def refusal(board, model, tape):
    """Why the label's page cannot hold the board once the wizard has placed it on the model's
    tape, or None. The page ends 0.9 mm beyond the farthest piece and runs 2 mm more along."""
    right, bottom = placed_extent(board, tape)
    across, length = bottom + 9, right + 9 + 20
    strips = 1 if tape < across else 0
    if (strips + 1) * tape - STRIP_OVERLAP * strips < across:
        return "%s is %.1f mm across, more than two strips of the %s's %d mm tape hold" % (
            board[0], across / 10, model, tape // 10)
    limit = PAGE_LIMIT // (strips + 1)
    if length > limit + PAGE_SLACK:
        return "%s runs %.1f m along the %s's %d mm tape, over the %.1f m its page holds%s" % (
            board[0], length / 10000, model, tape // 10, limit / 10000,
            " in two strips" if strips else "")
    return None


def refusals(board):
    """Why the board cannot ship: a shipped board is one that every installed model places."""
    return [r for r in (refusal(board, model, tape) for model, tape in MODEL_TAPES) if r]


def quoted(text):
    return '"' + text.replace("\r\n", "¶").replace(",", "\t") + '"'


def line(board):
    name, height, width, colour, content_row, size, frames = board
    out = "%s,%d,%d,%d,%d,%d,%d,%s,%d,%d" % (name, height, width, colour, len(frames), content_row, size, FACE, 0, 0)
    for h, caption, w, text, no_print in frames:
        out += ",{%d,%s,%d,%s,%d,%d,%s,%d,%s,%d,%d,%d}" % (h, caption, w, quoted(text), no_print, 0, "", 0,
                                                            quoted(""), 0, 0, 0)
    return out


def main():
    names = [b[0] for b in BOARDS]
    assert len(set(names)) == len(names)
    for b in BOARDS:
        assert not any(c in b[0] for c in ',"\t\r\n¶'), b[0]
        assert 1 <= b[4] <= len(b[6]), b[0]
        # The frames other than the content row fit the board (the content row takes the rest).
        rest = sum(f[0] for i, f in enumerate(b[6]) if i + 1 != b[4])
        assert rest < b[1], b[0]
        refused = refusals(b)
        if refused:
            sys.exit("make_board_model_list.py: " + "; ".join(refused))
    with open(sys.argv[1], "wb") as out:
        for b in BOARDS:
            out.write((line(b) + "\r\n").encode("cp932"))


if __name__ == "__main__":
    main()
