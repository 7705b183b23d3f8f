// Raster backend: known pixels for the primitives, pens, brushes, raster operations, clipping,
// regions, blits and the monochrome bitmaps of the bordering pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/raster_backend.h"
#include "platform/gdi/text_metrics.h"

namespace plat {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = 0;
constexpr ColorRef kGrey = Rgb(128, 128, 128);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

Dc Canvas(int w = 200, int h = 200, ColorRef background = kGrey) {
  Dc dc = Dc::CreateRaster(w, h);
  dc.FillSolidRect({0, 0, w, h}, background);
  return dc;
}

ColorRef Px(const Dc& dc, int x, int y) { return dc.GetCurrentBitmap().GetPixel(x, y); }

// The bounding box of the pixels that differ from the background.
Rect Painted(const Dc& dc, ColorRef background = kGrey) {
  const Bitmap b = dc.GetCurrentBitmap();
  Rect box{b.Width(), b.Height(), -1, -1};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// Lines, styled lines, polygon fills, rectangles, hatches, rectangles under mixing ROP2 codes,
// open paths stroked and filled, and inverted fill rectangles against the pixels the platform's
// own drawing code produced (under wine, see tests/data/make_region_table.sh).
TEST(Raster, MatchesThePlatformsDrawnPixels) {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/drawn_pixels.txt");
  std::string line;
  std::map<std::string, int> counts;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(" :");
    ASSERT_NE(colon, std::string::npos);
    std::istringstream head(line.substr(0, colon));
    std::string kind;
    head >> kind;
    std::set<std::pair<int, int>> wantBlack, wantOther;
    std::istringstream pixels(line.substr(colon + 2));
    std::string token;
    while (pixels >> token) {
      int x = 0, y = 0;
      ASSERT_EQ(std::sscanf(token.c_str(), "%d,%d", &x, &y), 2);
      (token.back() == '*' ? wantOther : wantBlack).insert({x, y});
    }
    Dc dc = Canvas(64, 64, kWhite);
    if (kind == "line") {
      int x0, y0, x1, y1;
      head >> x0 >> y0 >> x1 >> y1;
      dc.MoveTo(x0, y0);
      dc.LineTo(x1, y1);
    } else if (kind == "styled") {
      int style, opaque, x0, y0, x1, y1;
      head >> style >> opaque >> x0 >> y0 >> x1 >> y1;
      dc.SelectObject(Pen::Create(static_cast<std::uint32_t>(style), 0, kBlack));
      dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
      dc.SetBkColor(kRed);
      dc.MoveTo(x0, y0);
      dc.LineTo(x1, y1);
    } else if (kind == "polygon") {
      int mode, n;
      head >> mode >> n;
      std::vector<Point> pts(n);
      for (Point& p : pts) head >> p.x >> p.y;
      dc.SetPolyFillMode(mode);
      dc.SelectStockObject(NULL_PEN);
      dc.SelectStockObject(BLACK_BRUSH);
      dc.Polygon(pts);
    } else if (kind == "rectangle") {
      int pen, l, t, r, b;
      head >> pen >> l >> t >> r >> b;
      dc.SelectStockObject(pen ? BLACK_PEN : NULL_PEN);
      dc.SelectObject(Brush::Solid(kRed));
      dc.Rectangle(l, t, r, b);
    } else if (kind == "hatch") {
      int hatch, opaque, ox, oy;
      Rect r;
      head >> hatch >> opaque >> ox >> oy >> r.left >> r.top >> r.right >> r.bottom;
      dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
      dc.SetBkColor(kRed);
      dc.SetBrushOrg(ox, oy);
      dc.FillRect(r, Brush::Hatched(static_cast<std::uint32_t>(hatch), kBlack));
    } else if (kind == "roprect") {
      int rop, penWhite, brushWhite, l, t, r, b;
      head >> rop >> penWhite >> brushWhite >> l >> t >> r >> b;
      dc.SelectObject(Pen::Create(PS_SOLID, 1, penWhite ? kWhite : kBlack));
      dc.SelectObject(Brush::Solid(brushWhite ? kWhite : kBlack));
      dc.SetROP2(rop);
      dc.Rectangle(l, t, r, b);
    } else if (kind == "openpath") {
      int n;
      head >> n;
      std::vector<Point> pts(n);
      for (Point& p : pts) head >> p.x >> p.y;
      dc.SelectStockObject(BLACK_PEN);
      dc.SelectObject(Brush::Solid(kRed));
      dc.BeginPath();
      dc.MoveTo(pts[0]);
      dc.PolylineTo(std::span(pts).subspan(1));
      dc.EndPath();
      dc.StrokeAndFillPath();
    } else if (kind == "invertedfill") {
      int map, patblt, l, t, r, b;
      head >> map >> patblt >> l >> t >> r >> b;
      if (map != 0) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(64, 64);
        dc.SetViewportExt(map == 2 ? -64 : 64, map == 1 ? -64 : 64);
        dc.SetViewportOrg(map == 2 ? 64 : 0, map == 1 ? 64 : 0);
      }
      if (patblt) {
        dc.SelectStockObject(BLACK_BRUSH);
        dc.PatBlt(l, t, r - l, b - t, PATCOPY);
      } else {
        dc.FillRect(Rect{l, t, r, b}, Brush::Solid(kBlack));
      }
    } else {
      FAIL() << "unknown drawing " << kind;
    }
    ++counts[kind];
    std::set<std::pair<int, int>> gotBlack, gotOther;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const ColorRef c = Px(dc, x, y);
        if (c == kBlack) gotBlack.insert({x, y});
        else if (c != kWhite) gotOther.insert({x, y});
      }
    EXPECT_EQ(gotBlack, wantBlack) << line.substr(0, colon);
    EXPECT_EQ(gotOther, wantOther) << line.substr(0, colon);
  }
  EXPECT_GE(counts["line"], 100);
  EXPECT_GE(counts["styled"], 8);
  EXPECT_GE(counts["polygon"], 30);
  EXPECT_GE(counts["rectangle"], 10);
  EXPECT_GE(counts["hatch"], 12);
  EXPECT_GE(counts["roprect"], 12);
  EXPECT_GE(counts["openpath"], 10);
  EXPECT_GE(counts["invertedfill"], 24);
}

TEST(Raster, RectangleLeavesRightAndBottomEdgesOut) {
  Dc dc = Canvas();
  dc.SelectObject(Brush::Solid(kRed));
  dc.Rectangle(10, 10, 20, 30);
  EXPECT_EQ(Painted(dc), (Rect{10, 10, 20, 30}));
  EXPECT_EQ(Px(dc, 10, 10), kBlack);
  EXPECT_EQ(Px(dc, 19, 29), kBlack);
  EXPECT_EQ(Px(dc, 19, 15), kBlack);
  EXPECT_EQ(Px(dc, 15, 29), kBlack);
  EXPECT_EQ(Px(dc, 11, 11), kRed);
  EXPECT_EQ(Px(dc, 18, 28), kRed);

  // Without a pen the fill is one pixel smaller on the right and at the bottom.
  Dc bare = Canvas();
  bare.SelectStockObject(NULL_PEN);
  bare.SelectObject(Brush::Solid(kRed));
  bare.Rectangle(10, 10, 20, 30);
  EXPECT_EQ(Painted(bare), (Rect{10, 10, 19, 29}));

  // Fill-rect and pattern blits cover the whole rectangle.
  Dc fill = Canvas();
  fill.FillRect({10, 10, 20, 30}, Brush::Solid(kRed));
  EXPECT_EQ(Painted(fill), (Rect{10, 10, 20, 30}));
}

