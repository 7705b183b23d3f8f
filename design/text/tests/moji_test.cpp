// The character outline: its transforms on hand-made point lists, and outlines recorded from
// real faces against fontTools reading the same font files, and kept recordings against fresh ones.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdio>
#include <memory>
#include <sstream>

#include "design/text/glyph_run.h"
#include "design/text/tests/text_fixture.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"

namespace text_test {
namespace {

using plat::Point;

// A cell of 100 x 200 and a triangle.
CMoji Sample() {
  CMoji m;
  m.m_pPoints = {{0, 0}, {100, 0}, {100, 200}, {0, 200}, {10, 150}, {90, 150}, {50, 20}};
  m.m_pTypes = {6, 2, 2, 3, 6, 2, 3};
  m.m_nCount = 7;
  m.m_ptCell = {Point{0, 180}, Point{100, 180}, Point{100, 201}, Point{0, 201}};
  m.m_ptCorner = m.m_ptCell;
  return m;
}

TEST(Moji, RoundingHalvesUpwardForEverySign) {
  struct Case {
    double v;
    int r;
  } cases[] = {{2.5, 3}, {2.4, 2}, {-2.3, -2}, {-1.6, -2}, {-2.6, -3}, {-2.5, -2}, {0.0, 0}, {1e12, INT32_MAX},
    {-0.5, 0}, {-0.6, -1}, {-3.0, -3}, {-1e12, INT32_MIN}, {-2147483647.7, INT32_MIN}, {2147483646.4, 2147483646},
    {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(CMoji::R(c.v), c.r) << c.v;
}

TEST(Moji, WholeTurnsLeaveEveryPointAndCornerInPlace) {
  for (int angle : {0, 360, -720, 1080}) {
    CMoji m = Sample();
    m.Rotate(37, -12, angle);
    EXPECT_EQ(m.m_pPoints, Sample().m_pPoints) << angle;
    EXPECT_EQ(m.m_ptCorner, Sample().m_ptCorner) << angle;
  }
}

TEST(Moji, TransformsMovePointsAndCornersButNeverTheRecordedBar) {
  struct Case {
    const char* name;
    void (*apply)(CMoji&);
    Point point4, corner1;
  } cases[] = {
      // A positive angle turns counter-clockwise on paper (y grows downward).
      {"rotate 90 about the origin", [](CMoji& m) { m.Rotate(0, 0, 90); }, {150, -10}, {180, -100}},
      {"rotate -90 about (50, 100)", [](CMoji& m) { m.Rotate(50, 100, -90); }, {0, 60}, {-30, 150}},
      {"mirror about x = 60", [](CMoji& m) { m.Mirror(60); }, {110, 150}, {20, 180}},
      {"offset", [](CMoji& m) { m.Offset(-5, 7); }, {5, 157}, {95, 187}},
      {"half turn in the cell", [](CMoji& m) { m.Rotate180(); }, {90, 50}, {0, 20}},
  };
  for (const Case& c : cases) {
    CMoji m = Sample();
    c.apply(m);
    EXPECT_EQ(m.m_pPoints[4], c.point4) << c.name;
    EXPECT_EQ(m.m_ptCorner[1], c.corner1) << c.name;
    EXPECT_EQ(m.m_ptCell, Sample().m_ptCell) << c.name;
  }
}

// Scaling rounds each coordinate as R does, both at once: halves upward on either side of zero,
// and a coordinate past the 32-bit range saturates while its partner still rounds.
TEST(Moji, ScalingRoundsEachCoordinateHalfUp) {
  struct Case {
    Point from;
    double factor;  // height over em, at a width ratio of 100
    Point to;
  } cases[] = {
      {{-3, 5}, 0.5, {-1, 3}},
      {{-1, -7}, 0.5, {0, -3}},
      {{-5, 3}, 0.3, {-1, 1}},
      {{-5, -9}, 0.25, {-1, -2}},  // floors of -0.75 and -1.75: truncation alone would give 0 and -1
      {{1, -1}, 1e9, {1000000000, -1000000000}},
      {{7, -9}, 1e9, {INT32_MAX, INT32_MIN}},
      {{3, 2000000000}, 2, {6, INT32_MAX}},
      {{2147483647, -2147483647 - 1}, 1, {INT32_MAX, INT32_MIN}},
      {{-2147483647, 12}, 1, {-2147483647, 12}},
      {{4, 4}, std::numeric_limits<double>::quiet_NaN(), {0, 0}},
  };
  for (const Case& c : cases) {
    CMoji m;
    m.m_pPoints = {c.from};
    m.Scale(c.factor, 100, 1, false, false);
    EXPECT_EQ(m.m_pPoints[0], c.to) << c.from.x << ", " << c.from.y << " x " << c.factor;
    // The cell's corners go the same way.
    EXPECT_EQ(m.m_ptCorner[0], Point{}) << c.factor;
  }
}

TEST(Moji, FittingScalesToTheTextHeightAndRatio) {
  const double tan15 = std::tan(15.0 * 3.141592653589793 / 180.0);
  struct Case {
    const char* name;
    double h, w;
    bool italic, vertical;
    int advance, extent;
    Point point4;
  } cases[] = {
      // Recorded at em 200: height 100 halves y, ratio 50 quarters x.
      {"horizontal", 100, 50, false, false, 25, 25, {3, 75}},
      // Italic: the shear is zero at the baseline side and R(h tan 15) at the cell top.
      {"horizontal italic", 100, 100, true, false, 50, 50 + CMoji::R(100 * tan15), {5 + CMoji::R(25 * tan15), 75}},
      // Below 1 the height and ratio count as 1.
      {"height below one", 0.2, 0.5, false, false, 0, 0, {0, 1}},
      // Vertical: x = 100h/(w n), y = h/n; then centred across the column by (h - y2)/2.
      {"vertical", 100, 200, false, true, 25, 100, {3, 75}},
  };
  for (const Case& c : cases) {
    CMoji m = Sample();
    m.FitToCell(c.h, c.w, c.italic, c.vertical, 200);
    EXPECT_EQ(m.m_nAdvance, c.advance) << c.name;
    EXPECT_EQ(m.m_nExtent, c.extent) << c.name;
    EXPECT_EQ(m.m_pPoints[4], c.point4) << c.name;
  }
  // Vertical italic leaves room for the shear: y = h (w - 100 tan 15) / (w n).
  CMoji v = Sample();
  v.Scale(100, 200, 200, true, true);
  EXPECT_EQ(v.m_pPoints[2].y, CMoji::R(200 * 100 * (200 - 100 * tan15) / (200.0 * 200)));
  // A path shorter than a cell keeps what it had and measures nothing.
  CMoji shortPath;
  shortPath.m_pPoints = {{0, 0}};
  shortPath.m_pTypes = {6};
  shortPath.m_nCount = 1;
  shortPath.FitToCell(100, 100, false, false, 100);
  EXPECT_EQ(shortPath.m_nAdvance, 0);
}

class RecordedOutline : public TextTest {};

// Glyphs recorded the way the text box records them, at the face's em height: the four cell
// points, the advance, and every on-curve point of the face's own contours (scaled from font
// units to the recording size, y from the cell top) within a unit.
TEST_F(RecordedOutline, AgreesWithFontToolsOnTheSameFontFile) {
  struct Case {
    const char* face;
    std::u16string text;
    const char* utf8;
  } cases[] = {
      {"Liberation Sans", u"Ag%", "Ag%"},
      {"Liberation Serif", u"Wq", "Wq"},
      {"IPAGothic", u"\u65e5\u672cA", "\u65e5\u672cA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const std::string file = FontFile(c.face);
    const std::vector<Oracle> oracle = AskFontTools(file, c.utf8);
    ASSERT_EQ(oracle.size(), c.text.size());
    CDrawText box;
    box.m_strFaceName = std::u16string(c.face, c.face + std::char_traits<char>::length(c.face));
    box.BuildGlyphs(c.text, std::uint16_t(c.text.size()), nullptr);
    ASSERT_EQ(box.m_glyphs.size(), c.text.size());
    const int em = CDrawText::GetEmHeight(box.m_strFaceName);
    EXPECT_EQ(em, oracle[0].upem) << "the em square is the recording height";
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      const CMoji& g = box.m_glyphs[i];
      const Oracle& o = oracle[i];
      // The cell is recorded as tall as the em height was asked for: ascent + descent.
      const double scale = double(em) / (o.ascent + o.descent);
      ASSERT_GE(g.m_nCount, 4);
      EXPECT_EQ(g.m_pPoints[0], (Point{0, 0}));
      EXPECT_NEAR(g.m_pPoints[3].y, em, 1) << "cell bottom";
      EXPECT_NEAR(g.m_pPoints[1].x, o.advance * scale, 1) << "advance of " << i;
      EXPECT_EQ(g.m_pTypes[0], 6);
      for (const auto& contour : o.contours) {
        for (const Point& fp : contour) {
          const double x = fp.x * scale, y = o.ascent * scale - fp.y * scale;
          bool found = false;
          for (int k = 4; k < g.m_nCount && !found; ++k)
            found = std::abs(g.m_pPoints[k].x - x) <= 1.0 && std::abs(g.m_pPoints[k].y - y) <= 1.0;
          EXPECT_TRUE(found) << "char " << i << " point " << fp.x << "," << fp.y;
        }
      }
    }
  }
}

// A run built from the faces recorded so far is the run a fresh recording gives, characters the
// face cannot draw (as spaces), repeats and vertical forms included; a run of cells is its cells.
TEST_F(RecordedOutline, KeptRecordingsGiveTheFreshRun) {
  struct Case {
    const char16_t* face;
    const char16_t* text;
    bool bold, vertical;
  } cases[] = {
      {u"Liberation Sans", u"R12F3 R12F3", false, false},
      {u"Liberation Serif", u"\uE000a\uE001\uE000", true, false},
      {u"MS Gothic", u"\u65E5\u30FCa\uE000\u65E5", false, true},
  };
  const plat::Dc screen = plat::Dc::CreateCompatibleDc(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.text));
    const std::u16string text = c.text;
    for (int round = 0; round < 2; ++round) {  // recorded, then kept
      std::vector<CMoji> kept, fresh, cells;
      const plat::TextMetrics tmKept =
          BuildGlyphRun(kept, text, text.size(), nullptr, c.face, c.bold, c.vertical, c.vertical);
      const plat::TextMetrics tmFresh =
          BuildGlyphRun(fresh, text, text.size(), &screen, c.face, c.bold, c.vertical, c.vertical);
      BuildGlyphRun(cells, text, text.size(), nullptr, c.face, c.bold, c.vertical, c.vertical, GlyphParts::Cell);
      EXPECT_EQ(tmKept, tmFresh);
      ASSERT_EQ(kept.size(), text.size());
      ASSERT_EQ(fresh.size(), text.size());
      ASSERT_EQ(cells.size(), text.size());
      for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(kept[i].m_pPoints, fresh[i].m_pPoints) << i;
        EXPECT_EQ(kept[i].m_pTypes, fresh[i].m_pTypes) << i;
        EXPECT_EQ(kept[i].m_ptCell, fresh[i].m_ptCell) << i;
        const std::size_t n = std::min<std::size_t>(kept[i].m_pPoints.size(), kGlyphCellPoints);
        EXPECT_EQ(cells[i].m_pPoints, std::vector<plat::Point>(kept[i].m_pPoints.begin(), kept[i].m_pPoints.begin() + n));
        EXPECT_EQ(cells[i].m_ptCell, kept[i].m_ptCell);
      }
    }
  }
}

}  // namespace
}  // namespace text_test
