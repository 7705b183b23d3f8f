// Regions: polygon coverage against the table the platform's own region code produced (under
// wine, see tests/data/make_region_table.sh), the set operations and the queries.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/region.h"

namespace plat {
namespace {

struct ReferenceCase {
  int id = 0;
  int mode = ALTERNATE;
  std::vector<Point> points;
  int kind = 0;
  Rect box;
  std::vector<Rect> rects;
  struct Sample { Point p; bool inside; };
  std::vector<Sample> samples;
};

std::vector<ReferenceCase> LoadReference() {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/polygon_regions.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("case ", 0) != 0) continue;
    std::istringstream s(line);
    ReferenceCase c;
    std::string word;
    int n = 0;
    s >> word >> c.id >> word >> c.mode >> word >> n >> word;
    for (int i = 0; i < n; ++i) {
      Point p;
      s >> p.x >> p.y;
      c.points.push_back(p);
    }
    s >> word >> c.kind >> word >> c.box.left >> c.box.top >> c.box.right >> c.box.bottom >> word >> n;
    for (int i = 0; i < n; ++i) {
      Rect r;
      s >> r.left >> r.top >> r.right >> r.bottom;
      c.rects.push_back(r);
    }
    s >> word >> n;
    for (int i = 0; i < n; ++i) {
      ReferenceCase::Sample sample;
      int inside = 0;
      s >> sample.p.x >> sample.p.y >> inside;
      sample.inside = inside != 0;
      c.samples.push_back(sample);
    }
    if (s) cases.push_back(std::move(c));
  }
  return cases;
}

TEST(PolygonRegion, MatchesThePlatformsCoverage) {
  const std::vector<ReferenceCase> cases = LoadReference();
  ASSERT_GE(cases.size(), 100u) << "the reference table is missing or short";
  int rotated = 0, triangles = 0;
  for (const ReferenceCase& c : cases) {
    if (c.points.size() == 4) ++rotated;
    if (c.points.size() == 3) ++triangles;
    const Region region = Region::FromPolygon(c.points, c.mode);
    SCOPED_TRACE("case " + std::to_string(c.id));
    EXPECT_EQ(region.Box(), c.box);
    EXPECT_EQ(region.Kind(), c.kind);
    // The same pixels as the platform's rectangle list.
    EXPECT_TRUE(region == Region::FromRects(c.rects));
    for (const auto& sample : c.samples) EXPECT_EQ(region.Contains(sample.p), sample.inside);
  }
  EXPECT_GE(rotated, 50);
  EXPECT_GE(triangles, 40);
}

TEST(PolygonRegion, AxisAlignedRectangleHoldsLeftAndTopEdgesOnly) {
  const Point square[] = {{10, 20}, {30, 20}, {30, 50}, {10, 50}};
  const Region r = Region::FromPolygon(square, ALTERNATE);
  EXPECT_EQ(r.Box(), (Rect{10, 20, 30, 50}));
  EXPECT_EQ(r.Kind(), SIMPLEREGION);
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({30, 20}));
  EXPECT_FALSE(r.Contains({10, 50}));
}

TEST(PolygonRegion, AlternateLeavesTheRingsHoleWindingFillsIt) {
  // Both contours turn the same way, so the hole has winding number 2.
  const Point points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {25, 25}, {75, 25}, {75, 75}, {25, 75}};
  const int counts[] = {4, 4};
  const Region alternate = Region::FromPolyPolygon(points, counts, ALTERNATE);
  const Region winding = Region::FromPolyPolygon(points, counts, WINDING);
  EXPECT_FALSE(alternate.Contains({50, 50}));
  EXPECT_TRUE(alternate.Contains({10, 50}));
  EXPECT_TRUE(winding.Contains({50, 50}));
  EXPECT_EQ(alternate.PixelCount(), 100u * 100u - 50u * 50u);
  EXPECT_EQ(winding.PixelCount(), 100u * 100u);
}