// Boxes on whole pixels are drawn from the box itself (frames and sizing handles by the thousand);
// the same box with one more point on its first side goes the general way. Both must give the
// same pixels: outlines, fills and both, clockwise or not, thin, on the surface's last row and
// column or just past them, across its edges and inside a clip.
TEST(Raster, BoxesOnWholePixelsCoverWhatTheirPathsCover) {
  struct Box { int x0, y0, x1, y1; };
  const Box boxes[] = {{10, 10, 30, 25}, {30, 25, 10, 10}, {10, 25, 30, 10}, {5, 5, 6, 6},   {5, 5, 7, 7},
                       {5, 5, 40, 6},    {5, 5, 6, 40},    {-8, -3, 12, 9}, {50, 40, 75, 70}, {70, 70, 90, 95},
                       {-20, 5, -5, 30}, {3, 3, 3, 20},   {60, 60, 79, 79}, {60, 60, 80, 79}, {60, 60, 79, 80},
                       {0, 0, 1, 1}};
  // Roads: 0 a box path (its own fast road), 1 the same path with a point more (the general
  // road), 2 the box handed over without a path (what rectangles take); `what` 1 fills, 2 strokes.
  auto draw = [](const Box& b, int road, int what, const std::shared_ptr<const Region>& clip) {
    Bitmap surface = Bitmap::Create(80, 80, 32);
    std::fill_n(surface.Pixels(), 80 * 80, 0xFF808080u);
    RasterBackend backend(surface);
    DrawAttributes attrs;
    attrs.pen = (what & 2) ? Pen::Create(PS_SOLID, 0, Rgb(0, 0, 0)) : Pen::Create(PS_NULL, 0, 0);
    attrs.brush = (what & 1) ? Brush::Solid(Rgb(255, 0, 0)) : Brush::Null();
    attrs.clip = clip;
    if (road == 2) {
      const Rect box = Rect{b.x0, b.y0, b.x1, b.y1}.Normalized();
      if (!backend.StrokeAndFillBox(box, attrs)) return std::vector<std::uint32_t>{};
    } else {
      DevicePath path;
      path.MoveTo({b.x0 * 16, b.y0 * 16});
      if (road == 1) path.LineTo({(b.x0 + b.x1) * 8 + 3, b.y0 * 16});
      path.LineTo({b.x1 * 16, b.y0 * 16});
      path.LineTo({b.x1 * 16, b.y1 * 16});
      path.LineTo({b.x0 * 16, b.y1 * 16});
      path.CloseFigure();
      backend.StrokeAndFillPath(path, attrs);
    }
    const Bitmap out = backend.Surface();
    return std::vector<std::uint32_t>(out.Pixels(), out.Pixels() + 80 * 80);
  };
  const auto clip = std::make_shared<const Region>(Region::FromEllipse({8, 8, 70, 60}));
  for (const Box& b : boxes)
    for (int what = 1; what <= 3; ++what)
      for (const auto& c : {std::shared_ptr<const Region>(), clip}) {
        const auto general = draw(b, 1, what, c);
        EXPECT_EQ(draw(b, 0, what, c), general)
            << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << " kind " << what << (c ? " clipped" : "");
        // An empty box is left to the path road.
        const auto handed = draw(b, 2, what, c);
        if (b.x0 != b.x1 && b.y0 != b.y1) EXPECT_EQ(handed, general) << b.x0 << "," << b.y0 << " kind " << what;
        else EXPECT_TRUE(handed.empty());
      }
}

TEST(Raster, EllipseStaysInsideItsBox) {
  for (const Rect box : {Rect{10, 20, 110, 70}, Rect{5, 5, 26, 26}, Rect{50, 50, 53, 90}}) {
    Dc dc = Canvas();
    dc.SelectObject(Brush::Solid(kRed));
    dc.Ellipse(box);
    const Rect painted = Painted(dc);
    EXPECT_EQ(painted, box) << box.left;  // the outline touches every side
    EXPECT_EQ(Px(dc, box.left, box.top), kGrey);
    EXPECT_EQ(Px(dc, box.right - 1, box.bottom - 1), kGrey);
  }
  Dc dc = Canvas();
  dc.SelectObject(Brush::Solid(kRed));
  dc.Ellipse(10, 20, 110, 70);
  EXPECT_EQ(Px(dc, 60, 45), kRed);
}

TEST(Raster, PenWidths) {
  struct Case { Pen pen; int mappedScale; int expectedRows; };
  const Case cases[] = {
      {Pen::Create(PS_SOLID, 0, kBlack), 0, 1},
      {Pen::Create(PS_SOLID, 1, kBlack), 0, 1},
      {Pen::Create(PS_SOLID, 5, kBlack), 0, 5},
      {Pen::Create(PS_SOLID, 8, kBlack), 0, 8},
      {Pen::Create(PS_SOLID, 20, kBlack), 1, 8},  // 20 tenths of a millimetre at 96 dpi: 7.56 -> 8
      {Pen::Create(PS_SOLID, 0, kBlack), 1, 1},   // width 0 stays one pixel whatever the mapping
      {Pen::CreateExtended(PS_GEOMETRIC | PS_ENDCAP_FLAT, 6, kBlack), 0, 6},
  };
  for (const Case& c : cases) {
    Dc dc = Canvas();
    if (c.mappedScale) {
      dc.SetMapMode(MM_ANISOTROPIC);
      dc.SetWindowExt(254, 254);
      dc.SetViewportExt(96, 96);
    }
    dc.SelectObject(c.pen);
    const Point from = dc.DPtoLP(Point{20, 100}), to = dc.DPtoLP(Point{180, 100});
    dc.MoveTo(from);
    dc.LineTo(to);
    int rows = 0;
    for (int y = 0; y < 200; ++y)
      if (Px(dc, 100, y) == kBlack) ++rows;
    EXPECT_EQ(rows, c.expectedRows) << c.pen.width;
  }
  // A one-pixel line leaves its end pixel out.
  Dc dc = Canvas();
  dc.MoveTo(10, 10);
  dc.LineTo(20, 10);
  EXPECT_EQ(Px(dc, 10, 10), kBlack);
  EXPECT_EQ(Px(dc, 19, 10), kBlack);
  EXPECT_EQ(Px(dc, 20, 10), kGrey);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{20, 10}));
}

TEST(Raster, DottedAndDashedCosmeticPens) {
  Dc dc = Canvas();
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(Pen::Create(PS_DOT, 0, kBlack));
  dc.MoveTo(0, 10);
  dc.LineTo(30, 10);
  std::string dots;
  for (int x = 0; x < 12; ++x) dots += Px(dc, x, 10) == kBlack ? '#' : '.';
  EXPECT_EQ(dots, "###...###...");
  // An opaque background fills the gaps with the background colour.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kBlue);
  dc.SelectObject(Pen::Create(PS_DASH, 0, kBlack));
  dc.MoveTo(0, 20);
  dc.LineTo(30, 20);
  EXPECT_EQ(Px(dc, 17, 20), kBlack);
  EXPECT_EQ(Px(dc, 18, 20), kBlue);
  EXPECT_EQ(Px(dc, 24, 20), kBlack);
}

