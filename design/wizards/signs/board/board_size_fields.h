#pragma once
// The size page's rules without its window: the limits of its number fields, the largest
// character size as typed, a stored board as the working board the page edits (a split frame's
// right half as a frame of its own), the captions of its rows, and whether the user has edited
// the working board.

#include <optional>
#include <string>
#include <string_view>

#include "design/wizards/signs/board/board_model_list.h"

struct BoardNumberLimits {
  int low, high;
};
inline constexpr BoardNumberLimits kBoardFrameCountLimits{1, 30};
inline constexpr BoardNumberLimits kBoardRowWidthLimits{10, 2000};  // mm
inline constexpr int kBoardMaxDisplayText = 1000;
inline constexpr int kBoardMaxLength = 32000;  // 0.1 mm along the tape
// Row heights in mm: 10 to 190, or 10 to 390 on the wide models.
BoardNumberLimits BoardRowHeightLimits(bool wide200);
// A printed row taller than this (mm) is asked about first (479).
int BoardTallRowHeight(bool wide200);

// The number a field's text begins with ("12x" -> 12), if it is within `limits`.
std::optional<int> AcceptBoardNumber(std::u16string_view text, BoardNumberLimits limits);

// The largest character size as typed: refused outside 1.0 to 390.0 (or without a number);
// a text that is only a number becomes the stored text, one with trailing characters keeps the
// previous text ("1.0" for a previous text below 1.0). `value` is the stored text x 10, truncated.
struct BoardCharacterSize {
  bool accepted = false;
  std::u16string text;
  int value = 0;
};
BoardCharacterSize AcceptBoardCharacterSize(std::u16string_view entered, std::u16string_view previous);

// A stored board as the page's working board: every split frame followed by its right half as
// a frame of its own (caption, text, width and flags of the right half), the frame count grown by one each.
BoardLayout WorkingBoardFrom(const BoardLayout& stored);
// The right half's frame back into its split frame's second fields, as the list's line carries them.
void KeepSplitHalves(BoardLayout& working);
// Edited: the working board has more frames than the stored board's, or a display text that is
// not empty and differs from the stored one.
bool IsBoardEdited(const BoardLayout& stored, const BoardLayout& working);
// The caption row `entry` shows: "「項目%d」" for a frame without a name (numbered from the
// first such frame), "(工事内容)" as it is, any other "「%s」".
std::u16string BoardRowCaption(const BoardLayout& working, int entry);