TEST(Region, CombineModes) {
  const Region a = Region::FromRect({0, 0, 20, 20});
  const Region b = Region::FromRect({10, 10, 30, 30});
  struct Case { int mode; std::size_t pixels; Rect box; int kind; };
  const Case cases[] = {
      {RGN_AND, 100, {10, 10, 20, 20}, SIMPLEREGION},
      {RGN_OR, 700, {0, 0, 30, 30}, COMPLEXREGION},
      {RGN_XOR, 600, {0, 0, 30, 30}, COMPLEXREGION},
      {RGN_DIFF, 300, {0, 0, 20, 20}, COMPLEXREGION},
      {RGN_COPY, 400, {0, 0, 20, 20}, SIMPLEREGION},
  };
  for (const Case& c : cases) {
    const Region r = Region::Combine(a, b, c.mode);
    EXPECT_EQ(r.PixelCount(), c.pixels) << c.mode;
    EXPECT_EQ(r.Box(), c.box) << c.mode;
    EXPECT_EQ(r.Kind(), c.kind) << c.mode;
  }
  // Touching rectangles merge back into one.
  const Region left = Region::FromRect({0, 0, 10, 10});
  const Region right = Region::FromRect({10, 0, 20, 10});
  EXPECT_EQ(Region::Combine(left, right, RGN_OR).Kind(), SIMPLEREGION);
  EXPECT_EQ(Region::Combine(left, right, RGN_AND).Kind(), NULLREGION);
  EXPECT_EQ(Region::Combine(a, a, RGN_DIFF).Box(), Rect{});
}

TEST(Region, QueriesAndOffset) {
  Region r = Region::FromEllipse({0, 0, 40, 20});
  const Rect box = r.Box();
  EXPECT_EQ(box, (Rect{0, 0, 39, 19}));  // right and bottom edges left out
  EXPECT_TRUE(r.Contains({20, 10}));
  EXPECT_FALSE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({38, 18}));
  EXPECT_TRUE(r.IntersectsRect({18, 8, 22, 12}));
  EXPECT_FALSE(r.IntersectsRect({0, 0, 3, 3}));
  EXPECT_TRUE(r.IntersectsRect({22, 12, 18, 8}));  // normalised first
  // The disc is symmetric about its centre lines.
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 39; ++x) ASSERT_EQ(r.Contains({x, y}), r.Contains({38 - x, 18 - y})) << x << "," << y;
  r.Offset(100, -5);
  EXPECT_TRUE(r.Contains({120, 5}));
  EXPECT_EQ(r.Box(), (Rect{box.left + 100, box.top - 5, box.right + 100, box.bottom - 5}));

  const Region rounded = Region::FromRoundRect({0, 0, 50, 50}, 20, 20);
  EXPECT_FALSE(rounded.Contains({0, 0}));
  EXPECT_TRUE(rounded.Contains({25, 0}));
  EXPECT_TRUE(rounded.Contains({0, 25}));
  EXPECT_EQ(Region::FromRect({5, 5, 5, 9}).Kind(), NULLREGION);
  EXPECT_EQ(Region::FromRect({9, 9, 5, 5}).Box(), (Rect{5, 5, 9, 9}));
}

TEST(Region, PlatformStyleCalls) {
  const Point tri[] = {{0, 0}, {20, 0}, {0, 20}};
  Region r = CreatePolygonRgn(tri, WINDING);
  Rect box;
  EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
  EXPECT_EQ(box, (Rect{0, 0, 20, 20}));
  Region out;
  EXPECT_EQ(CombineRgn(out, r, CreateRectRgn(0, 0, 5, 5), RGN_AND), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(out, r, r, 9), RGN_ERROR);
  EXPECT_EQ(OffsetRgn(r, 3, 4), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(r, 3, 4));
  EXPECT_FALSE(PtInRegion(r, 2, 4));
  EXPECT_TRUE(RectInRegion(r, {0, 0, 4, 5}));
  EXPECT_FALSE(RectInRegion(CreateEllipticRgn(0, 0, 10, 10), {0, 0, 1, 1}));
}

TEST(Region, DegeneratePolygons) {
  const Point line[] = {{0, 0}, {10, 10}};
  EXPECT_TRUE(Region::FromPolygon(line, ALTERNATE).IsEmpty());
  const Point flat[] = {{0, 5}, {10, 5}, {20, 5}};
  EXPECT_TRUE(Region::FromPolygon(flat, WINDING).IsEmpty());
  EXPECT_TRUE(Region::FromPolygon({}, ALTERNATE).IsEmpty());
}

