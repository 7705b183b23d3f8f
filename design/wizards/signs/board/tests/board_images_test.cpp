// The wizard's two pictures drawn into bitmaps: the board image in the board's colours with a
// line under every row and the content row taking the rest, and the print image with its pieces
// and the scroll range of a board longer than the view.

#include <gtest/gtest.h>

#include "design/document/tests/app_environment.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/board/board_images.h"
#include "platform/gdi/bitmap.h"

namespace {

using plat::Rect;

class BoardImages : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("board_images_");
    // The screen's colours with a white sheet, as a program start sets them.
    theApp().FillColorTable(0xFFFFFF, {}, {});
  }
  static constexpr plat::ColorRef kView = 0x808080;
};

TEST_F(BoardImages, BoardImageShowsTheRowsInTheBoardsColours) {
  // 450 x 300 mm on a 470 x 330 control: margins of 23 and 16, the board 424 wide.
  const BoardLayout board = BoardLayout::Default(u"IPAゴシック");
  plat::Bitmap bitmap = plat::Bitmap::Create(470, 330, 32);
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(bitmap);
  DrawBoardImage(dc, Rect{0, 0, 470, 330}, kView, board, board);
  const plat::ColorRef green = theApp().GetColorRgb(6), ink = theApp().GetColorRgb(0);
  ASSERT_NE(green, ink);
  EXPECT_EQ(bitmap.GetPixel(2, 2), kView) << "the margin shows the view";
  // Scale: 4500 units over 424 pixels. Row lines at 410, 810 and below the content row.
  const auto x = [](int u) { return 23 + u * 424 / 4500; };
  const auto y = [](int u) { return 16 + u * 424 / 4500; };
  // Inside the caption cell of the first row, away from the text: the board's green.
  EXPECT_EQ(bitmap.GetPixel(x(100), y(60)), green);
  // The line under the first row crosses the board in the text colour.
  int inked = 0;
  for (int dy = -2; dy <= 2; ++dy) inked += bitmap.GetPixel(x(2500), y(410) + dy) == ink;
  EXPECT_GE(inked, 1);
  // The content row (third) is as high as the board leaves: 2990 - 3 x 400 = 1790; its line.
  inked = 0;
  for (int dy = -2; dy <= 2; ++dy) inked += bitmap.GetPixel(x(2500), y(810 + 1790) + dy) == ink;
  EXPECT_GE(inked, 1);
  // The caption cells end at the line left of the text cells (x = 4500 - 3000 - 10).
  inked = 0;
  for (int dx = -2; dx <= 2; ++dx) inked += bitmap.GetPixel(x(1490) + dx, y(200)) == ink;
  EXPECT_GE(inked, 1);
  // No caption line inside the content row.
  EXPECT_EQ(bitmap.GetPixel(x(4500 - 3000 - 10), y(1500)), green);
}

// The board keeps its proportions inside the margins: a wide board fills the width and is as high
// as the width gives, rounded; a tall one fills the height and is as wide as the height gives.
TEST_F(BoardImages, TheBoardImageKeepsTheBoardsProportionsRounded) {
  struct Case {
    int width, height;
    int right, bottom;  // the last columns and rows the board's picture and border reach
  } cases[] = {
      {4500, 3000, 23 + 424, 16 + 283},  // 424 wide, 424 x 3000 / 4500 = 282.7 high
      {3000, 4500, 23 + 199, 16 + 298},  // 298 high, 298 x 3000 / 4500 = 198.7 wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    BoardLayout board = BoardLayout::Default(u"IPAゴシック");
    board.width = c.width;
    board.height = c.height;
    plat::Bitmap bitmap = plat::Bitmap::Create(470, 330, 32);
    plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
    dc.SelectObject(bitmap);
    DrawBoardImage(dc, Rect{0, 0, 470, 330}, kView, board, board);
    int right = -1, bottom = -1;
    const std::uint32_t* pixel = bitmap.Pixels();
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x, ++pixel)
        if (*pixel != plat::ToPixel(kView)) right = std::max(right, x), bottom = std::max(bottom, y);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(bottom, c.bottom);
  }
}

TEST_F(BoardImages, PrintImageDrawsThePiecesAndScrollsALongBoard) {
  BoardLayout board = BoardLayout::Default(u"IPAゴシック");
  for (auto& f : board.frames) f.text = u"駅前再開発工事";
  plat::Bitmap bitmap = plat::Bitmap::Create(600, 120, 32);
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(bitmap);
  const PrintImage image = DrawPrintImage(dc, Rect{0, 0, 600, 120}, kView, board, 240, 0, Flag(ModelBit::QLPK9));
  EXPECT_TRUE(image.printable);
  // Three printable frames of 400 on a 24 mm tape: three columns, far longer than the view.
  EXPECT_TRUE(image.scroll.visible);
  EXPECT_GT(image.scroll.range, 0);
  // The first piece's green background near the tape's start (7 px margin, 30 px down).
  EXPECT_EQ(bitmap.GetPixel(9, 32), theApp().GetColorRgb(6));
  EXPECT_EQ(bitmap.GetPixel(300, 2), kView);

  // A board that fits the view has no scroll bar.
  BoardLayout small = BoardLayout::Default(u"IPAゴシック");
  small.frames.resize(1);
  small.frameCount = 1;
  small.frames[0].width = 300;
  small.frames[0].height = 100;
  const PrintImage fits = DrawPrintImage(dc, Rect{0, 0, 600, 120}, kView, small, 240, 0, Flag(ModelBit::QLPK9));
  EXPECT_FALSE(fits.scroll.visible);
  // No printable frame: nothing to place.
  small.frames[0].noPrint = 1;
  EXPECT_FALSE(DrawPrintImage(dc, Rect{0, 0, 600, 120}, kView, small, 240, 0, Flag(ModelBit::QLPK9)).printable);
}

}  // namespace
