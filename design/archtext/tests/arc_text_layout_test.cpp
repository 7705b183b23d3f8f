// Arch text layout, drawing and shapes: the points along the arc and every glyph's place and turn
// against an arc the test measures itself, the routes and pens of drawing, the turned outlines,
// the bordering silhouette, and the shapes made from the outlines.

#include <cmath>
#include <numeric>

#include "design/archtext/tests/arc_text_fixture.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/draw_record.h"
#include "design/text/text_options.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace arc_text_test {
namespace {

using plat::DisplayItem;
using plat::Point;
using plat::Rect;

constexpr double kPi = 3.141592653589793;
constexpr COLORREF kInk = RGB(200, 0, 0);

// The arc measured apart from the code: the ellipse (rx, ry) about (cx, cy) from the screen angle
// of the stored start angle clockwise to that of the end angle, in a hundred thousand straight
// steps; the point at any length along it.
class Ellipse {
 public:
  Ellipse(double rx, double ry, double cx, double cy, int start, int end) : rx_(rx), ry_(ry), cx_(cx), cy_(cy) {
    const double from = (360.0 - start) * kPi / 180;
    double sweep = double(start - end);
    if (end > start) sweep += 360;
    const int steps = 100000;
    for (int k = 0; k <= steps; ++k) {
      const double t = from + sweep * kPi / 180 * k / steps;
      params_.push_back(t);
      lengths_.push_back(k == 0 ? 0.0 : lengths_.back() + std::hypot(X(t) - X(params_[k - 1]), Y(t) - Y(params_[k - 1])));
    }
  }
  double Length() const { return lengths_.back(); }
  // The parameter at a length along the arc.
  double ParamAt(double s) const {
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), s);
    return params_[std::size_t(std::min<std::ptrdiff_t>(it - lengths_.begin(), std::ptrdiff_t(params_.size()) - 1))];
  }
  double X(double t) const { return cx_ + rx_ * std::cos(t); }
  double Y(double t) const { return cy_ + ry_ * std::sin(t); }
  // The outward normal's direction, counter-clockwise on paper, in degrees.
  double NormalDegrees(double t) const { return std::atan2(-std::sin(t) / ry_, std::cos(t) / rx_) * 180 / kPi; }

 private:
  double rx_, ry_, cx_, cy_;
  std::vector<double> params_, lengths_;
};