TEST(Raster, NotXorTwiceRestoresEveryPixel) {
  Dc dc = Canvas();
  // A busy background so that every bit of the operation shows.
  std::mt19937 rng(7);
  Bitmap surface = dc.GetCurrentBitmap();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) surface.SetPixel(x, y, rng() & 0xFFFFFF);
  const std::vector<std::uint8_t> before = surface.GetBits();
  auto draw = [&dc] {
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectObject(Pen::Create(PS_SOLID, 0, Rgb(180, 180, 180)));
    const Point band[] = {{10, 10}, {150, 10}, {150, 90}, {10, 90}, {10, 10}};
    dc.Polyline(band);
    dc.SelectObject(Pen::Create(PS_DOT, 0, Rgb(180, 180, 180)));
    dc.Rectangle(30, 40, 170, 160);
    dc.MoveTo(0, 199);
    dc.LineTo(199, 0);
    dc.SelectObject(Pen::Create(PS_SOLID, 7, kRed));
    dc.SelectObject(Brush::Hatched(HS_DIAGCROSS, kBlue));
    const Point tri[] = {{100, 20}, {190, 180}, {20, 150}};
    dc.Polygon(tri);
    dc.Ellipse(40, 40, 120, 100);
  };
  draw();
  EXPECT_NE(surface.GetBits(), before);
  draw();
  EXPECT_EQ(surface.GetBits(), before);
}

TEST(Raster, AlternateAndWindingRings) {
  const Point points[] = {{10, 10}, {110, 10}, {110, 110}, {10, 110}, {35, 35}, {85, 35}, {85, 85}, {35, 85}};
  const int counts[] = {4, 4};
  for (int mode : {ALTERNATE, WINDING}) {
    Dc dc = Canvas();
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(Brush::Solid(kRed));
    dc.SetPolyFillMode(mode);
    dc.PolyPolygon(points, counts);
    EXPECT_EQ(Px(dc, 20, 60), kRed);
    EXPECT_EQ(Px(dc, 60, 60), mode == WINDING ? kRed : kGrey);
  }
}

TEST(Raster, BrushesAndColours) {
  Dc dc = Canvas(64, 64, kWhite);
  dc.SetBkMode(TRANSPARENT);
  dc.SetBrushOrg(2, 3);
  dc.FillRect({0, 0, 64, 64}, Brush::Hatched(HS_DIAGCROSS, kBlue));
  // The hatch is aligned to the brush origin: its first row has the outer pixels set.
  EXPECT_EQ(Px(dc, 2, 3), kBlue);
  EXPECT_EQ(Px(dc, 9, 3), kBlue);
  EXPECT_EQ(Px(dc, 3, 3), kWhite);
  EXPECT_EQ(Px(dc, 5, 6), kBlue);   // the two diagonals cross in the middle
  EXPECT_EQ(Px(dc, 10, 11), kBlue);  // and repeat every 8 pixels

  // Palette-relative colours draw as their RGB.
  dc.FillRect({0, 0, 8, 8}, Brush::Solid(PaletteRgb(0, 0, 255)));
  EXPECT_EQ(Px(dc, 4, 4), kBlue);
  dc.SelectObject(Pen::Create(PS_SOLID, 0, 0x02000000u | kRed));
  dc.MoveTo(0, 20);
  dc.LineTo(10, 20);
  EXPECT_EQ(Px(dc, 5, 20), kRed);

  // An opaque hatch paints its gaps with the background colour.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kGrey);
  dc.FillRect({32, 32, 64, 64}, Brush::Hatched(HS_HORIZONTAL, kBlack));
  EXPECT_EQ(Px(dc, 40, 37), kGrey);
  EXPECT_EQ(Px(dc, 40, 38), kBlack);  // the hatch row, counted from the brush origin

  // Stock objects.
  EXPECT_EQ(StockBrush(BLACK_BRUSH).color, kBlack);
  EXPECT_TRUE(StockBrush(NULL_BRUSH).IsNull());
  EXPECT_TRUE(StockPen(NULL_PEN).IsNull());
  EXPECT_EQ(StockPen(WHITE_PEN).color, kWhite);
}

TEST(Raster, PatternBlits) {
  Dc dc = Canvas(40, 40);
  dc.PatBlt(0, 0, 10, 10, BLACKNESS);
  dc.PatBlt(10, 0, 10, 10, WHITENESS);
  dc.SelectObject(Brush::Solid(kRed));
  dc.PatBlt(20, 0, 10, 10, PATCOPY);
  EXPECT_EQ(Px(dc, 9, 9), kBlack);
  EXPECT_EQ(Px(dc, 10, 0), kWhite);
  EXPECT_EQ(Px(dc, 25, 5), kRed);
  EXPECT_EQ(Px(dc, 30, 5), kGrey);
  const std::vector<std::uint8_t> before = dc.GetCurrentBitmap().GetBits();
  dc.PatBlt(5, 5, 30, 30, DSTINVERT);
  EXPECT_EQ(Px(dc, 6, 6), kWhite);
  EXPECT_EQ(Px(dc, 25, 5), Rgb(0, 255, 255));
  Rect r{5, 5, 35, 35};
  dc.InvertRect(r);
  EXPECT_EQ(dc.GetCurrentBitmap().GetBits(), before);
  // A negative extent counts from the other side, the start pixel included (as the platform
  // paints an inverted rectangle: from its right edge + 1 to its left edge + 1).
  dc.PatBlt(39, 39, -4, -4, BLACKNESS);
  EXPECT_EQ(Px(dc, 36, 36), kBlack);
  EXPECT_EQ(Px(dc, 39, 39), kBlack);
  EXPECT_EQ(Px(dc, 35, 35), kGrey);
}

TEST(Raster, FrameRectAndDrawEdge) {
  Dc dc = Canvas(40, 40);
  dc.FrameRect({5, 5, 15, 15}, Brush::Solid(kRed));
  EXPECT_EQ(Px(dc, 5, 5), kRed);
  EXPECT_EQ(Px(dc, 14, 14), kRed);
  EXPECT_EQ(Px(dc, 6, 6), kGrey);
  EXPECT_EQ(Px(dc, 15, 15), kGrey);

  Rect edge{20, 20, 30, 30};
  dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(edge, (Rect{22, 22, 28, 28}));
  EXPECT_EQ(Px(dc, 20, 20), Rgb(160, 160, 160));  // outer shadow on the top left
  EXPECT_EQ(Px(dc, 29, 29), kWhite);              // outer highlight on the bottom right
  EXPECT_EQ(Px(dc, 21, 21), Rgb(105, 105, 105));
  EXPECT_EQ(Px(dc, 25, 25), kGrey);
}

TEST(Raster, ArcsPiesChordsAndRoundRects) {
  Dc dc = Canvas();
  dc.SelectObject(Brush::Solid(kRed));
  // A quarter pie from the right (3 o'clock) counter-clockwise to the top.
  dc.Pie(0, 0, 101, 101, 100, 50, 50, 0);
  EXPECT_EQ(Px(dc, 70, 30), kRed);
  EXPECT_EQ(Px(dc, 30, 30), kGrey);
  EXPECT_EQ(Px(dc, 70, 70), kGrey);
  dc.SetArcDirection(AD_CLOCKWISE);  // the other three quarters
  dc.Pie(100, 0, 201, 101, 200, 50, 150, 0);
  EXPECT_EQ(Px(dc, 170, 30), kGrey);
  EXPECT_EQ(Px(dc, 130, 70), kRed);
  dc.SetArcDirection(AD_COUNTERCLOCKWISE);
  dc.Chord(0, 100, 101, 201, 100, 150, 0, 150);  // the upper half
  EXPECT_EQ(Px(dc, 50, 130), kRed);
  EXPECT_EQ(Px(dc, 50, 170), kGrey);
  dc.Arc(100, 100, 201, 201, 200, 150, 100, 150);
  EXPECT_EQ(Px(dc, 150, 100), kBlack);  // the top of the arc
  EXPECT_EQ(Px(dc, 150, 190), kGrey);

  Dc round = Canvas();
  round.SelectObject(Brush::Solid(kRed));
  round.RoundRect(10, 10, 110, 60, 40, 40);
  EXPECT_EQ(Painted(round), (Rect{10, 10, 110, 60}));
  EXPECT_EQ(Px(round, 11, 11), kGrey);
  EXPECT_EQ(Px(round, 60, 35), kRed);
  EXPECT_EQ(Px(round, 60, 10), kBlack);
}

