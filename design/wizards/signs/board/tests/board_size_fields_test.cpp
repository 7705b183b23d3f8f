// The size page's field rules as tables, its working board with split frames, and the print
// image's scroll steps.

#include <gtest/gtest.h>

#include "design/wizards/signs/board/board_images.h"
#include "design/wizards/signs/board/board_size_fields.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

namespace {

TEST(BoardSizeFields, NumberFieldsTakeTheLeadingNumberWithinTheirLimits) {
  // An empty value means the text is refused. A number outside the limits is refused, not moved to
  // the nearest limit.
  struct Case {
    const char16_t* text;
    BoardNumberLimits limits;
    std::optional<int> value;
  };
  // Reading stops at the first character that is not part of the number: "12x" gives 12, and "9mm"
  // gives 9, which is then refused for being under 10. The flag of the row height limits raises
  // the top from 190 to 390 and leaves the bottom at 10. A number too long for an int is refused
  // as well.
  const Case cases[] = {
      {u"1", kBoardFrameCountLimits, 1},       {u"30", kBoardFrameCountLimits, 30},
      {u"0", kBoardFrameCountLimits, {}},      {u"31", kBoardFrameCountLimits, {}},
      {u"12x", kBoardFrameCountLimits, 12},    {u"abc", kBoardFrameCountLimits, {}},
      {u"", kBoardFrameCountLimits, {}},       {u"-3", kBoardFrameCountLimits, {}},
      {u"10", BoardRowHeightLimits(false), 10}, {u"190", BoardRowHeightLimits(false), 190},
      {u"191", BoardRowHeightLimits(false), {}}, {u"9", BoardRowHeightLimits(false), {}},
      {u"390", BoardRowHeightLimits(true), 390}, {u"391", BoardRowHeightLimits(true), {}},
      {u"10", kBoardRowWidthLimits, 10},       {u"2000", kBoardRowWidthLimits, 2000},
      {u"2001", kBoardRowWidthLimits, {}},     {u"9mm", kBoardRowWidthLimits, {}},
      {u"99999999999999999999", kBoardRowWidthLimits, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptBoardNumber(c.text, c.limits), c.value) << plat::ToUtf8(c.text);
  EXPECT_EQ(BoardTallRowHeight(false), 100);
  EXPECT_EQ(BoardTallRowHeight(true), 200);
}

TEST(BoardSizeFields, CharacterSizeKeepsTheOldTextWhenCharactersFollow) {
  // value counts tenths of the entered number and drops further digits, while text keeps what was
  // typed: "12.34" stays as it is and gives 123. The accepted range is 1.0 to 390.0. When
  // characters follow a valid number the previous text returns, itself raised to the minimum if
  // needed: "12x" after "0.5" gives "1.0" and 10.
  struct Case {
    const char16_t* entered;
    const char16_t* previous;
    bool accepted;
    const char16_t* text;
    int value;
  };
  const Case cases[] = {
      {u"12.34", u"20.0", true, u"12.34", 123}, {u"12.3", u"20.0", true, u"12.3", 123},
      {u"1.0", u"20.0", true, u"1.0", 10},      {u"390.0", u"20.0", true, u"390.0", 3900},
      {u"0.9", u"20.0", false, u"", 0},         {u"390.1", u"20.0", false, u"", 0},
      {u"12x", u"20.0", true, u"20.0", 200},    {u"12x", u"0.5", true, u"1.0", 10},
      {u"x", u"20.0", false, u"", 0},           {u"", u"20.0", false, u"", 0},
      // Blanks before the number are skipped, as a number reader does: the text is still whole.
      {u" 12.5", u"20.0", true, u" 12.5", 125}, {u"\t7", u"20.0", true, u"\t7", 70},
      {u" 12.5 ", u"20.0", true, u"20.0", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.entered));
    const BoardCharacterSize size = AcceptBoardCharacterSize(c.entered, c.previous);
    EXPECT_EQ(size.accepted, c.accepted);
    // Refused rows hold placeholders for text and value, so only the refusal is compared.
    if (!c.accepted) continue;
    EXPECT_EQ(size.text, c.text);
    EXPECT_EQ(size.value, c.value);
  }
}

// The stored form of a split frame: one entry whose second fields describe the right half, with
// the frame count unchanged.
BoardLayout SplitBoard() {
  BoardLayout b = BoardLayout::Default(u"IPAGothic");
  b.frames[1].split = 1;
  b.frames[1].secondCaption = u"工期";
  b.frames[1].secondText = u"令和8年";
  b.frames[1].secondWidth = 1200;
  b.frames[1].secondNoPrint = 1;
  b.frames[1].secondPeelOff = 1;
  return b;
}

TEST(BoardSizeFields, ASplitFrameIsTwoWorkingFramesAndWritesBackAsOne) {
  const BoardLayout stored = SplitBoard();
  // The right half becomes a row of its own directly after its frame, so stored frame 1 turns into
  // working frames 1 and 2. It takes its height from the shared frame, since there is no second
  // height.
  BoardLayout working = WorkingBoardFrom(stored);
  ASSERT_EQ(working.frames.size(), stored.frames.size() + 1);
  EXPECT_EQ(working.frameCount, int(stored.frames.size()) + 1);
  const BoardWizardTextItem& right = working.frames[2];
  EXPECT_EQ(right.caption, u"工期");
  EXPECT_EQ(right.text, u"令和8年");
  EXPECT_EQ(right.width, 1200);
  EXPECT_EQ(right.height, stored.frames[1].height);
  EXPECT_EQ(right.noPrint, 1);
  EXPECT_EQ(right.peelOff, 1);
  // The extra row made by the split does not count as an added frame.
  EXPECT_FALSE(IsBoardEdited(stored, working));

  // The right half edited on its own row goes back into the split frame's second fields, and the
  // line written from the working board reads back as the stored board with the new text.
  working.frames[2].text = u"令和9年";
  working.frames[2].width = 1500;
  EXPECT_TRUE(IsBoardEdited(stored, working));
  // Copies the right half's row back into the second fields of the frame before it. It runs before
  // the line is formatted, and the line then holds one split frame, not two frames.
  KeepSplitHalves(working);
  EXPECT_EQ(working.frames[1].secondText, u"令和9年");
  EXPECT_EQ(working.frames[1].secondWidth, 1500);
  const auto back = ParseBoardLine(FormatBoardLine(working, u"現場"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->frames.size(), stored.frames.size());
  EXPECT_EQ(back->frames[1].secondText, u"令和9年");
  EXPECT_EQ(back->frames[1].secondWidth, 1500);
  EXPECT_EQ(back->frames[1].secondNoPrint, 1);
  EXPECT_EQ(back->frames[1].split, 1);

  // A split frame whose right half was cut off by the frame count stays whole.
  BoardLayout cut = WorkingBoardFrom(stored);
  // Two frames cover indexes 0 and 1, so the right half at index 2 is still in the vector but
  // outside the count. The count decides, and the split is dropped.
  cut.frameCount = 2;
  KeepSplitHalves(cut);
  EXPECT_EQ(cut.frames[1].split, 0);
}

TEST(BoardSizeFields, EditedMeansMoreFramesOrANewText) {
  const BoardLayout stored = BoardLayout::Default(u"IPAGothic");
  BoardLayout working = WorkingBoardFrom(stored);
  EXPECT_FALSE(IsBoardEdited(stored, working));
  working.frames[0].text = u"";
  EXPECT_FALSE(IsBoardEdited(stored, working)) << "an emptied text is not an edit";
  working.frames[0].text = u"新しい工事";
  EXPECT_TRUE(IsBoardEdited(stored, working));
  working = WorkingBoardFrom(stored);
  working.frames.push_back({});
  // The vector and frameCount are two records of the same length and are raised together.
  working.frameCount += 1;
  EXPECT_TRUE(IsBoardEdited(stored, working));
}

TEST(BoardSizeFields, RowCaptionsNumberTheUnnamedFrames) {
  // Unnamed frames are numbered among themselves, not by position: frames 2 and 4 become 項目1 and
  // 項目2. A caption already in parentheses gets no corner brackets.
  BoardLayout b = BoardLayout::Default(u"IPAGothic");
  b.frames.resize(5);
  b.frames[0].caption = u"工事名";
  b.frames[1].caption = u"(工事内容)";
  b.frames[2].caption = u"";
  b.frames[3].caption = u"場所";
  b.frames[4].caption = u"";
  const char16_t* expected[] = {u"「工事名」", u"(工事内容)", u"「項目1」", u"「場所」", u"「項目2」"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(BoardRowCaption(b, i), expected[i]) << i;
}

TEST(BoardPrintImageScroll, StepsStopAtTheEnds) {
  struct Case {
    // maximum is itself a valid position, and thumb matters only for the two thumb codes.
    int code, position, maximum, thumb, to;
  };
  // At a maximum of 1000 a line moves 20 and a page 100, so a page right from 950 would reach 1050
  // and stops at 1000. At a maximum of 3 a line still moves 1. A thumb of 1400 is cut to 1000, and
  // the end of scrolling changes nothing.
  const Case cases[] = {
      {plat::SB_LINELEFT, 0, 1000, 0, 0},      {plat::SB_LINERIGHT, 0, 1000, 0, 20},
      {plat::SB_PAGERIGHT, 950, 1000, 0, 1000}, {plat::SB_PAGELEFT, 950, 1000, 0, 850},
      {plat::SB_THUMBTRACK, 0, 1000, 400, 400}, {plat::SB_THUMBPOSITION, 0, 1000, 1400, 1000},
      {plat::SB_LEFT, 500, 1000, 0, 0},        {plat::SB_RIGHT, 500, 1000, 0, 1000},
      {plat::SB_ENDSCROLL, 500, 1000, 0, 500}, {plat::SB_LINERIGHT, 0, 3, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollPrintImage(c.code, c.position, c.maximum, c.thumb), c.to) << c.code << " from " << c.position;
}

}  // namespace
