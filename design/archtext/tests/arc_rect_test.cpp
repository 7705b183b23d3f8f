// The arch shape: its record in every file version against fixtures written by an independent
// script, its outline against the true ellipses (Bézier segments on their ellipse, end caps along
// the inner ellipse's normals, the frame's inside edge a line width in), drawing in each output
// mode, the bordering silhouette, the shapes made from it, and its handles and drags.

#include <cmath>

#include "design/archtext/draw_arc_rect.h"
#include "design/archtext/tests/arc_text_fixture.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/draw_record.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace arc_text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

constexpr double kPi = 3.141592653589793;
constexpr COLORREF kInk = RGB(0, 120, 0);

// The distance of a point from the ellipse (p, q) about (cx, cy), to first order.
double FromEllipse(double x, double y, double p, double q, double cx, double cy) {
  const double u = (x - cx) / p, v = (y - cy) / q, f = std::hypot(u, v);
  const double gx = u / p / f, gy = v / q / f;
  return std::fabs(f - 1) / std::hypot(gx, gy);
}

// Points along a cubic Bézier.
Point Along(const Point* c, double t) {
  const double s = 1 - t;
  auto at = [&](int Point::*m) {
    return s * s * s * (c[0].*m) + 3 * s * s * t * (c[1].*m) + 3 * s * t * t * (c[2].*m) + t * t * t * (c[3].*m);
  };
  return {int(std::lround(at(&Point::x))), int(std::lround(at(&Point::y)))};
}

class ArcRect : public ArcTextTest {
 protected:
  void SetUp() override {
    ArcTextTest::SetUp();
    RegisterArcRectTraits();
    text_test::RegisterTestShapes();
    theApp().m_colorTable[5] = kInk;
    g_nPrintKind = 0;
    g_nPrintPass = 1;
    g_nCutPenWidth = 7;
  }
  void TearDown() override { text_test::UnregisterTestShapes(); }

  static std::unique_ptr<CDrawArcRect> Arch(const Rect& box, int start, int end, int band, int lineWidth) {
    auto a = std::make_unique<CDrawArcRect>(box);
    a->m_nStartAngle = start;
    a->m_nEndAngle = end;
    a->m_nBandWidth = a->m_nTrackBandWidth = band;
    a->m_nLineWidth = std::uint16_t(lineWidth);
    return a;
  }
  static std::vector<DisplayItem> Record(CDrawArcRect& a, bool printing) {
    return draw_record::Drawn(a, printing);
  }
};

