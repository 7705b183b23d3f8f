// The label body: its record against bytes written by an independent script, the corner and
// perimeter rules, each printed outline against points worked out by hand, and drawing.

#include <gtest/gtest.h>

#include "design/document/document_view.h"
#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/wiremarking/draw_rect_wire_marking.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace {

using plat::Point;
using plat::Rect;
using record_io::Read;
using record_io::ReadData;
using record_io::Write;

class RectWireMarking : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("rect_wire_marking_");
    g_nPrintKind = 0;
    g_nPrintPass = 1;
  }
  struct Outline {
    std::vector<Point> points;
    std::vector<std::uint8_t> codes;
  };
  static Outline Build(const CDrawRectWireMarking& b, const Rect& r) {
    Outline o;
    o.points.assign(std::size_t(b.GetOutlinePointCount()), Point{});
    o.codes.assign(o.points.size(), 0);
    b.BuildOutline(o.points.data(), o.codes.data(), r);
    return o;
  }
};

TEST_F(RectWireMarking, RecordReadsWholeAndStoresByteForByte) {
  const auto bytes = ReadData("rect_wire_marking.bin");
  ASSERT_FALSE(bytes.empty());
  CDrawRectWireMarking b;
  EXPECT_EQ(Read(b, bytes, 2300), bytes.size());
  EXPECT_EQ(b.kind, 3);
  EXPECT_EQ(b.shape, 2);
  EXPECT_EQ(b.diameter, 72.5);
  EXPECT_EQ(b.thickness, 41.25);
  EXPECT_EQ(b.width, 66.0);
  EXPECT_EQ(b.cornerRadius, (plat::Size{7, 7}));
  EXPECT_EQ(b.circumference, 230.0);
  EXPECT_EQ(b.tapeWidth, 180);
  EXPECT_EQ(b.labelCornerRadius, (plat::Size{12, 12}));
  EXPECT_EQ(b.autoLabelCornerRadius, 1);
  EXPECT_EQ(b.overlapLength, 45);
  EXPECT_EQ(b.overlapPercent, 30);
  EXPECT_EQ(b.laminateLength, 55);
  EXPECT_EQ(b.laminatePercent, 125);
  EXPECT_EQ(b.tackLength, 35);
  EXPECT_EQ(b.tackPercent, 10);
  EXPECT_EQ(b.bandWidth, 60);
  EXPECT_EQ(b.distance, 70);
  EXPECT_EQ(b.flagLength, 420);
  EXPECT_EQ(b.jointRadius, (plat::Size{9, 9}));
  EXPECT_EQ(b.autoJointRadius, 1);
  EXPECT_EQ(b.markingLine, 1);
  EXPECT_EQ(b.markingLineColor, 3);
  EXPECT_EQ(b.m_nColorIndex, 5);
  EXPECT_EQ(Write(b), bytes);
  // The body's own part is 109 bytes after the drawing-object record.
  CDrawRectWireMarking fresh;
  EXPECT_EQ(Write(fresh).size() - Write(static_cast<CFrame&>(*std::make_unique<CFrame>())).size(),
            CDrawRectWireMarking::kRecordSize);
}

TEST_F(RectWireMarking, PairCutShortIsTheEndOfTheFile) {
  CDrawRectWireMarking b;
  try {
    Read(b, ReadData("damaged_rect_wire_marking_pair.bin"), 2300);
    FAIL() << "a short pair was read";
  } catch (const plat::ArchiveException& e) {
    EXPECT_EQ(e.cause(), plat::ArchiveCause::endOfFile);
  }
}

TEST_F(RectWireMarking, CornerSizeAndFirstWrap) {
  struct {
    int a, b, size;
  } const corners[] = {{49, 500, 0}, {50, 500, 10}, {99, 100, 10}, {100, 199, 15}, {399, 400, 20}, {400, 400, 30}};
  for (const auto& c : corners) EXPECT_EQ(CDrawRectWireMarking::AutoCornerSize(c.a, c.b), c.size) << c.a;
  struct {
    int shape;
    double diameter, thickness, width;
    int radius;
    double circumference;
    int perimeter;
  } const wraps[] = {{0, 60, 40, 60, 0, 18, 195}, {1, 60, 40, 60, 0, 18, 172}, {2, 60, 40, 60, 10, 18, 190},
                     {3, 60, 40, 60, 0, 180, 187}, {0, 1e300, 40, 60, 0, 18, INT32_MAX}};
  for (const auto& w : wraps) {
    CDrawRectWireMarking b;
    b.shape = w.shape;
    b.diameter = w.diameter;
    b.thickness = w.thickness;
    b.width = w.width;
    b.cornerRadius = {w.radius, w.radius};
    b.circumference = w.circumference;
    EXPECT_EQ(b.GetWrapPerimeter(), w.perimeter) << w.shape;
  }
}