// Degrees apart, the shorter way round.
double AngleApart(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

class ArcTextLayout : public ArcTextTest {
 protected:
  void SetUp() override {
    ArcTextTest::SetUp();
    text_test::RegisterTestShapes();
    theApp().m_colorTable[3] = kInk;
    text_test::UseDrawingSettings();
  }
  void TearDown() override { text_test::UnregisterTestShapes(); }

  static std::vector<DisplayItem> Record(CDrawArcText& t, bool printing) {
    return draw_record::Drawn(t, printing);
  }
  static OutlineFields* Fields(const std::unique_ptr<CFrame>& shape) { return GetOutlineFields(shape.get()); }
};

// n points at equal lengths along the arc, the last one its end, each within a unit of the arc
// measured here; the length within a unit too.
TEST_F(ArcTextLayout, ArcPointsLieAtEqualLengthsAlongTheArc) {
  struct Case {
    int rx, ry, start, end;
  } cases[] = {{400, 200, 180, 0}, {300, 300, 90, 270}, {650, 120, 200, 340}, {250, 500, 10, 350}, {500, 80, 359, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start * 1000 + c.end);
    const int n = CDrawArcText::Sweep(c.start, c.end);
    std::vector<Point> points;
    const double length = CDrawArcText::ComputeArcPoints(c.rx, c.ry, 2000, 1500, c.start, c.end, n, points);
    const Ellipse arc(c.rx, c.ry, 2000, 1500, c.start, c.end);
    EXPECT_NEAR(length, arc.Length(), 1.0);
    ASSERT_EQ(points.size(), std::size_t(n));
    for (int j = 0; j < n; ++j) {
      const double t = arc.ParamAt(j + 1 == n ? arc.Length() : arc.Length() * j / n);
      EXPECT_NEAR(points[std::size_t(j)].x, arc.X(t), 1.0) << j;
      EXPECT_NEAR(points[std::size_t(j)].y, arc.Y(t), 1.0) << j;
    }
  }
  std::vector<Point> none;
  EXPECT_EQ(CDrawArcText::ComputeArcPoints(400, 200, 0, 0, 90, 90, 0, none), 0.0);
  EXPECT_TRUE(none.empty());
}

// Every glyph stands centred on its arc point (its cell the offset away from the arc) and turned
// to the ellipse's normal there: texts shorter than the arc spread over it with the slack shared
// over the gaps, longer ones packed edge to edge with their centres spread over the sweep.
TEST_F(ArcTextLayout, GlyphsStandOnTheArcTurnedToItsNormal) {
  struct Case {
    const char* name;
    Rect box;
    int start, end, offset;
    bool outward, reverse;
    std::u16string text;
  } cases[] = {
      {"short, over the top", {0, 0, 1000, 600}, 180, 0, 0, false, false, u"ABC"},
      {"long, packed", {0, 0, 1000, 600}, 180, 0, 0, false, false, u"ABCDEFGHIJKLMNOPQRST"},
      {"outward with an offset, top to bottom", {100, 50, 900, 850}, 90, 270, 10, true, false, u"HELLO"},
      {"reversed, across the start", {0, 0, 900, 700}, 200, 340, 0, false, true, u"AB12"},
      {"one character", {0, 0, 1000, 600}, 180, 0, 0, false, false, u"W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Make(c.text, c.box);
    t->startAngle = c.start;
    t->endAngle = c.end;
    t->textOffset = c.offset;
    t->outward = c.outward;
    t->reverseOrder = c.reverse;
    // The cells as fitted, before they are placed.
    ASSERT_TRUE(t->PrepareGlyphs(nullptr));
    std::vector<long long> widths;
    for (const CMoji& g : t->glyphs) widths.push_back(g.m_pPoints[2].x);
    const int h = t->glyphs[0].m_pPoints[2].y - t->glyphs[0].m_pPoints[0].y;
    ASSERT_TRUE(t->PlaceGlyphs(t->m_rcBase, 0, 0, 0, true));
    ASSERT_EQ(t->glyphs.size(), c.text.size());
    const Rect& b = c.box;
    const double rx = (b.right - b.left) / 2 - 100, ry = (b.bottom - b.top) / 2 - 100;
    const Ellipse arc(rx, ry, (b.left + b.right) / 2, (b.top + b.bottom) / 2, c.start, c.end);
    const int n = CDrawArcText::Sweep(c.start, c.end);
    const long long run = std::accumulate(widths.begin(), widths.end(), 0LL) + 2LL * c.offset;
    const long long arcLength = std::llround(arc.Length());
    long long slack = arcLength - run;
    const bool packed = slack < 0;
    // The glyphs' middles along the arc: slack shared over the gaps (remainders to later gaps) or
    // none; one glyph alone in the middle.
    long long pos = widths.size() == 1 && !packed ? c.offset + slack / 2 : c.offset;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      SCOPED_TRACE(i);
      const long long index = (widths[i] / 2 + pos) * n / (packed ? run : arcLength);
      const long long gaps = (long long)(widths.size() - 1 - i);
      const long long gap = packed || gaps == 0 ? 0 : slack / gaps;
      slack -= gap;
      pos += widths[i] + gap;
      const double param = arc.ParamAt(index + 1 == n ? arc.Length() : arc.Length() * double(index) / n);
      const double normal = arc.NormalDegrees(param);
      const double d = c.offset + h / 2.0;
      const double ex = arc.X(param) + d * std::cos(normal * kPi / 180), ey = arc.Y(param) - d * std::sin(normal * kPi / 180);
      const CMoji& g = t->glyphs[i];
      EXPECT_NEAR((g.m_pPoints[0].x + g.m_pPoints[2].x) / 2.0, ex, 1.5);
      EXPECT_NEAR((g.m_pPoints[0].y + g.m_pPoints[2].y) / 2.0, ey, 1.5);
      // The cell's top edge runs at right angles to the normal; upside down when outward.
      const double top = std::atan2(-(g.m_pPoints[1].y - g.m_pPoints[0].y), g.m_pPoints[1].x - g.m_pPoints[0].x) * 180 / kPi;
      EXPECT_LT(AngleApart(top, normal - 90 + (c.outward ? 180 : 0)), 2.0);
      EXPECT_LT(AngleApart(t->glyphTurns[i], normal + (c.outward ? 90 : -90)), 1.0);
    }
    // Reverse order lays the last character first.
    t->ClearGlyphs();
  }
}

TEST_F(ArcTextLayout, OrderOfTheCharactersAndWhatCannotBeLaidOut) {
  // "MW" reversed puts the W's outline where the M's stands without reversing.
  auto forward = Make(u"MW", {0, 0, 1000, 600});
  auto reversed = Make(u"MW", {0, 0, 1000, 600});
  reversed->reverseOrder = 1;
  ASSERT_TRUE(forward->PlaceGlyphs(forward->m_rcBase, 0, 0, 0, true));
  ASSERT_TRUE(reversed->PlaceGlyphs(reversed->m_rcBase, 0, 0, 0, true));
  EXPECT_EQ(forward->glyphs[0].m_pPoints[0], reversed->glyphs[0].m_pPoints[0]) << "the same cell";
  EXPECT_NE(forward->glyphs[0].m_pPoints, reversed->glyphs[0].m_pPoints) << "another character in it";
  auto w = Make(u"W", {0, 0, 1000, 600});
  ASSERT_TRUE(w->PlaceGlyphs(w->m_rcBase, 0, 0, 0, true));
  CMoji first = w->glyphs[0];
  EXPECT_EQ(w->glyphTurns[0], 0) << "one character stands upright at the top";

  // No text, a count past the text, equal angles: nothing is read past the text or the arc.
  auto empty = Make(u"", {0, 0, 1000, 600});
  EXPECT_FALSE(empty->PlaceGlyphs(empty->m_rcBase, 0, 0, 0, true));
  auto counted = Make(u"AB", {0, 0, 1000, 600});
  counted->textLength = 9;
  ASSERT_TRUE(counted->PlaceGlyphs(counted->m_rcBase, 0, 0, 0, true));
  EXPECT_EQ(counted->glyphs.size(), 2u);
  auto flat = Make(u"AB", {0, 0, 1000, 600});
  flat->startAngle = flat->endAngle = 90;
  EXPECT_FALSE(flat->PlaceGlyphs(flat->m_rcBase, 0, 0, 0, true));
  EXPECT_TRUE(flat->glyphs.empty());
  // Angles a damaged record holds beyond a turn are read modulo 360.
  auto wide = Make(u"W", {0, 0, 1000, 600});
  wide->startAngle = 180 + 720;
  wide->endAngle = -360;
  ASSERT_TRUE(wide->PlaceGlyphs(wide->m_rcBase, 0, 0, 0, true));
  EXPECT_EQ(wide->glyphs[0].m_pPoints, first.m_pPoints);
}

// Mirroring reflects the laid-out glyphs about the box's middle, and the object's turn turns them
// about the centre, point by point as an independent rotation puts them; the drawn paths are
// those outlines.
TEST_F(ArcTextLayout, MirroredAndTurnedOutlinesAreDrawnAsLaidOut) {
  auto t = Make(u"Turn", {1000, 1000, 2000, 1600});
  t->m_nOutputMode = 1;
  t->m_nColorIndex = 3;
  ASSERT_TRUE(t->PlaceGlyphs(t->m_rcBase, 0, 0, 0, true));
  const std::vector<CMoji> upright = t->glyphs;
  t->mirrored = 1;
  t->m_nAngle = t->m_nTrackAngle = 30;
  t->m_ptCenter = {1500, 1300};
  ASSERT_TRUE(t->PlaceGlyphs(t->m_rcBase, 30, 1500, 1300, true));
  const std::vector<CMoji> turned = t->glyphs;
  t->ClearGlyphs();
  const double a = 30 * kPi / 180;
  for (std::size_t i = 0; i < upright.size(); ++i) {
    for (std::size_t k = 0; k < upright[i].m_pPoints.size(); ++k) {
      const double x = 2 * 1500 - upright[i].m_pPoints[k].x - 1500.0, y = upright[i].m_pPoints[k].y - 1300.0;
      const Point p = turned[i].m_pPoints[k];
      ASSERT_NEAR(p.x, 1500 + x * std::cos(a) + y * std::sin(a), 1.0);
      ASSERT_NEAR(p.y, 1300 - x * std::sin(a) + y * std::cos(a), 1.0);
    }
  }
  // Printed, each glyph is one filled path of its outline points past the cell.
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(4000, 4000);
  caps.technology = plat::DT_RASPRINTER;
  plat::Dc dc = plat::Dc::CreateRecording(caps);
  t->Draw(dc);
  std::vector<DisplayItem> items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
  ASSERT_EQ(items.size(), turned.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].kind, DisplayItem::Kind::StrokeAndFillPath);
    std::vector<plat::FixPoint> expected;
    for (std::size_t k = kGlyphCellPoints; k < turned[i].m_pPoints.size(); ++k)
      expected.push_back(plat::FixPoint::FromPoint(turned[i].m_pPoints[k]));
    // The drawn path holds the outline's points in order, and only those (a closed figure
    // returns to its start).
    const std::vector<plat::FixPoint>& drawn = items[i].path.points;
    std::size_t at = 0;
    for (const plat::FixPoint& p : drawn) {
      EXPECT_NE(std::find(expected.begin(), expected.end(), p), expected.end());
      if (at < expected.size() && p == expected[at]) ++at;
    }
    EXPECT_EQ(at, expected.size());
  }
}

