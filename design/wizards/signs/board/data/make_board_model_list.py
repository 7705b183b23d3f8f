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
        (80, "工事名", 400, "", 0),
        (80, "工事場所", 400, "", 0),
        (300, "工事内容", 400, "", 1),
        (80, "工事期間", 400, "令和　年　月　日から¶令和　年　月　日まで", 0),
        (80, "発注者", 400, "", 0),
        (80, "施工者", 400, "", 0),
        (80, "連絡先", 400, "TEL", 0),
    ]),
    ("道路工事のお知らせ", 1400, 900, 1, 2, 800, [
        (120, "工事名", 600, "", 0),
        (500, "工事内容", 600, "", 1),
        (120, "期間", 600, "", 0),
        (120, "時間", 600, "午前9時から午後5時まで", 0),
        (120, "発注者", 600, "", 0),
        (120, "施工者", 600, "", 0),
    ]),
    ("建築計画のお知らせ", 900, 900, 1, 8, 300, [
        (80, "建築物の名称", 600, "", 0),
        (80, "敷地の地名地番", 600, "", 0),
        (80, "建築主", 600, "", 0),
        (80, "設計者", 600, "", 0),
        (80, "施工者", 600, "", 0),
        (80, "着工予定日", 600, "", 0),
        (80, "完了予定日", 600, "", 0),
        (200, "建築物の概要", 600, "", 1),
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


# The tape widths of the print-and-cut models (0.1 mm across the tape) and the longest the pieces
# of a board may run along it: the wizard takes up to 3.2 m, but the label's page, fitted to the
# pieces once they are placed, is at most 2 m long. The models' own widths are the document
# code's: a test places every shipped board on each of them.
TAPE_WIDTHS = (1000, 2000, 2740)
MAX_LENGTH = 20000


def longest_length(board, tape):
    """The pieces' length along the tape (0.1 mm) when each piece is as long as its frame allows:
    the wizard's walk over the printed frames, a new column where the tape has no room left."""
    x, y, right = 10, 10, 0
    for i, (height, _caption, width, _text, no_print) in enumerate(board[6]):
        if no_print:
            continue
        height, width = height * 10, width * 10
        if i > 0 and tape < y + height + 20:
            x, y = right, 10
        right = max(right, x + (width - 20) + 40)
        y += height + 20
    return right


def too_long(board):
    """Why the board cannot ship, or None: a shipped board is one that at least the widest tape
    places as it ships."""
    tape = max(TAPE_WIDTHS)
    length = longest_length(board, tape)
    if length <= MAX_LENGTH:
        return None
    return "%s runs %.1f m along the %d mm tape, over the %.1f m a board may" % (
        board[0], length / 10000, tape // 10, MAX_LENGTH / 10000)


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
        refusal = too_long(b)
        if refusal:
            sys.exit("make_board_model_list.py: " + refusal)
    with open(sys.argv[1], "wb") as out:
        for b in BOARDS:
            out.write((line(b) + "\r\n").encode("cp932"))


if __name__ == "__main__":
    main()
