// The editor's raster operations through the document: which clicks hit a segment, and the
// hidden-line deletion that merges overlapping selected loops (two crossing circles against the
// area of their union worked out by geometry), refuses a ring and loops apart (34203) and drops
// a selected loop that overlaps nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "scan/editor/scan_doc.h"

namespace scan {
namespace {

// A blank symbol of 100 × 100 mm: a picture of 1576 pixels a side at 400 dpi, outline in 0.1 mm.
void StartBlank(CTavikScanDoc& doc) {
  TAG_SymbolData record{};
  for (int offset : {80, 84}) record.header.bytes[offset] = 0xE8, record.header.bytes[offset + 1] = 0x03;  // 1000
  ASSERT_EQ(doc.SetSymbol(record, std::nullopt), 1);
  ASSERT_EQ(doc.GetPictureSize(true, 100), (plat::Size{1576, 1576}));
}

int Loops(const Outline& outline) {
  return int(std::count_if(outline.begin(), outline.end(), [](const TAG_BezierArray& p) { return (p.type & 0xFF) == 6; }));
}

// The area the loops enclose, each Bezier flattened, in square 0.1 mm.
double Area(const Outline& outline) {
  double area = 0;
  std::vector<std::pair<double, double>> ring;
  auto close = [&] {
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) area += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
    if (!ring.empty()) area += ring.back().first * ring.front().second - ring.front().first * ring.back().second;
    ring.clear();
  };
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const std::uint32_t code = outline[i].type & 0xFF;
    if (code == 6) close();
    if ((code & ~1u) == 4 && i + 2 < outline.size() && !ring.empty()) {
      const auto p0 = ring.back();
      for (int k = 1; k <= 32; ++k) {
        const double t = k / 32.0, u = 1 - t;
        ring.emplace_back(u * u * u * p0.first + 3 * u * u * t * outline[i].x + 3 * u * t * t * outline[i + 1].x + t * t * t * outline[i + 2].x,
                          u * u * u * p0.second + 3 * u * u * t * outline[i].y + 3 * u * t * t * outline[i + 1].y + t * t * t * outline[i + 2].y);
      }
      i += 2;
    } else {
      ring.emplace_back(outline[i].x, outline[i].y);
    }
  }
  close();
  return std::fabs(area / 2);
}