// Many rectangles at once give the region their union does, one by one: overlapping, touching,
// nested, inverted and empty ones, rows of bars as symbols hand them and random heaps.
TEST(Region, FromRectsIsTheUnionOfItsRectangles) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> at(-20, 60);
  std::vector<std::vector<Rect>> cases = {
      {},
      {{5, 5, 5, 9}, {3, 3, 1, 1}},                     // empty, inverted
      {{0, 0, 10, 4}, {10, 0, 20, 4}, {0, 4, 20, 8}},  // touching sideways and below: one box
      {{0, 0, 30, 30}, {5, 5, 10, 10}},                 // nested
      {{0, 10, 4, 20}, {6, 0, 8, 30}, {2, 15, 7, 16}},  // crossing bands
      {{20, 0, 25, 5}, {0, 0, 5, 5}, {0, 5, 5, 10}, {10, 0, 15, 5}},  // not in order
      // In rows: touching, overlapping and nested within a row, equal rows one under another,
      // a gap between rows, an empty one among them.
      {{0, 0, 5, 4}, {5, 0, 9, 4}, {7, 0, 12, 4}, {20, 0, 30, 4}, {22, 0, 25, 4}, {0, 4, 12, 6}, {20, 4, 30, 6},
       {3, 6, 3, 9}, {0, 9, 2, 12}, {4, 9, 6, 12}},
      {{0, 0, 4, 4}, {0, 2, 4, 6}},                 // rows that overlap
      {{10, 0, 15, 4}, {0, 0, 5, 4}, {0, 4, 5, 8}},  // a row not from the left
      {{0, 0, 10, 4}, {4, 0, 6, 4}, {2, 0, 3, 4}},   // inside the last span but left of its start
  };
  for (int n : {3, 40, 300}) {
    std::vector<Rect> heap;
    for (int i = 0; i < n; ++i) heap.push_back({at(random), at(random), at(random), at(random)});
    cases.push_back(heap);
  }
  std::vector<Rect> rows;  // runs of modules, row after row, as a QR code's picture holds them
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; x += 2 + (x * y) % 3) rows.push_back({x * 4, y * 4, (x + 1 + y % 2) * 4, y * 4 + 4});
  cases.push_back(rows);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k));
    Region united;
    for (const Rect& r : cases[k]) united = Region::Combine(united, Region::FromRect(r), RGN_OR);
    EXPECT_TRUE(Region::FromRects(cases[k]) == united);
  }
  EXPECT_EQ(Region::FromRects(cases[2]).Kind(), SIMPLEREGION);
}

// Cutting a region to one rectangle goes straight through its bands; it gives what the sweep over
// both regions gives (reached here by a second rectangle far from the region, which adds nothing
// to the result but makes the clip one of two pieces), in either order of the operands, for
// rectangles inside, across, around and away from regions of bands and gaps. A region holds a
// rectangle when it holds each of its pixels.
TEST(Region, CuttingToARectangleAndHoldingOne) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> at(-10, 50);
  const Point tri[] = {{0, 0}, {40, 3}, {12, 38}};
  std::vector<Region> regions = {
      Region(),
      Region::FromRect({3, 4, 30, 20}),
      Region::FromEllipse({-5, 0, 45, 36}),
      Region::FromPolygon(tri, ALTERNATE),
      Region::Combine(Region::FromRect({0, 0, 40, 40}), Region::FromRect({10, 10, 30, 30}), RGN_DIFF),
      // Touching spans and bands one under another that a crop makes alike.
      Region::FromRows(2, {{{0, 5}, {5, 9}}, {{0, 9}}, {{0, 3}, {6, 9}}, {{0, 9}, {20, 30}}}),
  };
  std::vector<Rect> rects = {{0, 0, 0, 0}, {-100, -100, 100, 100}, {10, 10, 11, 11}, {4, 3, 7, 5}, {0, 2, 5, 3},
                             {5, 0, 9, 8}, {60, 60, 70, 70}, {3, 4, 30, 20}, {12, 0, 20, 40}};
  for (int i = 0; i < 60; ++i) rects.push_back(Rect{at(random), at(random), at(random), at(random)}.Normalized());
  const Region far = Region::FromRect({1000, 1000, 1001, 1001});
  for (std::size_t k = 0; k < regions.size(); ++k)
    for (const Rect& rect : rects) {
      SCOPED_TRACE(testing::Message() << "region " << k << " rect " << rect.left << "," << rect.top << ","
                                      << rect.right << "," << rect.bottom);
      const Region& region = regions[k];
      const Region swept = Region::Combine(region, Region::Combine(Region::FromRect(rect), far, RGN_OR), RGN_AND);
      EXPECT_TRUE(region.CropTo(rect) == swept);
      EXPECT_TRUE(Region::Combine(region, Region::FromRect(rect), RGN_AND) == swept);
      EXPECT_TRUE(Region::Combine(Region::FromRect(rect), region, RGN_AND) == swept);
      bool all = !rect.IsEmpty();
      for (int y = rect.top; y < rect.bottom && all; ++y)
        for (int x = rect.left; x < rect.right && all; ++x) all = region.Contains({x, y});
      EXPECT_EQ(region.HoldsRect(rect), all);
    }
}

}  // namespace
}  // namespace plat