TEST_F(ArcTextLayout, PenAndRouteFollowTheOutputMode) {
  struct Case {
    const char* name;
    bool printing;
    int kind, mode;
    bool textOutput, italic;
    int size;
    int filled, texts;
    COLORREF pen;
    int penWidth;
  } cases[] = {
      {"screen print", false, 0, 1, false, false, 100, 3, 0, kInk, 0},
      {"screen cut", false, 0, 2, false, false, 100, 0, 0, RGB(0, 0, 0), 0},
      {"printer cut", true, 0, 2, false, false, 100, 0, 0, RGB(0, 0, 0), 7},
      {"preview cut", true, 9, 2, false, false, 100, 0, 0, RGB(0, 0, 0), 0},
      {"small text as device text", true, 0, 4, true, false, 70, 0, 3, kInk, 0},
      {"just above the limit", true, 0, 4, true, false, 71, 3, 0, kInk, 0},
      {"italic never as device text", true, 0, 1, true, true, 70, 3, 0, kInk, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nPrintKind = std::int16_t(c.kind);
    g_bTextOutput = c.textOutput;
    auto t = Make(u"Ark", {100, 100, 1300, 900}, c.size);
    t->m_nOutputMode = c.mode;
    t->m_nColorIndex = 3;
    t->italic = c.italic;
    int filled = 0, texts = 0, lines = 0;
    for (const DisplayItem& i : Record(*t, c.printing)) {
      filled += i.kind == DisplayItem::Kind::StrokeAndFillPath;
      texts += i.kind == DisplayItem::Kind::TextOut;
      lines += i.kind == DisplayItem::Kind::LineTo || i.kind == DisplayItem::Kind::StrokePath;
      if (i.kind != DisplayItem::Kind::TextOut) {
        EXPECT_EQ(i.attrs.pen.color, c.pen);
        EXPECT_EQ(i.attrs.pen.width, c.penWidth);
      }
      if (i.kind == DisplayItem::Kind::TextOut) {
        EXPECT_EQ(i.attrs.textColor, kInk);
      }
    }
    EXPECT_EQ(filled, c.filled);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(lines > 0, c.mode == 2) << "cut text is only stroked";
  }
  // Empty text draws nothing.
  auto empty = Make(u"", {100, 100, 1300, 900});
  EXPECT_TRUE(Record(*empty, true).empty());
}

// The bordering raster: white where the text prints in colour 0, else black, moved by the origin.
TEST_F(ArcTextLayout, BorderingSilhouette) {
  for (const auto& [mode, color, white] : {std::tuple{1, 0, true}, std::tuple{4, 3, false}, std::tuple{2, 0, false}}) {
    auto t = Make(u"Ob", {1100, 1100, 1700, 1500});
    t->m_nOutputMode = mode;
    t->m_nColorIndex = color;
    plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(4000, 4000));
    t->DrawSilhouette(dc, 1000, 1000, 30, 0, 0);
    const auto items = static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
    ASSERT_EQ(items.size(), 2u);
    for (const DisplayItem& i : items) {
      EXPECT_EQ(i.attrs.brush.color, white ? RGB(255, 255, 255) : RGB(0, 0, 0));
      for (const plat::FixPoint& p : i.path.points) EXPECT_LT(p.x, 700 * 16) << "moved by the origin";
    }
  }
}