TEST_F(RectWireMarking, PrintedOutlinesOfEachKind) {
  CDrawRectWireMarking b;
  constexpr std::uint8_t M = 6, L = 2, C = 3;
  // A wrap-around strip is its rectangle.
  for (int kind : {0, 1, 5, 6}) {
    b.kind = kind;
    const Outline o = Build(b, {10, 20, 110, 220});
    EXPECT_EQ(o.points, (std::vector<Point>{{10, 20}, {110, 20}, {110, 220}, {10, 220}, {10, 20}})) << kind;
    EXPECT_EQ(o.codes, (std::vector<std::uint8_t>{M, L, L, L, C}));
  }
  // I: the marking line one flag and half a turn in, for the default circle (P = 195).
  b.kind = 2;
  b.flagLength = 500;
  Outline o = Build(b, {0, 0, 1201, 206});
  ASSERT_EQ(o.points.size(), 7u);
  EXPECT_EQ(o.points[5], (Point{600, 0}));
  EXPECT_EQ(o.points[6], (Point{600, 206}));
  EXPECT_EQ(o.codes[5], M);
  EXPECT_EQ(o.codes[6], M);
  // P: the rectangle less its lower left corner.
  b.kind = 3;
  b.tapeWidth = 200;
  b.bandWidth = 50;
  b.distance = 50;
  b.flagLength = 500;
  b.overlapLength = 50;
  b.autoJointRadius = 1;
  o = Build(b, {0, 0, 2000, 1000});
  EXPECT_EQ(o.points, (std::vector<Point>{{0, 0}, {2000, 0}, {2000, 1000}, {332, 1000}, {332, 797}, {0, 797}, {0, 0},
                                          {200, 0}, {200, 797}}));
  EXPECT_EQ(o.codes, (std::vector<std::uint8_t>{M, L, L, L, L, L, C, M, M}));
  // T: the head down to 426, the stem from 215 to 291, the marking line across it at 563.
  b.kind = 4;
  b.tapeWidth = 500;
  b.flagLength = 200;
  o = Build(b, {0, 0, 1000, 2000});
  EXPECT_EQ(o.points, (std::vector<Point>{{0, 0}, {1000, 0}, {1000, 426}, {291, 426}, {291, 2000}, {215, 2000},
                                          {215, 426}, {0, 426}, {0, 0}, {215, 563}, {291, 563}}));
  EXPECT_EQ(o.codes, (std::vector<std::uint8_t>{M, L, L, L, L, L, L, L, C, M, M}));
  // Kinds past the table draw nothing.
  b.kind = 14;
  EXPECT_EQ(b.GetOutlinePointCount(), 0);
}

TEST_F(RectWireMarking, DamagedLengthsSaturateInsteadOfOverflowing) {
  CDrawRectWireMarking b;
  b.kind = 4;
  b.flagLength = INT32_MAX;
  b.distance = INT32_MAX;
  b.tapeWidth = INT32_MIN;
  const Outline o = Build(b, {0, 0, 100, 100});
  EXPECT_EQ(o.points[2].y, INT32_MAX);
  EXPECT_EQ(o.points[9].y, INT32_MAX);
}

std::vector<plat::DisplayItem> Drawn(CFrame& obj) {
  plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000));
  obj.Draw(dc);
  return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
}

TEST_F(RectWireMarking, NoFillColourStillDrawsTheMarkingLine) {
  CDrawRectWireMarking b(Rect{0, 0, 1201, 206});
  b.kind = 2;
  b.flagLength = 500;
  b.markingLine = 1;
  b.m_nOutputMode = 4;
  b.m_nColorIndex = 3;
  const auto filled = Drawn(b);
  b.m_nColorIndex = CDrawRectWireMarking::kNoFill;
  const auto lineOnly = Drawn(b);
  // The body fills its outline; the marking line, three units wide, is stroked as a path.
  using K = plat::DisplayItem::Kind;
  auto kinds = [](const std::vector<plat::DisplayItem>& items) {
    std::vector<K> k;
    for (const auto& i : items) k.push_back(i.kind);
    return k;
  };
  EXPECT_EQ(kinds(filled), (std::vector<K>{K::StrokeAndFillPath, K::StrokePath}));
  EXPECT_EQ(kinds(lineOnly), (std::vector<K>{K::StrokePath}));
  b.markingLine = 0;
  EXPECT_TRUE(Drawn(b).empty());
  // The body never reports a changed colour.
  EXPECT_FALSE(b.SetColorIndex(7));
  EXPECT_EQ(b.m_nColorIndex, 7);
}

// The rubber band of a drag: the rectangle given, normalised, is the body's tracking base, its
// middle the centre; a turned body's tracking position is the box of its turned corners.
TEST_F(RectWireMarking, TrackingTakesTheNormalisedRectangle) {
  struct Case {
    Rect to;
    int angle;
    Rect position;
  };
  for (const Case& c : {Case{{300, 400, 100, 100}, 0, {100, 100, 300, 400}},
                        Case{{100, 100, 300, 400}, 90, {50, 150, 350, 350}}}) {
    CDrawRectWireMarking b(Rect{0, 0, 10, 10});
    b.m_nAngle = c.angle;
    b.TrackRect(c.to, nullptr);
    EXPECT_EQ(b.m_rcTrackBase, (Rect{100, 100, 300, 400})) << c.angle;
    EXPECT_EQ(b.m_ptTrackCenter, (Point{200, 250})) << c.angle;
    EXPECT_EQ(b.m_rcTrackPosition, c.position) << c.angle;
  }
}

}  // namespace