TEST(Raster, HugeCoordinatesStayQuick) {
  Dc dc = Canvas(50, 50);
  dc.SelectObject(Brush::Solid(kRed));
  dc.SelectStockObject(NULL_PEN);
  const Point huge[] = {{-100000000, -100000000}, {100000000, -100000000}, {0, 100000000}};
  dc.Polygon(huge);
  EXPECT_EQ(Px(dc, 0, 0), kRed);
  EXPECT_EQ(Px(dc, 49, 49), kRed);
  dc.SelectStockObject(BLACK_PEN);
  dc.MoveTo(-1000000000, 20);
  dc.LineTo(1000000000, 20);
  EXPECT_EQ(Px(dc, 25, 20), kBlack);
  EXPECT_EQ(Px(dc, 25, 21), kRed);
  dc.SelectObject(Pen::Create(PS_SOLID, 9, kBlue));
  dc.MoveTo(25, -1000000000);
  dc.LineTo(25, 1000000000);
  EXPECT_EQ(Px(dc, 25, 40), kBlue);
}

TEST(Raster, Clipping) {
  Dc dc = Canvas();
  dc.IntersectClipRect({50, 50, 100, 100});
  dc.FillSolidRect({0, 0, 200, 200}, kRed);
  EXPECT_EQ(Painted(dc), (Rect{50, 50, 100, 100}));
  dc.MoveTo(0, 75);
  dc.LineTo(200, 75);
  EXPECT_EQ(Px(dc, 49, 75), kGrey);
  EXPECT_EQ(Px(dc, 50, 75), kBlack);

  Dc regionClip = Canvas();
  const Region disc = Region::FromEllipse({0, 0, 100, 100});
  regionClip.SelectClipRgn(&disc);
  regionClip.ExcludeClipRect({40, 40, 60, 60});
  regionClip.FillSolidRect({0, 0, 200, 200}, kRed);
  EXPECT_EQ(Px(regionClip, 50, 20), kRed);
  EXPECT_EQ(Px(regionClip, 50, 50), kGrey);
  EXPECT_EQ(Px(regionClip, 2, 2), kGrey);
  regionClip.SelectClipRgn(nullptr);
  regionClip.FillSolidRect({150, 150, 160, 160}, kRed);
  EXPECT_EQ(Px(regionClip, 155, 155), kRed);
}

TEST(Raster, RegionPainting) {
  Dc dc = Canvas();
  const Point tri[] = {{10, 10}, {90, 10}, {10, 90}};
  const Region r = Region::FromPolygon(tri, ALTERNATE);
  dc.FillRgn(r, Brush::Solid(kRed));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Px(dc, x, y) == kRed, r.Contains({x, y})) << x << "," << y;
  dc.InvertRgn(r);
  EXPECT_EQ(Px(dc, 20, 20), Rgb(0, 255, 255));
  dc.FrameRgn(Region::FromRect({120, 120, 150, 150}), Brush::Solid(kBlue), 2, 2);
  EXPECT_EQ(Px(dc, 121, 121), kBlue);
  EXPECT_EQ(Px(dc, 122, 122), kGrey);
}

TEST(Raster, BlitsBetweenDevices) {
  Dc screen = Canvas(100, 100);
  Dc memory = Dc::CreateCompatibleDc(&screen);
  Bitmap picture = screen.CreateCompatibleBitmap(10, 10);
  ASSERT_FALSE(picture.IsMonochrome());
  const Bitmap original = memory.SelectObject(picture);
  ASSERT_TRUE(original.IsMonochrome());
  memory.FillSolidRect({0, 0, 10, 10}, kRed);
  memory.FillSolidRect({0, 0, 5, 5}, kBlue);
  ASSERT_TRUE(screen.BitBlt(20, 20, 10, 10, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(Px(screen, 20, 20), kBlue);
  EXPECT_EQ(Px(screen, 29, 29), kRed);
  EXPECT_EQ(Px(screen, 30, 30), kGrey);

  screen.SetStretchBltMode(COLORONCOLOR);
  ASSERT_TRUE(screen.StretchBlt(40, 40, 20, 20, &memory, 0, 0, 10, 10, SRCCOPY));
  EXPECT_EQ(Px(screen, 49, 49), kBlue);
  EXPECT_EQ(Px(screen, 50, 50), kRed);
  EXPECT_EQ(Px(screen, 59, 59), kRed);
  // Mirrored by a negative width.
  ASSERT_TRUE(screen.StretchBlt(79, 70, -10, 10, &memory, 0, 0, 10, 10, SRCCOPY));
  EXPECT_EQ(Px(screen, 78, 70), kBlue);
  EXPECT_EQ(Px(screen, 70, 70), kRed);
  // Source-and and source-invert.
  Dc target = Canvas(10, 10, kWhite);
  target.BitBlt(0, 0, 10, 10, &memory, 0, 0, SRCAND);
  EXPECT_EQ(Px(target, 7, 7), kRed);
  target.BitBlt(0, 0, 10, 10, &memory, 0, 0, SRCINVERT);
  EXPECT_EQ(Px(target, 7, 7), kBlack);
  memory.SelectObject(original);
}

TEST(Raster, UnstretchedCopiesTakeOnlyTheSourcePixelsThatExistInsideTheClip) {
  // A 10 x 8 source of distinct colours, copied unstretched from places reaching past its edges
  // onto a clipped canvas: a destination pixel changes only when it lies inside the clip and its
  // source pixel inside the source.
  Dc screen = Canvas(30, 30);
  Dc memory = Dc::CreateCompatibleDc(&screen);
  Bitmap picture = screen.CreateCompatibleBitmap(10, 8);
  memory.SelectObject(picture);
  auto colourAt = [](int x, int y) { return Rgb(20 * x + 5, 25 * y + 3, 77); };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) memory.SetPixel(x, y, colourAt(x, y));
  struct Case {
    int srcX, srcY;
  };
  for (const Case c : {Case{0, 0}, Case{-3, -2}, Case{6, 5}, Case{-12, 0}, Case{4, -1}}) {
    screen.SelectClipRgn(nullptr);
    screen.FillSolidRect({0, 0, 30, 30}, kGrey);
    const Rect clip{8, 6, 17, 30};
    screen.IntersectClipRect(clip);
    ASSERT_TRUE(screen.BitBlt(5, 4, 10, 8, &memory, c.srcX, c.srcY, SRCCOPY));
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const int sx = x - 5 + c.srcX, sy = y - 4 + c.srcY;
        const bool drawn = x >= 5 && x < 15 && y >= 4 && y < 12 && clip.Contains({x, y}) && sx >= 0 && sx < 10 &&
                           sy >= 0 && sy < 8;
        ASSERT_EQ(Px(screen, x, y), drawn ? colourAt(sx, sy) : kGrey)
            << "source at " << c.srcX << "," << c.srcY << " pixel " << x << "," << y;
      }
  }
}