TEST_F(ArcRect, EveryFileVersionReadsTheFieldsItHasAndStoresTheNewest) {
  for (const int code : {6, 999, 1000, 2300}) {
    SCOPED_TRACE(code);
    const std::vector<std::uint8_t> bytes = ReadData("arc_rect_" + std::to_string(code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawArcRect a;
    EXPECT_EQ(Read(a, bytes, code), bytes.size());
    EXPECT_EQ(a.m_nStartAngle, 27000);
    EXPECT_EQ(a.m_nEndAngle, 4500);
    EXPECT_EQ(a.m_nBandWidth, 180);
    EXPECT_EQ(a.m_nTrackBandWidth, 170);
    EXPECT_EQ(a.m_bInnerContour, 0);
    EXPECT_EQ(a.m_bMirror, 1);
    EXPECT_EQ(a.m_bCircle, 1);
    EXPECT_EQ(a.m_bCmykPrint, code >= 1000 ? 1 : 0);
  }
  for (const char* name : {"arc_rect_2300.bin", "arc_rect_odd.bin"}) {
    const std::vector<std::uint8_t> bytes = ReadData(name);
    CDrawArcRect a;
    Read(a, bytes, 2300);
    EXPECT_EQ(Write(a), bytes) << name;
  }
  CDrawArcRect damaged;
  EXPECT_THROW(Read(damaged, ReadData("damaged_arc_rect.bin"), 2300), plat::ArchiveException);
  // Defaults, and copies that carry everything but the cached outline.
  CDrawArcRect fresh(Rect{0, 0, 600, 400});
  EXPECT_EQ(fresh.m_nStartAngle, 16500);
  EXPECT_EQ(fresh.m_nEndAngle, 1500);
  EXPECT_EQ(fresh.m_nBandWidth, 150);
  EXPECT_EQ(fresh.m_nLineWidth, 20);
  EXPECT_EQ(fresh.m_bInnerContour, 1);
  EXPECT_EQ(CDrawArcRect(Rect{0, 0, 9, 9}, 0, 10, 15, 1, 1.0).m_bCmykPrint, 1) << "made in a process colour";
  CDrawArcRect source;
  Read(source, ReadData("arc_rect_2300.bin"), 2300);
  EXPECT_EQ(Write(*source.CloneForUndo()), Write(source));
  source.Mirror(source.m_rcPosition);
  source.Mirror(source.m_rcPosition);
  EXPECT_EQ(source.m_bMirror, 1) << "mirrored twice";
}

// Every Bézier segment of both contours keeps to its ellipse within a unit and a half, the end
// caps run along the inner ellipse's normals, and the frame's inside edge runs a line width inside
// the band's outer edge.
TEST_F(ArcRect, TheOutlineFollowsTheEllipses) {
  struct Case {
    Rect box;
    int start, end, band, lineWidth;
    bool hollow;
  } cases[] = {
      {{0, 0, 1200, 800}, 16500, 1500, 150, 20, true},
      {{100, 100, 1100, 1100}, 4500, 31500, 200, 30, true},
      {{0, 0, 2000, 600}, 20000, 34000, 120, 20, true},
      {{0, 0, 800, 800}, 0, 0, 100, 10, false},         // a ring: its ends meet, no inside edge
      {{0, 0, 800, 600}, 16500, 1500, 400, 20, false},  // the band fills the smaller half side
      {{0, 0, 800, 600}, 16500, 1500, 30, 20, false},   // too narrow for two lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + c.band);
    auto arch = Arch(c.box, c.start, c.end, c.band, c.lineWidth);
    CDrawArcRect::Contour outer, inner;
    arch->AssembleOutline(arch->m_rcBase, arch->m_ptCenter, 0, arch->m_nBandWidth, true, outer, inner);
    EXPECT_EQ(!inner.points.empty(), c.hollow);
    const double a = c.box.Width() / 2, b = c.box.Height() / 2, w = std::min({double(c.band), a, b});
    const double cx = arch->m_ptCenter.x, cy = arch->m_ptCenter.y;
    // Each contour: its outer arc's segments, then the inner arc's (the line between them is a cap).
    auto check = [&](const CDrawArcRect::Contour& k, double inset) {
      std::size_t i = 1;
      bool onOuter = true;
      while (i + 2 < k.points.size()) {
        if (k.types[i] == 2) {
          onOuter = false;
          ++i;
          continue;
        }
        const Point seg[4] = {k.points[i - 1], k.points[i], k.points[i + 1], k.points[i + 2]};
        const double p = onOuter ? a - inset : a - w + inset, q = onOuter ? b - inset : b - w + inset;
        if (p <= 0 || q <= 0) break;  // an inner ellipse squeezed flat: a straight line
        // The ends the outline's caps move onto the exact corners are not on the arc.
        const bool fixedEnd = i == 1 || i + 3 == k.points.size();
        for (double t = fixedEnd ? 0.25 : 0.0; t <= (fixedEnd ? 0.75 : 1.0); t += 0.125) {
          const Point s = Along(seg, t);
          EXPECT_LT(FromEllipse(s.x, s.y, p, q, cx, cy), 1.5) << i << " at " << t;
        }
        i += 3;
      }
    };
    check(outer, 0);
    if (c.hollow) check(inner, c.lineWidth);
    // The start cap: from the inner arc's last point (its start end) to the outer arc's first
    // point, along the inner ellipse's normal there.
    if (a == w || b == w) continue;
    const Point o = outer.points.front(), n = outer.points.back();
    const double nx = (n.x - cx) / ((a - w) * (a - w)), ny = (n.y - cy) / ((b - w) * (b - w));
    const double cap = std::atan2(o.y - n.y, o.x - n.x) * 180 / kPi, normal = std::atan2(ny, nx) * 180 / kPi;
    EXPECT_LT(std::fabs(std::remainder(cap - normal, 360.0)), 2.0);
    if (c.hollow) {
      // The inside edge's start lies a line width from the start cap and from the outer arc.
      const Point s = inner.points.front();
      const double along = std::hypot(o.x - n.x, o.y - n.y);
      const double off = std::fabs((o.x - n.x) * (n.y - s.y) - (n.x - s.x) * (o.y - n.y)) / along;
      // (The inset ellipse runs a little nearer than a line width where the ellipse bends most.)
      EXPECT_NEAR(off, c.lineWidth, 0.15 * c.lineWidth + 1);
      EXPECT_NEAR(FromEllipse(s.x, s.y, a, b, cx, cy), c.lineWidth, 0.15 * c.lineWidth + 1);
    }
  }
}

TEST_F(ArcRect, ARingIsTwoFullEllipsesOfSegments) {
  for (const auto& [angle, points] : {std::pair{0, 25}, std::pair{9000, 25}, std::pair{100, 28}}) {
    EXPECT_EQ(CDrawArcRect::CountArcPoints(angle, angle), points);
    auto ring = Arch({0, 0, 800, 800}, angle, angle, 100, 10);
    ring->m_nLineStyle = 1;  // solid: one contour
    CDrawArcRect::Contour outer, inner;
    ring->AssembleOutline(ring->m_rcBase, ring->m_ptCenter, 0, 100, true, outer, inner);
    EXPECT_EQ(outer.points.size(), std::size_t(2 * points));
    EXPECT_TRUE(inner.points.empty());
  }
  EXPECT_EQ(CDrawArcRect::CountArcPoints(16500, 1500), 6 * 3 + 1) << "165 to 375 degrees: split at 180, 225 ... 360";
}

TEST_F(ArcRect, DrawingFollowsTheOutputMode) {
  struct Case {
    const char* name;
    bool printing;
    int kind, mode;
    bool filled;
    COLORREF pen;
    int penWidth;
  } cases[] = {
      {"screen print", false, 0, 1, true, kInk, 0},
      {"printer print and cut", true, 0, 4, true, kInk, 0},
      {"screen cut", false, 0, 2, false, RGB(0, 0, 0), 0},
      {"printer cut", true, 0, 2, false, RGB(0, 0, 0), 7},
      {"preview cut", true, 9, 2, false, RGB(0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nPrintKind = std::int16_t(c.kind);
    auto arch = Arch({100, 100, 1300, 900}, 16500, 1500, 150, 20);
    arch->m_nOutputMode = c.mode;
    arch->m_nColorIndex = 5;
    const auto items = Record(*arch, c.printing);
    ASSERT_FALSE(items.empty());
    int filled = 0;
    for (const DisplayItem& i : items) {
      EXPECT_EQ(i.attrs.pen.color, c.pen);
      EXPECT_EQ(i.attrs.pen.width, c.penWidth);
      if (i.kind != DisplayItem::Kind::StrokeAndFillPath) continue;
      ++filled;
      EXPECT_EQ(i.attrs.brush.color, kInk);
      EXPECT_EQ(i.attrs.polyFillMode, plat::ALTERNATE) << "the frame stays hollow";
    }
    EXPECT_EQ(filled, c.filled ? 1 : 0);
    EXPECT_EQ(arch->m_bInnerContour, 1);
  }
  // Off the screen's clip box nothing is assembled.
  auto far = Arch({3000, 3000, 3900, 3900}, 16500, 1500, 150, 20);
  plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(1000, 1000));
  dc.IntersectClipRect({0, 0, 1000, 1000});
  far->Draw(dc);
  EXPECT_TRUE(far->m_outer.points.empty());
}

TEST_F(ArcRect, SilhouetteAndShapesHoldTheOutline) {
  for (const auto& [mode, color, white] : {std::tuple{1, 0, true}, std::tuple{4, 5, false}, std::tuple{2, 0, false}}) {
    auto arch = Arch({1100, 1100, 1900, 1700}, 16500, 1500, 150, 20);
    arch->m_nOutputMode = mode;
    arch->m_nColorIndex = color;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000));
    arch->DrawSilhouette(dc, 1000, 1000, 30, 0, 0);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attrs.brush.color, white ? RGB(255, 255, 255) : RGB(0, 0, 0));
    for (const plat::FixPoint& p : items[0].path.points) EXPECT_LT(p.x, 1000 * 16) << "moved by the origin";
  }
  auto arch = Arch({1000, 2000, 2200, 2800}, 16500, 1500, 150, 20);
  arch->m_nAngle = arch->m_nTrackAngle = 30;
  arch->m_bMirror = 1;
  arch->m_rcPosition = arch->m_rcTrackPosition = {900, 1800, 2300, 3000};
  const auto picture = arch->CreatePictObject();
  const auto bordering = arch->CreateBorderingShape();
  const auto cut = arch->CreateCutShape();
  ASSERT_NE(cut, nullptr);
  const OutlineFields* p = GetOutlineFields(picture.get());
  const OutlineFields* k = GetOutlineFields(cut.get());
  EXPECT_EQ(GetOutlineFields(bordering.get())->points, p->points);
  EXPECT_EQ(p->extentWidth, 1400);
  EXPECT_EQ(k->extentWidth, 1200);
  EXPECT_EQ(k->mirror, 1);
  EXPECT_EQ(cut->m_nAngle, 30);
  // The cut line's points, back in place, mirrored and turned, are the picture's.
  ASSERT_EQ(k->points.size(), p->points.size());
  for (std::size_t i = 0; i < k->points.size(); ++i) {
    Point q{2 * 1600 - (k->points[i].x + 1000), k->points[i].y + 2000};
    arch->RotatePoints(&q, 1, arch->m_ptCenter.x, arch->m_ptCenter.y, 30);
    EXPECT_EQ(q, p->points[i]) << i;
  }
}