TEST_F(ArcTextLayout, ShapesHoldTheDrawnOutlines) {
  for (int angle : {0, 30}) {
    for (int mirror : {0, 1}) {
      SCOPED_TRACE(angle * 10 + mirror);
      auto t = Make(u"Shape", {1000, 2000, 2200, 2800});
      t->m_nAngle = t->m_nTrackAngle = angle;
      t->mirrored = mirror;
      t->m_rcPosition = t->m_rcTrackPosition = {900, 1800, 2300, 3000};  // as a turned box has
      const auto picture = t->CreatePictObject();
      const auto bordering = t->CreateBorderingShape();
      const auto cut = t->CreateCutShape();
      ASSERT_NE(cut, nullptr);
      EXPECT_TRUE(t->glyphs.empty());
      EXPECT_EQ(Fields(bordering)->points, Fields(picture)->points);
      EXPECT_EQ(Fields(picture)->extentWidth, 1400);
      EXPECT_EQ(Fields(cut)->extentHeight, 800);
      EXPECT_EQ(Fields(cut)->mirror, mirror);
      EXPECT_EQ(cut->m_nAngle, angle);
      EXPECT_EQ(cut->m_rcBase, t->m_rcBase);
      // The cut line's points, back in place, mirrored and turned, are the picture's.
      CMoji back;
      back.m_pPoints = Fields(cut)->points;
      back.Offset(1000, 2000);
      if (mirror) back.Mirror(1600);
      back.Rotate(t->m_ptCenter.x, t->m_ptCenter.y, angle);
      EXPECT_EQ(back.m_pPoints, Fields(picture)->points);
    }
  }
  // Nothing to outline: an empty picture, no cut shapes.
  for (const std::u16string& text : {std::u16string(u""), std::u16string(u"   ")}) {
    auto t = Make(text, {0, 0, 1000, 600});
    const auto picture = t->CreatePictObject();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Fields(picture)->points.empty());
    EXPECT_EQ(t->CreateBorderingShape(), nullptr);
    EXPECT_EQ(t->CreateCutShape(), nullptr);
  }
}

}  // namespace
}  // namespace arc_text_test
