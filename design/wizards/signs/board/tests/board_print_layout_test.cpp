// The board's print layout: pieces of the printable frames only, the overlay width, columns
// across the tape, the peel-off tab, text heights that fit their piece, the measure agreeing with
// the pieces, white boards without background, and the clamped print length.

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/wizards/signs/board/board_print_layout.h"

namespace {

using plat::Rect;

class BoardPrintLayoutTest : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("board_print_layout_"); }

  static BoardLayout Board(std::vector<std::pair<int, std::u16string>> frames) {
    BoardLayout b = BoardLayout::Default(u"IPAゴシック");
    b.frames.clear();
    for (auto& [height, text] : frames) {
      BoardWizardTextItem f;
      f.height = height;
      f.width = 3000;
      f.text = text;
      b.frames.push_back(f);
    }
    b.frameCount = int(b.frames.size());
    b.largestCharacterSize = 100;
    return b;
  }
};

TEST_F(BoardPrintLayoutTest, PiecesOfPrintableFramesStackDownTheTape) {
  BoardLayout b = Board({{200, u"駅前工事"}, {200, u"印刷しない"}, {200, u"市役所"}});
  b.frames[1].noPrint = 1;
  BoardPrintLayout layout(b, 2000);
  const auto pieces = layout.BuildPieces();
  ASSERT_EQ(pieces.size(), 2u);
  // The skipped frame does not move the next piece: it follows the first at 200 + 20.
  EXPECT_EQ(pieces[0].cutFrame->m_rcBase.top, 10);
  EXPECT_EQ(pieces[1].cutFrame->m_rcBase.top, 10 + 220);
  EXPECT_EQ(pieces[1].cutFrame->m_rcBase.left, 10);
  for (const auto& p : pieces) {
    ASSERT_TRUE(p.text);
    // The text sits inside its cut frame, which sits inside the background.
    const Rect t = p.text->m_rcBase, c = p.cutFrame->m_rcBase, g = p.background->m_rcBase;
    EXPECT_GE(t.left, c.left);
    EXPECT_LE(t.right, c.right);
    EXPECT_EQ(g.left, c.left - 10);
    EXPECT_EQ(g.right, c.right + 10);
    EXPECT_EQ(g.bottom - g.top, 200 + 20);
    EXPECT_EQ(p.text->m_nColorIndex, 0);
    EXPECT_EQ(p.background->m_nColorIndex, 6);
    EXPECT_EQ(p.cutFrame->m_nKind, CDrawCutFrame::kRectangle);
  }
  // A short text makes a narrow piece: its cut frame hugs the text plus 20.
  EXPECT_EQ(pieces[1].cutFrame->m_rcBase.right - pieces[1].cutFrame->m_rcBase.left,
            pieces[1].text->m_rcBase.right - pieces[1].text->m_rcBase.left + 20);
}

TEST_F(BoardPrintLayoutTest, OverlayPeelOffAndColumns) {
  BoardLayout b = Board({{200, u"工事名"}, {200, u"場所"}, {200, u"日付"}});
  b.overlay = 1;
  b.frames[2].peelOff = 1;
  // A tape of 300: each piece needs 220, so every frame after the first starts a column.
  BoardPrintLayout layout(b, 300);
  const auto pieces = layout.BuildPieces();
  ASSERT_EQ(pieces.size(), 3u);
  for (const auto& p : pieces) {
    // With overlay a piece is as wide as its frame less 20 whatever its text: 2980 + 40.
    EXPECT_EQ(p.background->m_rcBase.top, 0);
  }
  EXPECT_EQ(pieces[0].background->m_rcBase.right - pieces[0].background->m_rcBase.left, 2980 + 40);
  // The next column starts at the last one's right edge: 10 + 2980 + 40.
  EXPECT_EQ(pieces[1].cutFrame->m_rcBase.left, 10 + 2980 + 40);
  EXPECT_EQ(pieces[2].cutFrame->m_rcBase.left, pieces[1].cutFrame->m_rcBase.left + 3000 + 20);
  // The peel-off tab adds 30 and cuts the tabbed rectangle.
  EXPECT_EQ(pieces[2].cutFrame->m_nKind, CDrawCutFrame::kTabbedRect);
  EXPECT_EQ(pieces[2].cutFrame->m_rcBase.right - pieces[2].cutFrame->m_rcBase.left, 2980 + 20 + 30);
  // The measure is the last piece's right edge, where the pieces end.
  BoardPrintLayout measure(b, 300);
  EXPECT_EQ(measure.MeasureBoard(), pieces[2].background->m_rcBase.right + 10);

  // A first frame higher than the tape still starts at the tape's start: no column comes before
  // the first frame; the next one starts a column after it.
  for (int overlay : {0, 1}) {
    SCOPED_TRACE(overlay);
    BoardLayout tall = Board({{400, u"工事名"}, {200, u"場所"}});
    tall.overlay = overlay;
    const auto first = BoardPrintLayout(tall, 300).BuildPieces();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].cutFrame->m_rcBase.left, 10);
    EXPECT_EQ(first[0].cutFrame->m_rcBase.top, 10);
    EXPECT_EQ(first[1].cutFrame->m_rcBase.left, first[0].background->m_rcBase.right + 10);
    EXPECT_EQ(first[1].cutFrame->m_rcBase.top, 10);
  }
}