// Handles 10 and 11 on the inner ellipse at the stored angles, 12 at the band's inner corner; the
// angle a drag point gives, snapped with Shift, reflected when mirrored; the band width kept
// within 10 and the smaller half side; a circle kept square.
TEST_F(ArcRect, HandlesAndWhatTheirDragsGive) {
  auto arch = Arch({0, 0, 1000, 600}, 18000, 0, 100, 20);
  Point h;
  arch->GetHandle(&h, 10, nullptr);
  EXPECT_EQ(h, (Point{100, 300})) << "the inner ellipse's left end";
  arch->GetHandle(&h, 11, nullptr);
  EXPECT_EQ(h, (Point{900, 300}));
  arch->GetHandle(&h, 12, nullptr);
  EXPECT_EQ(h, (Point{100, 100}));
  struct Case {
    Point at;
    std::uint32_t flags;
    int mirror, expected;
  } cases[] = {
      {{50, 300}, 0, 0, 18000},  {{50, 300}, 0, 1, 0},      {{500, 20}, 0, 0, 9000},
      {{500, 20}, 0, 1, 9000},   {{500, 590}, 0, 0, 27000}, {{920, 280}, 0, 0, 544},
      {{920, 280}, 4, 0, 0},     {{900, 170}, 4, 0, 3000},
  };
  for (const Case& c : cases) {
    arch->m_bMirror = c.mirror;
    int start = arch->m_nStartAngle, end = arch->m_nEndAngle;
    arch->AngleFromPoint(11, c.at.x, c.at.y, c.flags, start, end);
    EXPECT_EQ(end, c.expected) << c.at.x << "," << c.at.y << " flags " << c.flags << " mirror " << c.mirror;
    EXPECT_EQ(start, 18000);
    if (c.flags & 4) {
      EXPECT_EQ(end % 1500, 0);
    }
  }
  arch->m_bMirror = 0;
  // Dragging an angle handle onto the other angle changes nothing.
  arch->MoveHandleTo(10, 950, 300, nullptr, 0);
  EXPECT_EQ(arch->m_nStartAngle, 18000);
  arch->MoveHandleTo(10, 500, 10, nullptr, 0);
  EXPECT_EQ(arch->m_nStartAngle, 9000);
  // The band width: the distance in from the side, within 10 and the smaller half side.
  EXPECT_EQ(arch->BandWidthFromPoint(120, 300), 120);
  EXPECT_EQ(arch->BandWidthFromPoint(2, 300), 10);
  EXPECT_EQ(arch->BandWidthFromPoint(480, 300), 300);
  arch->MoveHandleTo(12, 250, 300, nullptr, 0);
  EXPECT_EQ(arch->m_nTrackBandWidth, 250);
  EXPECT_EQ(arch->m_nBandWidth, 100) << "until the drag ends";
  arch->EndTrack(nullptr, 0);
  EXPECT_EQ(arch->m_nBandWidth, 250);
  // Resizing: the opposite corner stays; a circle stays square whichever handle moves.
  EXPECT_EQ(arch->ResizeRectFromHandle(5, 1200, 700, 0), (Rect{0, 0, 1200, 700}));
  EXPECT_EQ(arch->ResizeRectFromHandle(5, 1200, 700, 4), (Rect{0, 0, 1200, 720})) << "Shift keeps the aspect";
  arch->m_bCircle = 1;
  EXPECT_EQ(arch->ResizeRectFromHandle(4, 1200, 300, 0).Width(), arch->ResizeRectFromHandle(4, 1200, 300, 0).Height());
  EXPECT_EQ(arch->ResizeRectFromHandle(6, 400, 900, 0), (Rect{0, 0, 900, 900}));
  // Rotation in 15-degree steps with Shift; a drag outside the coordinate range does nothing.
  arch->MoveHandleTo(9, 500 + 1000, 300 - 160, nullptr, 4);
  EXPECT_EQ(arch->m_nTrackAngle, 15);
  arch->MoveHandleTo(5, 40000, 40000, nullptr, 0);
  EXPECT_EQ(arch->m_rcTrackBase, arch->m_rcBase);
  EXPECT_EQ(arch->GetHandleCursor(10), kCursorCross);
  EXPECT_EQ(arch->GetHandleCursor(9), kCursorRotation);
}

}  // namespace
}  // namespace arc_text_test
