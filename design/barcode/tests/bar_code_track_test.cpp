// Resizing, moving and turning a barcode: the asked rectangle becomes a module step and the
// rectangle of the code made at that step.
#include <gtest/gtest.h>

#include "design/barcode/tests/bar_code_fixture.h"
#include "design/document/document_view.h"

namespace bar_code_test {
namespace {

using plat::Rect;

class BarCodeTrack : public BarCodeTest {};

TEST_F(BarCodeTrack, HandleDragRectangles) {
  CDrawBarCode b(Rect{100, 100, 300, 200});
  b.BarCodeType = kBarCode128;
  struct Case {
    int type, handle, x, y;
    std::uint32_t flags;
    Rect expected;
  } cases[] = {
      {kBarCode128, 5, 400, 260, 0, {100, 100, 400, 260}},
      {kBarCode128, 1, 50, 60, 0, {50, 60, 300, 200}},
      {kBarCode128, 6, 999, 250, 0, {100, 100, 300, 250}},  // an edge keeps the other extent
      {kBarCode128, 4, 350, 999, 0, {100, 100, 350, 200}},
      {kBarCode128, 5, 500, 260, 4, {100, 100, 500, 300}},  // aspect kept: dy / dx below the ratio
      {kBarCode128, 5, 300, 300, 8, {100, 100, 300, 300}},  // never symmetric
      {kBarCode128, 5, 100, 260, 4, {100, 100, 100, 100}},  // no width asked: nothing
      {kBarQr, 6, 999, 300, 0, {100, 100, 999, 549}},       // 2-D: an edge acts as the corner, aspect kept
      {kBarQr, 2, 999, 0, 0, {300, -149, 999, 200}},
  };
  for (const Case& c : cases) {
    b.BarCodeType = c.type;
    EXPECT_EQ(b.CalcHandleDragRect(c.handle, c.x, c.y, c.flags), c.expected) << c.type << " handle " << c.handle;
  }
}

TEST_F(BarCodeTrack, BarHeightRule) {
  CDrawBarCode b(Rect{0, 0, 100, 100});
  struct Case {
    int display, rotation;
    Rect base;
    std::int16_t height;
  } cases[] = {
      {0, 0, {0, 0, 10, 155}, 16},   // 15.5 rounds away from zero
      {1, 0, {0, 0, 10, 150}, 12},   // four fifths of 15 mm
      {2, 0, {0, 0, 10, 150}, 12},   // 15 mm less the 3 mm of text
      {0, 1, {0, 0, 200, 10}, 20},   // turned: the base width is the code height
      {0, 0, {0, 0, 10, 10}, 4},     // at least 4 mm
      {0, 0, {0, 0, 10, 20000}, 1000},
  };
  for (const Case& c : cases) {
    b.DisplayCharacters = c.display;
    b.Rotation = c.rotation;
    EXPECT_EQ(b.BarHeightFor(c.base), c.height) << c.display << " " << c.rotation;
  }
}

// A drag fits the largest bar step whose code is no wider than asked; the release commits it and
// the bar height. A plain move generates nothing and keeps the size.
TEST_F(BarCodeTrack, ResizeMoveAndRelease) {
  auto b = Make(kBarCode128, u"RESIZE");
  b->DisplayCharacters = 0;
  b->ModuleSizeIndex = 0;
  b->SetData(u"RESIZED");
  const Rect small = b->m_rcBase;
  b->MoveHandleTo(5, small.left + 3 * small.Width(), small.top + 300, nullptr, 0);
  EXPECT_GT(b->SavedModuleSizeIndex, 0);
  EXPECT_LE(b->m_rcTrackBase.Width(), 3 * small.Width());
  EXPECT_EQ(b->m_rcTrackBase.Height(), 300);
  b->EndTrack(nullptr, 1);
  EXPECT_EQ(b->ModuleSizeIndex, b->SavedModuleSizeIndex);
  EXPECT_EQ(b->BarHeight, 30);
  EXPECT_EQ(b->m_rcBase, b->m_rcTrackBase);
  // Asked narrower than the smallest step: step 0 is taken anyway.
  b->MoveHandleTo(5, small.left + 10, small.top + 300, nullptr, 0);
  EXPECT_EQ(b->SavedModuleSizeIndex, 0);
  // A plain move keeps the size.
  const Rect base = b->m_rcBase;
  Rect moved = base;
  moved.Offset(70, 30);
  b->TrackRect(moved, nullptr);
  EXPECT_EQ(b->m_rcTrackBase, moved);
}

TEST_F(BarCodeTrack, ScaleAndQuarterTurns) {
  auto qr = Make(kBarQr, u"SCALE ME");
  const Rect before = qr->m_rcBase;
  ASSERT_TRUE(qr->ScaleToRect(nullptr, Rect{0, 0, 2000, 2000}, Rect{0, 0, 1000, 1000}));
  EXPECT_GT(qr->ModuleSizeIndex, 2);
  EXPECT_EQ(qr->m_rcBase.Width(), qr->m_rcBase.Height());
  EXPECT_LE(qr->m_rcBase.Width(), 2 * before.Width());
  EXPECT_FALSE(qr->ScaleToRect(nullptr, Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10}));
  EXPECT_FALSE(qr->ScaleToRect(nullptr, Rect{0, 0, 0, 10}, Rect{0, 0, 10, 10}));

  auto bar = Make(kBarCode39, u"TURN");
  const Rect r = bar->m_rcPosition;
  for (int turn = 1; turn <= 4; ++turn) {
    bar->Rotate90(bar->m_rcPosition);
    EXPECT_EQ(bar->Rotation, turn % 4);
    EXPECT_EQ(bar->m_rcBase.TopLeft(), r.TopLeft());
    EXPECT_EQ(bar->m_rcBase.Width(), turn % 2 ? r.Height() : r.Width());
  }
}

}  // namespace
}  // namespace bar_code_test