TEST_F(BoardPrintLayoutTest, TextHeightFitsThePiece) {
  // Three lines in a 200-high box at a largest size of 100: 200 / 3 = 66, centred.
  BoardLayout b = Board({{220, u"一行目\r\n二行目\r\n三行目"}});
  BoardPrintLayout layout(b, 2000);
  const auto pieces = layout.BuildPieces();
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_TRUE(pieces[0].text);
  EXPECT_EQ(pieces[0].text->m_nCharHeight, 66);
  EXPECT_EQ(pieces[0].text->m_nLineCount, 3);
  EXPECT_EQ(pieces[0].text->m_rcBase.top, 20 + 1);
  EXPECT_EQ(pieces[0].text->m_rcBase.bottom, 20 + 1 + 198);

  // A text far wider than its frame is squeezed into the box.
  BoardLayout wide = Board({{220, std::u16string(60, u'長')}});
  wide.frames[0].width = 800;
  BoardPrintLayout squeeze(wide, 2000);
  const auto squeezed = squeeze.BuildPieces();
  ASSERT_TRUE(squeezed[0].text);
  EXPECT_LE(squeezed[0].text->m_rcBase.right, 10 + 10 + 800 - 20);
  EXPECT_LT(squeezed[0].text->m_nWidthRatio, 100);
}

TEST_F(BoardPrintLayoutTest, PlacingAWhiteBoardLeavesOutTheBackground) {
  for (int colour : {0, 1, 2}) {
    SCOPED_TRACE(colour);
    BoardLayout b = Board({{200, u"工事名"}, {200, u"場所"}});
    b.colour = colour;
    CTavikDoc doc;
    ASSERT_TRUE(PlaceBoardPieces(doc, b, 2000));
    EXPECT_EQ(doc.GetObjects().size(), colour == 1 ? 4u : 6u);
  }
  BoardLayout none = Board({{200, u"x"}});
  none.frames[0].noPrint = 1;
  CTavikDoc doc;
  EXPECT_FALSE(PlaceBoardPieces(doc, none, 2000));
  EXPECT_EQ(BoardColours(1).text, 1);
  EXPECT_EQ(BoardColours(2).background, 1);
  EXPECT_EQ(BoardColours(7).background, 6);
}

TEST_F(BoardPrintLayoutTest, PrintLengthStaysWithinTheModelsPage) {
  const ModelFlags wide = Flag(ModelBit::QLPW1), plain = Flag(ModelBit::QLPK9);
  ASSERT_TRUE(IsWideFormatModel(wide));
  ASSERT_FALSE(IsWideFormatModel(plain));
  EXPECT_EQ(ClampBoardPrintLength(50, plain), 100);
  EXPECT_EQ(ClampBoardPrintLength(50, wide), 300);
  EXPECT_EQ(ClampBoardPrintLength(12345, plain), 12345);
  // At most 2000 mm on the models capped there, 1000 mm on the model of bit 6, else 3000 mm.
  ASSERT_TRUE(IsMaxLength2000Model(plain));
  EXPECT_EQ(ClampBoardPrintLength(99999, plain), 20000);
  EXPECT_EQ(ClampBoardPrintLength(99999, ModelFlags{1} << 6), 10000);
  ASSERT_FALSE(IsMaxLength2000Model(Flag(ModelBit::ZK2A)));
  EXPECT_EQ(ClampBoardPrintLength(99999, Flag(ModelBit::ZK2A)), 30000);
}

}  // namespace