// What a stretched copy shows at destination pixel (x, y) by the platform's rule: destination
// pixel i of d (counted after mirroring) covers source pixels i * s / d up to (i + 1) * s / d, at
// least one; pixels outside the picture are left out; the stretch mode takes the first of them
// (COLORONCOLOR), ANDs them (BLACKONWHITE), ORs them (WHITEONBLACK) or averages them (HALFTONE).
// None when the destination pixel lies outside the copy or takes no pixel of the picture.
std::optional<ColorRef> StretchedPixel(const Dib& dib, const BltRect& dest, const BltRect& src, int mode, int x, int y) {
  const int dw = std::abs(dest.width), dh = std::abs(dest.height), sw = std::abs(src.width), sh = std::abs(src.height);
  const int left = std::min(dest.x, dest.x + dest.width), top = std::min(dest.y, dest.y + dest.height);
  if (x < left || x >= left + dw || y < top || y >= top + dh) return std::nullopt;
  int rx = x - left, ry = y - top;
  if ((dest.width < 0) != (src.width < 0)) rx = dw - 1 - rx;
  if ((dest.height < 0) != (src.height < 0)) ry = dh - 1 - ry;
  const int sx = std::min(src.x, src.x + src.width), sy = std::min(src.y, src.y + src.height);
  const int x0 = int(std::int64_t(rx) * sw / dw), x1 = std::max(x0 + 1, int(std::int64_t(rx + 1) * sw / dw));
  const int y0 = int(std::int64_t(ry) * sh / dh), y1 = std::max(y0 + 1, int(std::int64_t(ry + 1) * sh / dh));
  std::vector<ColorRef> taken;
  for (int v = y0; v < (mode == COLORONCOLOR ? y0 + 1 : y1); ++v)
    for (int u = x0; u < (mode == COLORONCOLOR ? x0 + 1 : x1); ++u)
      if (sx + u >= 0 && sx + u < dib.width && sy + v >= 0 && sy + v < dib.AbsHeight())
        taken.push_back(dib.PixelAt(sx + u, sy + v));
  if (taken.empty()) return std::nullopt;
  if (mode == HALFTONE) {
    long r = 0, g = 0, b = 0;
    const long n = long(taken.size());
    for (ColorRef c : taken) r += GetRValue(c), g += GetGValue(c), b += GetBValue(c);
    return Rgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
  }
  ColorRef out = mode == WHITEONBLACK ? 0 : 0x00FFFFFFu;
  for (ColorRef c : taken) out = mode == WHITEONBLACK ? out | c : out & c;
  return mode == COLORONCOLOR ? taken.front() : out;
}