TEST(EditBezierRasterTest, AClickAddsAPointOnlyOnASegmentAndNeverOnANode) {
  CTavikScanDoc doc;
  StartBlank(doc);
  // A square from 10 to 60 mm: 157 to 945 pixels.
  const plat::Point square[] = {{100, 100}, {600, 100}, {600, 600}, {100, 600}};
  ASSERT_EQ(doc.AddPolygon(square), 1);
  struct Case {
    const char* what;
    int x, y;
    bool added;
  } cases[] = {
      {"on the top edge", 551, 157, true},
      {"two pixels beside the right edge", 947, 551, true},
      {"on a node", 157, 157, false},
      {"next to a node, the disc reaching it", 160, 158, false},
      {"thirteen pixels inside", 551, 170, false},
      {"far outside", 1200, 1200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = doc.GetOutline().size();
    EXPECT_EQ(doc.AddPoint(c.x, c.y, 6) == 1, c.added);
    EXPECT_EQ(doc.GetOutline().size(), before + (c.added ? 1 : 0));
  }
  // The first split put the midpoint of the top edge into the loop.
  EXPECT_EQ(doc.GetOutline()[1], (TAG_BezierArray{350, 100, 2}));
}

TEST(EditBezierRasterTest, TwoCrossingCirclesMergeIntoTheirUnion) {
  CTavikScanDoc doc;
  StartBlank(doc);
  ASSERT_EQ(doc.AddCircle({100, 100, 500, 500}), 1);  // radius 200 around (300, 300)
  ASSERT_EQ(doc.AddCircle({350, 100, 750, 500}), 1);  // radius 200 around (550, 300)
  doc.Editor().SelectLoopsInRect({0, 0, 1000, 1000});
  ASSERT_EQ(doc.DeleteHiddenLines(), 1);
  EXPECT_EQ(Loops(doc.GetOutline()), 1);
  const double r = 200, d = 250;
  const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
  const double unionArea = 2 * 3.14159265358979 * r * r - lens;
  EXPECT_NEAR(Area(doc.GetOutline()), unionArea, 0.03 * unionArea);
  EXPECT_TRUE(doc.IsOutlineModified());
  doc.Undo();
  EXPECT_EQ(Loops(doc.GetOutline()), 2);
}

TEST(EditBezierRasterTest, ARingAndLoopsApartCannotBeMerged) {
  struct Case {
    const char* what;
    plat::Rect a, b;
  } cases[] = {
      {"a ring: one loop inside the other, touching nowhere", {100, 100, 700, 700}, {300, 300, 500, 500}},
      {"boxes apart", {100, 100, 300, 300}, {500, 500, 700, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTavikScanDoc doc;
    StartBlank(doc);
    ASSERT_EQ(doc.AddCircle(c.a), 1);
    ASSERT_EQ(doc.AddCircle(c.b), 1);
    const Outline before = doc.GetOutline();
    doc.Editor().SelectLoopsInRect({0, 0, 1000, 1000});
    EXPECT_EQ(doc.DeleteHiddenLines(), 0);
    EXPECT_EQ(doc.Editor().m_errorId, 34203);
    EXPECT_EQ(doc.GetOutline(), before);
  }
  CTavikScanDoc one;
  StartBlank(one);
  ASSERT_EQ(one.AddCircle({100, 100, 300, 300}), 1);
  one.Editor().SelectLoopsInRect({0, 0, 1000, 1000});
  EXPECT_EQ(one.DeleteHiddenLines(), 0);
  EXPECT_EQ(one.Editor().m_errorId, 34203);
  // Nothing selected: no step and no message.
  one.Editor().ClearSelection();
  one.Editor().m_errorId = -1;
  EXPECT_EQ(one.DeleteHiddenLines(), 0);
  EXPECT_EQ(one.Editor().m_errorId, -1);
}

TEST(EditBezierRasterTest, ASelectedLoopThatOverlapsNothingIsDeselectedAndTheOthersMerge) {
  CTavikScanDoc doc;
  StartBlank(doc);
  ASSERT_EQ(doc.AddCircle({100, 100, 500, 500}), 1);
  ASSERT_EQ(doc.AddCircle({350, 100, 750, 500}), 1);
  ASSERT_EQ(doc.AddCircle({700, 700, 900, 900}), 1);
  doc.Editor().SelectLoopsInRect({0, 0, 1000, 1000});
  ASSERT_EQ(doc.DeleteHiddenLines(), 1);
  EXPECT_EQ(Loops(doc.GetOutline()), 2);
  // The lone circle stays as it was, first now, unselected.
  EXPECT_EQ(doc.GetOutline()[0], (TAG_BezierArray{800, 700, 6}));
  EXPECT_EQ(doc.Editor().HasSelection(), 0);
}

TEST(EditBezierRasterTest, RasterHelpers) {
  // Bits are white when 1: a pixel black in both is a 0 in both.
  const std::uint8_t a[] = {0xFF, 0xF0, 0x7F}, b[] = {0xFF, 0x0F, 0x7F}, c[] = {0x00, 0xFF, 0xFF};
  EXPECT_EQ(AnyCommonBlack(2, a, b), 0);
  EXPECT_EQ(AnyCommonBlack(3, a, b), 1);
  EXPECT_EQ(AnyCommonBlack(3, a, c), 0);  // black in one or the other only
  EXPECT_EQ(RectsOverlap({0, 0, 10, 10}, {9, 9, 20, 20}), 1);
  EXPECT_EQ(RectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}), 0);
  EXPECT_EQ(RectInsideOther({0, 0, 10, 10}, {1, 1, 9, 9}), 1);
  EXPECT_EQ(RectInsideOther({1, 1, 9, 9}, {0, 0, 10, 10}), 1);
  EXPECT_EQ(RectInsideOther({0, 0, 10, 10}, {0, 1, 9, 9}), 0);
  const auto points = FlattenBezier({0, 0}, {0, 30}, {30, 30}, {30, 0}, 21);
  ASSERT_EQ(points.size(), 22u);
  EXPECT_EQ(points.front(), (plat::Point{30, 0}));
  EXPECT_EQ(points.back(), (plat::Point{0, 0}));
  EXPECT_EQ(FlattenBezier({0, 0}, {0, 30}, {30, 30}, {30, 0}, 2)[1], (plat::Point{15, 23}));
}

}  // namespace
}  // namespace scan
