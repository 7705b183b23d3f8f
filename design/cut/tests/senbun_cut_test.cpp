// The line segment cut and the frame cut: records against fixtures written by an independent
// script, drawing for cut-only labels on every model, the frame's quarter turns and handles.

#include <gtest/gtest.h>

#include "design/cut/senbun_cut.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/draw_record.h"
#include "design/document/tests/object_record_io.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class LineAndFrameCuts : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("line_frame_cut_");
    RegisterLineAndFrameCutTraits();
    g_nPrintKind = 0;
    g_nCutPenWidth = 0;
  }
  static std::vector<plat::DisplayItem> Drawn(CFrame& obj, bool printing) {
    return draw_record::Drawn(obj, printing, 800);
  }
};

TEST_F(LineAndFrameCuts, RecordsReadWholeAndStoreByteForByte) {
  for (int code : {6, 2300}) {
    SCOPED_TRACE(code);
    const auto bytes = ReadData("senbun_cut_" + std::to_string(code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CSenbunCut line;
    EXPECT_EQ(Read(line, bytes, code), bytes.size());
    EXPECT_EQ(line.m_bMirror, 1);
    EXPECT_EQ(line.m_ptLineStart, (Point{250, 90}));
    EXPECT_EQ(line.m_nLineDirection, 3);
    if (code == 2300) {
      EXPECT_EQ(Write(line), bytes);
    }
  }
  const auto frame = ReadData("waku_cut_2300.bin");
  CDrawWakuCut waku;
  EXPECT_EQ(Read(waku, frame, 2300), frame.size());
  EXPECT_EQ(waku.m_nQuarterTurns, 3);
  EXPECT_EQ(waku.m_nFixPosition, 1);
  EXPECT_EQ(Write(waku), frame);
  // Before version 1000 the two fields are not in the file.
  const auto old = ReadData("waku_cut_999.bin");
  CDrawWakuCut before;
  EXPECT_EQ(Read(before, old, 999), old.size());
  EXPECT_EQ(before.m_nQuarterTurns, 0);
}

// Both draw only for cut-only labels: the line black on every model, the frame magenta; two
// printer dots wide when printing, 0 wide on screen and in the preview.
TEST_F(LineAndFrameCuts, DrawOnlyForCutOnlyLabels) {
  struct Case {
    int mode;
    bool printing;
    short printKind;
    int width;
  } cases[] = {{1, false, 0, 0}, {4, true, 0, 0}, {2, false, 0, 0}, {2, true, 0, 5}, {2, true, 9, 0}};
  theApp().m_modelFlags = Flag(ModelBit::VN1AJ);  // a model whose cutter follows no free lines
  g_nCutPenWidth = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.printing << "/" << c.printKind);
    g_nPrintKind = c.printKind;
    CSenbunCut line({100, 100, 300, 200});
    line.m_ptLineStart = {100, 100};
    line.m_nOutputMode = c.mode;
    CDrawWakuCut frame({100, 100, 300, 200});
    frame.m_nOutputMode = c.mode;
    const auto lineItems = Drawn(line, c.printing), frameItems = Drawn(frame, c.printing);
    EXPECT_EQ(!lineItems.empty(), c.mode == 2);
    EXPECT_EQ(!frameItems.empty(), c.mode == 2);
    for (const auto& i : lineItems) {
      EXPECT_EQ(i.attrs.pen.color, RGB(0, 0, 0));
      EXPECT_EQ(i.attrs.pen.width, c.width);
    }
    for (const auto& i : frameItems) {
      EXPECT_EQ(i.attrs.pen.color, RGB(255, 0, 255));
      EXPECT_EQ(i.attrs.pen.width, c.width);
    }
  }
}

// The line: drawn down and right it starts at the top-left; up and left at the bottom-right;
// mirroring twice restores its start corner and direction.
TEST_F(LineAndFrameCuts, LineStartFollowsTheDragAndTheMirror) {
  CSenbunCut down({500, 500, 500, 500});
  down.m_ptLineStart = {500, 500};
  down.MoveHandleTo(5, 700, 650, nullptr, 0);
  EXPECT_EQ(down.m_nLineDirection, 1);
  EXPECT_EQ(down.m_rcTrackBase, (Rect{500, 500, 700, 650}));
  CSenbunCut up({500, 500, 500, 500});
  up.m_ptLineStart = {500, 500};
  up.MoveHandleTo(5, 300, 350, nullptr, 0);
  EXPECT_EQ(up.m_rcTrackBase, (Rect{300, 350, 500, 500}));
  up.EndTrack(nullptr, 1);
  std::vector<Point> p(2);
  std::vector<std::uint8_t> t(2);
  up.BuildOutline(p.data(), t.data(), 2, 300, 350, 500, 500, 0, 0, 0, 0);
  EXPECT_EQ(p[0], (Point{500, 500})) << "starts at the bottom-right";
  // Mirrored alone, the line's own box bounds the mirror.
  const Rect bounds = up.m_rcPosition;
  const Point start = up.m_ptLineStart;
  const int direction = up.m_nLineDirection;
  up.Mirror(bounds);
  EXPECT_EQ(up.m_bMirror, 1);
  up.Mirror(bounds);
  EXPECT_EQ(up.m_bMirror, 0);
  EXPECT_EQ(up.m_nLineDirection, direction);
  EXPECT_EQ(up.m_ptLineStart, start);
  EXPECT_EQ(MakePrintShape(&up, 1), nullptr) << "no printable shape";
}

// The frame: quarter turns count up while the angle counts down, and the frame stays an
// axis-aligned rectangle with width and height exchanged; Shift on a corner at the anchor's
// column gives a width of 1 before the proportion.
TEST_F(LineAndFrameCuts, FrameQuarterTurnsAndShift) {
  CDrawWakuCut frame({100, 100, 500, 300});
  const Rect bounds = frame.m_rcPosition;
  const int turns[] = {1, 2, 3, 0};
  const int angles[] = {270, 180, 90, 0};
  for (int i = 0; i < 4; ++i) {
    frame.Rotate90(bounds);
    EXPECT_EQ(frame.m_nQuarterTurns, turns[i]);
    EXPECT_EQ(frame.m_nAngle, angles[i]);
    const Rect p = frame.m_rcPosition.Normalized();
    EXPECT_EQ(p.Width(), i % 2 == 0 ? 200 : 400);
  }
  CDrawWakuCut shifted({0, 0, 200, 100});
  shifted.MoveHandleTo(5, 0, 300, nullptr, 4);
  EXPECT_EQ(shifted.m_rcTrackBase, (Rect{0, 0, 600, 300}));
}

}  // namespace