// Pictures of 1, 8, 24 and 32 bits stretched up and down in every stretch mode, mirrored, cut by a
// clip, the canvas or the picture's own edges, copied or combined with the canvas: every pixel of
// the canvas is what the rule gives.
TEST(Raster, StretchedPicturesShowTheirSourceBoxesInEveryMode) {
  struct Case {
    const char* name;
    int pictureWidth, pictureHeight;
    BltRect dest, src;
    int mode;
    Rect clip;  // empty: none
    std::uint32_t rop = SRCCOPY;
  };
  const Case cases[] = {
      {"three times up", 10, 7, {5, 4, 30, 21}, {0, 0, 10, 7}, COLORONCOLOR, {}},
      {"up by odd steps", 7, 5, {3, 2, 23, 17}, {0, 0, 7, 5}, BLACKONWHITE, {}},
      {"down, black on white", 50, 40, {2, 2, 17, 13}, {0, 0, 50, 40}, BLACKONWHITE, {}},
      {"down, white on black", 50, 40, {2, 2, 17, 13}, {0, 0, 50, 40}, WHITEONBLACK, {}},
      {"down, halftone", 50, 40, {2, 2, 17, 13}, {0, 0, 50, 40}, HALFTONE, {}},
      {"down, colour on colour", 50, 40, {2, 2, 17, 13}, {0, 0, 50, 40}, COLORONCOLOR, {}},
      {"down by less than two", 37, 29, {1, 3, 25, 19}, {0, 0, 37, 29}, BLACKONWHITE, {}},
      {"part of the picture", 50, 40, {0, 0, 13, 9}, {5, 3, 31, 22}, HALFTONE, {}},
      {"mirrored across", 20, 15, {40, 2, -23, 19}, {0, 0, 20, 15}, BLACKONWHITE, {}},
      {"mirrored down by the source", 20, 15, {4, 6, 30, 33}, {0, 15, 20, -15}, WHITEONBLACK, {}},
      {"unstretched, mirrored", 12, 9, {22, 10, -12, 9}, {0, 0, 12, 9}, BLACKONWHITE, {}},
      {"clipped", 30, 20, {3, 3, 55, 40}, {0, 0, 30, 20}, HALFTONE, {10, 8, 30, 25}},
      {"reaching past the picture", 12, 10, {6, 5, 40, 30}, {-4, -3, 20, 15}, BLACKONWHITE, {}},
      {"reaching past the canvas", 16, 16, {50, 38, 30, 30}, {0, 0, 16, 16}, COLORONCOLOR, {}},
      {"one row across", 40, 7, {0, 10, 64, 1}, {0, 0, 40, 7}, BLACKONWHITE, {}},
      {"and-ed onto the canvas", 50, 40, {2, 2, 37, 13}, {0, 0, 50, 40}, HALFTONE, {}, SRCAND},
      {"xor-ed onto the canvas", 9, 11, {2, 2, 37, 43}, {0, 0, 9, 11}, COLORONCOLOR, {}, SRCINVERT},
  };
  constexpr int kW = 64, kH = 48;
  std::mt19937 random(17);
  for (const int bits : {1, 8, 24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bits) + " bits");
      Dib dib = Dib::Create(c.pictureWidth, -c.pictureHeight, bits);
      for (RgbQuad& q : dib.colors) q = RgbQuad::FromColor(Rgb(int(random() % 256), int(random() % 256), int(random() % 256)));
      for (int y = 0; y < c.pictureHeight; ++y)
        for (int x = 0; x < c.pictureWidth; ++x)
          dib.SetIndexAt(x, y, bits <= 8 ? std::uint32_t(random() % (1u << bits)) : std::uint32_t(random() & 0xFFFFFF));
      Dc dc = Canvas(kW, kH);
      dc.SetStretchBltMode(c.mode);
      if (!c.clip.IsEmpty()) dc.IntersectClipRect(c.clip);
      dc.StretchDIBits(c.dest.x, c.dest.y, c.dest.width, c.dest.height, c.src.x, c.src.y, c.src.width, c.src.height,
                       dib, c.rop);
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inClip = c.clip.IsEmpty() || c.clip.Contains({x, y});
          const std::optional<ColorRef> drawn = inClip ? StretchedPixel(dib, c.dest, c.src, c.mode, x, y) : std::nullopt;
          ColorRef want = drawn ? *drawn : kGrey;
          if (drawn && c.rop == SRCAND) want &= kGrey;
          if (drawn && c.rop == SRCINVERT) want ^= kGrey;
          if (Px(dc, x, y) != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// A stretch large enough to be split by rows over threads gives every pixel the rule gives, the
// rows where the parts meet included.
TEST(Raster, LargeStretchesSplitOverThreadsShowTheirSourceBoxes) {
  constexpr int kW = 300, kH = 260;
  std::mt19937 random(23);
  Dib dib = Dib::Create(1100, -800, 24);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1100; ++x) dib.SetIndexAt(x, y, std::uint32_t(random() & 0xFFFFFF));
  const BltRect src{0, 0, 1100, 800};
  for (const auto& [mode, dest] : {std::pair{BLACKONWHITE, BltRect{0, 0, kW, kH}},
                                   std::pair{HALFTONE, BltRect{kW - 1, 3, -(kW - 1), kH - 5}}}) {
    SCOPED_TRACE(mode);
    Dc dc = Canvas(kW, kH);
    dc.SetStretchBltMode(mode);
    dc.StretchDIBits(dest.x, dest.y, dest.width, dest.height, src.x, src.y, src.width, src.height, dib, SRCCOPY);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::optional<ColorRef> drawn = StretchedPixel(dib, dest, src, mode, x, y);
        if (Px(dc, x, y) != (drawn ? *drawn : kGrey) && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Raster, MonochromeBitmapsUseTheBorderingLayout) {
  // Rows padded to 16 bits, most significant bit leftmost, 1 white and 0 black.
  EXPECT_EQ(Bitmap::Create(16, 1, 1).WidthBytes(), 2);
  EXPECT_EQ(Bitmap::Create(17, 1, 1).WidthBytes(), 4);
  EXPECT_EQ(Bitmap::Create(32, 1, 1).WidthBytes(), 4);
  EXPECT_EQ(Bitmap::Create(48, 1, 1).WidthBytes(), 6);

  // The bordering pass: a buffer of 0xFF made into the raster, painted white, black shapes drawn.
  const int pw = 48, ph = 6;  // a multiple of 16 wide: stride pw / 8
  std::vector<std::uint8_t> buffer(pw / 8 * ph, 0xFF);
  Bitmap raster = Bitmap::Create(pw, ph, 1, buffer);
  ASSERT_TRUE(raster.IsMonochrome());
  Dc screen = Dc::CreateRaster(10, 10);
  Dc memory = Dc::CreateCompatibleDc(&screen);
  memory.SelectObject(raster);
  memory.PatBlt(0, 0, pw, ph, WHITENESS);
  memory.SelectStockObject(BLACK_PEN);
  memory.SelectStockObject(BLACK_BRUSH);
  memory.Rectangle(0, 0, 8, 2);     // x 0..7, rows 0 and 1
  memory.Rectangle(12, 3, 17, 4);   // x 12..16, row 3
  memory.FillSolidRect({47, 5, 48, 6}, Rgb(20, 20, 20));  // dark colours become black
  const std::vector<std::uint8_t> bits = raster.GetBits();
  ASSERT_EQ(bits.size(), static_cast<std::size_t>(pw / 8 * ph));
  EXPECT_EQ(bits[0], 0x00);
  EXPECT_EQ(bits[1], 0xFF);
  EXPECT_EQ(bits[6], 0x00);
  EXPECT_EQ(bits[3 * 6 + 1], 0xF0);  // pixels 12..15
  EXPECT_EQ(bits[3 * 6 + 2], 0x7F);  // pixel 16
  EXPECT_EQ(bits[5 * 6 + 5], 0xFE);
  EXPECT_EQ(bits[2 * 6], 0xFF);

  // The bits go back in the same layout.
  Bitmap copy = Bitmap::Create(pw, ph, 1, bits);
  EXPECT_EQ(copy.GetBits(), bits);
  EXPECT_EQ(copy.GetPixel(0, 0), kBlack);
  EXPECT_EQ(copy.GetPixel(8, 0), kWhite);

  // A monochrome source on a colour device takes the text and background colours.
  Dc colour = Canvas(48, 6);
  colour.SetTextColor(kRed);
  colour.SetBkColor(kBlue);
  colour.BitBlt(0, 0, pw, ph, &memory, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(colour, 0, 0), kRed);
  EXPECT_EQ(Px(colour, 9, 0), kBlue);
}

// Rectangles filled as one give the pixels each filled in turn gives: under scaled and mirrored
// mappings (edges rounded as for one rectangle), a clip, a hatched brush, and inverted or empty
// rectangles among them.
TEST(Raster, FillRectsMatchesOneFillRectEach) {
  const std::vector<Rect> rects = {{2, 3, 9, 20},   {9, 3, 11, 20}, {30, 5, 12, 1},  {4, 4, 4, 30},
                                   {15, 25, 40, 27}, {20, 0, 26, 40}, {0, 38, 50, 39}, {33, 10, 34, 11}};
  struct Case {
    const char* name;
    int mapMode;
    Size window, viewport;
    bool clip;
    bool hatched;
  } cases[] = {
      {"device units", MM_TEXT, {1, 1}, {1, 1}, false, false},
      {"scaled 7:3", MM_ANISOTROPIC, {3, 3}, {7, 7}, false, false},
      {"scaled 3:7, mirrored", MM_ANISOTROPIC, {7, 7}, {3, -3}, false, false},
      {"clipped", MM_TEXT, {1, 1}, {1, 1}, true, false},
      {"hatched and scaled", MM_ANISOTROPIC, {2, 2}, {3, 3}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&](bool together) {
      Dc dc = Dc::CreateRaster(160, 160);
      dc.FillSolidRect({0, 0, 160, 160}, Rgb(255, 255, 255));
      dc.SetMapMode(c.mapMode);
      if (c.mapMode == MM_ANISOTROPIC) {
        dc.SetWindowExt(c.window.cx, c.window.cy);
        dc.SetViewportExt(c.viewport.cx, c.viewport.cy);
        dc.SetViewportOrg(5, c.viewport.cy < 0 ? 150 : 5);
      }
      if (c.clip) {
        const Region clip = Region::Combine(Region::FromRect({0, 0, 25, 160}), Region::FromRect({30, 8, 160, 22}), RGN_OR);
        dc.SelectClipRgn(&clip);
      }
      const Brush brush = c.hatched ? Brush::Hatched(HS_DIAGCROSS, Rgb(0, 0, 255)) : Brush::Solid(Rgb(0, 0, 0));
      if (together) dc.FillRects(rects, brush);
      else for (const Rect& r : rects) dc.FillRect(r, brush);
      const Bitmap b = dc.GetCurrentBitmap();
      return std::vector<std::uint32_t>(b.Pixels(), b.Pixels() + 160 * 160);
    };
    const auto each = draw(false), together = draw(true);
    EXPECT_GT(std::count(each.begin(), each.end(), 0xFFFFFFFFu), 0);
    EXPECT_LT(std::count(each.begin(), each.end(), 0xFFFFFFFFu), 160 * 160);
    EXPECT_TRUE(each == together);
  }
}

// Solid fills write spans a vector at a time, the last vector ending at the span's end: spans of
// every width from 1 to 40 at every alignment to 8 pixels, side by side and in bands of one and
// several rows, set exactly their own pixels, whatever the raster operation that ignores the page.
TEST(Raster, SolidFillsSetExactlyTheirSpansAtEveryWidthAndAlignment) {
  constexpr int kW = 400, kH = 130;
  std::vector<Rect> rects;
  for (int width = 1; width <= 40; ++width)
    for (int shift = 0; shift < 8; ++shift) {
      const int y = (width - 1) * 3 + (shift % 3), x = shift * 49 + 1;
      rects.push_back({x, y, x + width, y + 1 + (shift & 1)});
      // A neighbour one pixel further on, with a gap of `shift` pixels between them.
      rects.push_back({x + width + shift + 1, y, x + width + shift + 1 + (width % 5) + 1, y + 1 + (shift & 1)});
    }
  for (const ColorRef colour : {kRed, kBlack, kWhite}) {
    SCOPED_TRACE(colour);
    Dc dc = Canvas(kW, kH);
    const Region region = Region::FromRects(rects);
    dc.FillRgn(region, Brush::Solid(colour));
    const Bitmap b = dc.GetCurrentBitmap();
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) wrong += b.GetPixel(x, y) != (region.Contains({x, y}) ? colour : kGrey);
    EXPECT_EQ(wrong, 0);
  }
}

// Drawing calls of every kind on a small surface, with the paths, pictures and fonts they draw.
struct DrawOp {
  std::string name;
  bool byRop2 = false;  // drawn under each binary raster operation
  std::function<void(RasterBackend&, DrawAttributes&)> draw;
};
constexpr int kOpWidth = 61, kOpHeight = 47;
std::vector<DrawOp> DrawOps() {
  const auto font = Font::Create(-13, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_LH_ANGLES,
                                 PROOF_QUALITY, 0, u"Liberation Sans");
  const auto bigFont = Font::Create(-300, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                    CLIP_LH_ANGLES, PROOF_QUALITY, 0, u"Liberation Sans");
  auto fix = [](double x, double y) {
    return FixPoint{static_cast<std::int32_t>(x * 16), static_cast<std::int32_t>(y * 16)};
  };
  DevicePath star;  // fractional corners, crossing itself
  star.MoveTo(fix(30.3, 2.6));
  star.LineTo(fix(41.9, 40.2));
  star.LineTo(fix(8.1, 15.7));
  star.LineTo(fix(55.4, 17.1));
  star.LineTo(fix(17.8, 44.9));
  star.CloseFigure();
  DevicePath ring;
  AppendArc(ring, 33.5, 21.25, 26, 19, 0, 6.283185307179586, ArcStart::Move);
  ring.CloseFigure();
  DevicePath box;  // on whole pixels, partly off the surface
  box.MoveTo(FixPoint::FromPoint({-3, 9}));
  box.LineTo(FixPoint::FromPoint({44, 9}));
  box.LineTo(FixPoint::FromPoint({44, 38}));
  box.LineTo(FixPoint::FromPoint({-3, 38}));
  box.CloseFigure();
  Bitmap picture = Bitmap::Create(9, 7, 32), mask = Bitmap::Create(9, 7, 1);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      picture.SetPixel(x, y, Rgb(x * 28, y * 36, (x * y * 11) & 0xFF));
      mask.SetPixel(x, y, (x + y) % 3 ? kWhite : kBlack);
    }
  return {
      {"text", false, [=](RasterBackend& r, DrawAttributes& a) {
         a.font = font;
         a.textColor = Rgb(20, 140, 230);
         EXPECT_TRUE(r.TextOut({-4, 20}, u"Wagon 17 fjord", {}, a));
         EXPECT_TRUE(r.TextOut({6, 44}, u"AVA", {9, 9, 9}, a));
       }},
      {"text from outlines", false, [=](RasterBackend& r, DrawAttributes& a) {
         a.font = bigFont;
         a.textColor = Rgb(200, 10, 90);
         EXPECT_FALSE(r.TextOut({-40, 200}, u"g", {}, a));
         FillRecordedRun(r, {-40, 200}, u"g", {}, a);
       }},
      {"solid fill", true, [=](RasterBackend& r, DrawAttributes& a) {
         a.brush = Brush::Solid(Rgb(250, 120, 3));
         a.polyFillMode = WINDING;
         r.FillPath(star, a);
         a.polyFillMode = ALTERNATE;
         a.brush = Brush::Solid(Rgb(9, 77, 160));
         r.FillPath(ring, a);
       }},
      {"box fill", true, [=](RasterBackend& r, DrawAttributes& a) {
         a.brush = Brush::Solid(Rgb(60, 200, 100));
         r.FillPath(box, a);
       }},
      {"hatched fill", true, [=](RasterBackend& r, DrawAttributes& a) {
         a.brush = Brush::Hatched(HS_DIAGCROSS, Rgb(0, 0, 128));
         a.brushOrigin = {3, 1};
         a.bkColor = Rgb(255, 255, 200);
         r.FillPath(star, a);
         a.bkMode = TRANSPARENT;
         a.brush = Brush::Hatched(HS_HORIZONTAL, Rgb(128, 0, 0));
         r.FillPath(ring, a);
       }},
      {"cosmetic outlines", true, [=](RasterBackend& r, DrawAttributes& a) {
         a.pen = Pen::Create(PS_SOLID, 0, Rgb(255, 0, 255));
         r.StrokePath(star, a);
         r.StrokePath(box, a);
         a.pen = Pen::Create(PS_DASHDOT, 0, Rgb(0, 90, 0));
         a.bkColor = Rgb(1, 2, 3);
         r.StrokePath(ring, a);
       }},
      {"wide outlines", true, [=](RasterBackend& r, DrawAttributes& a) {
         a.pen = Pen::CreateExtended(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, Rgb(33, 66, 99));
         a.penWidth = 5;
         a.cosmeticPen = false;
         r.StrokePath(star, a);
       }},
      {"lines", true, [=](RasterBackend& r, DrawAttributes& a) {
         a.pen = Pen::Create(PS_SOLID, 0, Rgb(240, 240, 0));
         r.LineTo({-5, 3}, {70, 40}, 0, a);
         a.pen = Pen::Create(PS_DOT, 0, Rgb(0, 240, 240));
         r.LineTo({60, 0}, {2, 46}, 0, a);
       }},
      {"framed boxes", false, [=](RasterBackend& r, DrawAttributes& a) {
         a.pen = Pen::Create(PS_SOLID, 0, Rgb(10, 10, 10));
         a.brush = Brush::Solid(Rgb(170, 180, 190));
         EXPECT_TRUE(r.StrokeAndFillBox({4, 4, 27, 33}, a));
         EXPECT_TRUE(r.StrokeAndFillBox({40, 30, 70, 52}, a));
       }},
      {"pattern blits and regions", false, [=](RasterBackend& r, DrawAttributes& a) {
         const Brush solid = Brush::Solid(Rgb(90, 45, 180)), hatch = Brush::Hatched(HS_BDIAGONAL, Rgb(255, 64, 0));
         const std::uint32_t rops[] = {PATCOPY, BLACKNESS, WHITENESS, DSTINVERT, PATINVERT, 0x00A000C9, 0x005F0000};
         int k = 0;
         for (std::uint32_t rop : rops) {
           r.PatBlt({k * 5 - 2, k * 3, k * 5 + 19, k * 3 + 16}, rop, solid, a);
           r.PatBlt({50 - k * 4, k * 4, 66 - k * 4, k * 4 + 11}, rop, hatch, a);
           ++k;
         }
         const Region holes =
             Region::Combine(Region::FromEllipse({2, 2, 59, 45}), Region::FromRect({20, 10, 35, 30}), RGN_DIFF);
         r.FillRegion(holes, 0x005A0049, solid, a);
       }},
      {"blits", false, [=](RasterBackend& r, DrawAttributes& a) {
         a.textColor = Rgb(0, 0, 90);
         a.bkColor = Rgb(230, 230, 0);
         a.brush = Brush::Hatched(HS_CROSS, Rgb(12, 200, 40));
         r.StretchBlt({-2, 3, 9, 7}, picture, {0, 0, 9, 7}, SRCCOPY, kWhite, a);
         r.StretchBlt({12, 30, 40, -21}, picture, {0, 0, 9, 7}, SRCINVERT, kWhite, a);
         r.StretchBlt({44, 2, 14, 14}, mask, {0, 0, 9, 7}, SRCCOPY, kWhite, a);
         r.StretchBlt({30, 25, 33, 25}, picture, {1, 1, 7, 5}, 0x00B8074A, kWhite, a);  // pattern where the source is
       }},
  };
}

// Clips of every shape the drawing meets: one that holds it all, one that crops it, one partly
// off the surface, one of several pieces and an empty one.
std::vector<std::optional<Region>> DrawClips() {
  return {
      std::nullopt,
      Region::FromRect({-10, -10, kOpWidth + 10, kOpHeight + 10}),
      Region::FromRect({7, 5, 40, 31}),
      Region::FromRect({30, -8, 90, 20}),
      Region::Combine(Region::FromRect({0, 0, 13, kOpHeight}), Region::FromEllipse({20, 3, 60, 44}), RGN_OR),
      Region(),
  };
}

// A pixel's final value depends only on what is drawn at it, so a clipped drawing shows what the
// same drawing without a clip shows inside the clip and leaves every other pixel as it was: for
// every drawing call, raster operation and shape of clip, including those that hold or crop
// what is drawn and need no cutting of its pixels.
TEST(Raster, AClipShowsTheUnclippedDrawingInsideItAndNothingElse) {
  std::mt19937 random(17);
  Bitmap start = Bitmap::Create(kOpWidth, kOpHeight, 32);
  for (int y = 0; y < kOpHeight; ++y)
    for (int x = 0; x < kOpWidth; ++x) start.SetPixel(x, y, Rgb(random() & 0xFF, random() & 0xFF, random() & 0xFF));
  for (const DrawOp& op : DrawOps()) {
    const std::vector<std::optional<Region>> clips = DrawClips();
    for (std::size_t k = 1; k < clips.size(); ++k)
      for (int rop2 = op.byRop2 ? R2_BLACK : R2_COPYPEN; rop2 <= (op.byRop2 ? R2_WHITE : R2_COPYPEN); ++rop2) {
        SCOPED_TRACE(testing::Message() << op.name << " clip " << k << " rop2 " << rop2);
        Bitmap whole = start.Clone(), clipped = start.Clone();
        RasterBackend wide(whole), cut(clipped);
        DrawAttributes attrs;
        attrs.rop2 = rop2;
        DrawAttributes clippedAttrs = attrs;
        clippedAttrs.clip = std::make_shared<const Region>(*clips[k]);
        op.draw(wide, attrs);
        op.draw(cut, clippedAttrs);
        int wrong = 0;
        for (int y = 0; y < kOpHeight; ++y)
          for (int x = 0; x < kOpWidth; ++x)
            wrong += clipped.GetPixel(x, y) != (clips[k]->Contains({x, y}) ? whole : start).GetPixel(x, y);
        ASSERT_EQ(wrong, 0);
      }
  }
}

// A backend drawing on 3-byte pixels in place leaves every pixel as drawing on a 32-bit bitmap of
// them does, for every drawing call, raster operation and shape of clip, in either byte order, on
// rows with and without padding; the bytes between and after the rows stay as they were.
TEST(Raster, ThreeBytePixelsTakeWhatA32BitSurfaceWould) {
  const std::vector<DrawOp> ops = DrawOps();
  const std::vector<std::optional<Region>> clips = DrawClips();
  std::mt19937 random(11);
  for (const bool rgbOrder : {false, true})
    for (const int padding : {0, 3}) {
      const std::ptrdiff_t delta = kOpWidth * 3 + padding;
      constexpr int kGuard = 16;  // bytes after the last row
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(delta * kOpHeight + kGuard));
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
      const std::vector<std::uint8_t> start = bytes;
      auto at = [&](int x, int y) { return &bytes[static_cast<std::size_t>(y * delta + x * 3)]; };
      // The same pixels as a 32-bit bitmap.
      Bitmap wide = Bitmap::Create(kOpWidth, kOpHeight, 32);
      for (int y = 0; y < kOpHeight; ++y)
        for (int x = 0; x < kOpWidth; ++x) {
          const std::uint8_t* p = at(x, y);
          wide.SetPixel(x, y, rgbOrder ? Rgb(p[0], p[1], p[2]) : Rgb(p[2], p[1], p[0]));
        }
      RasterBackend direct(ThreeBytePixels{bytes.data(), delta, kOpWidth, kOpHeight, rgbOrder});
      RasterBackend shadow(wide);
      EXPECT_EQ(direct.Bounds(), shadow.Bounds());
      EXPECT_EQ(direct.Caps().bitsPixel, 24);
      for (const DrawOp& op : ops)
        for (std::size_t k = 0; k < clips.size(); ++k)
          for (int rop2 = op.byRop2 ? R2_BLACK : R2_COPYPEN; rop2 <= (op.byRop2 ? R2_WHITE : R2_COPYPEN); ++rop2) {
            SCOPED_TRACE(testing::Message() << op.name << " clip " << k << " rop2 " << rop2 << " rgb " << rgbOrder
                                            << " padding " << padding);
            DrawAttributes attrs;
            attrs.rop2 = rop2;
            if (clips[k]) attrs.clip = std::make_shared<const Region>(*clips[k]);
            DrawAttributes again = attrs;
            op.draw(direct, attrs);
            op.draw(shadow, again);
            int wrong = 0;
            for (int y = 0; y < kOpHeight; ++y)
              for (int x = 0; x < kOpWidth; ++x) {
                const ColorRef c = wide.GetPixel(x, y);
                const int want[3] = {rgbOrder ? GetRValue(c) : GetBValue(c), GetGValue(c),
                                     rgbOrder ? GetBValue(c) : GetRValue(c)};
                wrong += !std::equal(want, want + 3, at(x, y));
              }
            ASSERT_EQ(wrong, 0);
            for (int y = 0; y < kOpHeight; ++y)
              for (std::ptrdiff_t i = kOpWidth * 3; i < delta; ++i)
                ASSERT_EQ(bytes[static_cast<std::size_t>(y * delta + i)],
                          start[static_cast<std::size_t>(y * delta + i)]);
            ASSERT_TRUE(std::equal(bytes.end() - kGuard, bytes.end(), start.end() - kGuard));
          }
    }
  // A bitmap selected afterwards takes what follows; the rows stay as they are.
  std::vector<std::uint8_t> rows(24, 0x11);
  RasterBackend backend(ThreeBytePixels{rows.data(), 12, 4, 2, false});
  Bitmap selected = Bitmap::Create(5, 3, 32);
  ASSERT_TRUE(backend.SelectSurface(selected));
  EXPECT_EQ(backend.Bounds(), (Rect{0, 0, 5, 3}));
  backend.PatBlt({0, 0, 5, 3}, WHITENESS, Brush::Solid(kBlack), DrawAttributes{});
  EXPECT_EQ(selected.GetPixel(4, 2), kWhite);
  EXPECT_EQ(rows, std::vector<std::uint8_t>(24, 0x11));
}

}  // namespace
}  // namespace plat
