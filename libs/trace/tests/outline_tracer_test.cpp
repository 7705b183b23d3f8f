// The outline tracer against an outside reading of the same bitmaps: potrace traces each one
// (black components 8-connected, as the tracer walks them) and the two outlines must agree on
// the number of loops and, within the half-pixel the tracer's outline runs inside the pixels'
// edges, on the area they enclose. Every loop must be closed and well formed, outer boundaries
// clockwise and holes counter-clockwise; pictures the tracer does not take are refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "libs/trace/outline_tracer.h"

namespace {

using trace::TAG_BezierArray;

// A 1-bit picture built pixel by pixel, y counted from the bottom row as the tracer counts it.
struct Raster {
  int width, height;
  std::vector<bool> set;
  Raster(int w, int h) : width(w), height(h), set(std::size_t(w) * std::size_t(h)) {}
  void Fill(const std::function<bool(int, int)>& inside) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (inside(x, y)) set[std::size_t(y) * std::size_t(width) + std::size_t(x)] = true;
  }
  bool At(int x, int y) const { return set[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  int WidthBytes() const { return (width + 15) / 16 * 2; }
  std::vector<std::uint8_t> Bits() const {
    std::vector<std::uint8_t> bits(std::size_t(WidthBytes()) * std::size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y)) bits[std::size_t(height - 1 - y) * std::size_t(WidthBytes()) + std::size_t(x / 8)] |= 0x80 >> (x % 8);
    return bits;
  }
};

enum class Build { kDesign, kScan };

std::vector<TAG_BezierArray> Trace(const Raster& r, int* result = nullptr, Build build = Build::kDesign) {
  const std::vector<std::uint8_t> bits = r.Bits();
  trace::TraceBitmap b{r.width, r.height, r.WidthBytes(), 1, 1, bits};
  std::vector<TAG_BezierArray> outline;
  const int ok = build == Build::kScan ? trace::TraceBitmapOutline(b, &outline, 0.4)
                                       : trace::TraceBitmapOutline(b, &outline, 0.4, 30);
  if (result) *result = ok;
  return outline;
}

struct Loops {
  std::vector<std::vector<std::pair<double, double>>> rings;
};

// The tracer's loops flattened (each Bezier in 32 steps).
Loops Flatten(const std::vector<TAG_BezierArray>& outline) {
  Loops l;
  for (std::size_t i = 0; i < outline.size();) {
    std::vector<std::pair<double, double>> ring{{outline[i].x, outline[i].y}};
    ++i;
    while (i < outline.size() && (outline[i].type & 0xFF) != 6) {
      if ((outline[i].type & ~1u) == 4 && i + 2 < outline.size()) {
        const auto p0 = ring.back();
        const TAG_BezierArray &c1 = outline[i], &c2 = outline[i + 1], &p3 = outline[i + 2];
        for (int k = 1; k <= 32; ++k) {
          const double t = k / 32.0, u = 1 - t;
          ring.emplace_back(u * u * u * p0.first + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                            u * u * u * p0.second + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y);
        }
        i += 3;
      } else {
        ring.emplace_back(outline[i].x, outline[i].y);
        ++i;
      }
    }
    l.rings.push_back(ring);
  }
  return l;
}

double SignedArea(const std::vector<std::pair<double, double>>& ring) {
  double a = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    a += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
  return a / 2;
}

// potrace's reading: its rings and the area they enclose (outer rings less their holes).
struct Oracle {
  int rings = 0;
  double area = 0;
  double perimeter = 0;
  // The largest ring alone.
  double outerArea = 0;
  double outerPerimeter = 0;
};
Oracle AskPotrace(const Raster& r) {
  const auto pbm = std::filesystem::path(testing::TempDir()) / ("trace_" + std::to_string(::getpid()) + ".pbm");
  {
    std::ofstream out(pbm);
    out << "P1\n" << r.width << " " << r.height << "\n";
    // The tracer leaves the two outer rows and columns out; potrace gets the picture without them.
    for (int row = 0; row < r.height; ++row) {
      const int y = r.height - 1 - row;
      for (int x = 0; x < r.width; ++x) {
        const bool border = x < 2 || y < 2 || x >= r.width - 2 || y >= r.height - 2;
        out << (r.At(x, y) && !border ? "1 " : "0 ");
      }
      out << "\n";
    }
  }
  const std::string command = "potrace -b geojson --turnpolicy black -o - '" + pbm.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string json;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) json.append(buffer, n);
  pipe.reset();
  std::filesystem::remove(pbm);
  Oracle o;
  // Each ring is a bracketed list of [x, y] pairs; a polygon's first ring is its outer one.
  const std::regex ring(R"(\[\s*(\[[-0-9.e]+,\s*[-0-9.e]+\](,\s*)?)+\s*\])");
  const std::regex pair(R"(\[([-0-9.e]+),\s*([-0-9.e]+)\])");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), ring); it != std::sregex_iterator(); ++it) {
    std::vector<std::pair<double, double>> pts;
    const std::string text = it->str();
    for (auto p = std::sregex_iterator(text.begin(), text.end(), pair); p != std::sregex_iterator(); ++p)
      pts.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    ++o.rings;
    double perimeter = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      perimeter += std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second);
    o.perimeter += perimeter;
    // Outer rings and holes wind opposite ways in potrace's output too.
    const double area = SignedArea(pts);
    o.area += area;
    if (std::fabs(area) > o.outerArea) o.outerArea = std::fabs(area), o.outerPerimeter = perimeter;
  }
  o.area = std::fabs(o.area);
  return o;
}

void ExpectWellFormed(const std::vector<TAG_BezierArray>& outline) {
  for (std::size_t i = 0; i < outline.size();) {
    ASSERT_EQ(outline[i].type, 6u) << "a loop starts with a move-to at " << i;
    const std::size_t first = i++;
    while (i < outline.size() && outline[i].type != 6) {
      if (outline[i].type == 4 || outline[i].type == 5) {
        ASSERT_LT(i + 2, outline.size() + 0) << "Bezier points come in threes";
        EXPECT_EQ(outline[i].type, 4u);
        EXPECT_EQ(outline[i + 1].type, 4u);
        EXPECT_TRUE(outline[i + 2].type == 4 || outline[i + 2].type == 5);
        i += 3;
      } else {
        EXPECT_TRUE(outline[i].type == 2 || outline[i].type == 3) << outline[i].type;
        ++i;
      }
    }
    const TAG_BezierArray& last = outline[i - 1];
    EXPECT_TRUE(last.type == 3 || last.type == 5) << "the last point closes the loop";
    EXPECT_EQ(last.x, outline[first].x);
    EXPECT_EQ(last.y, outline[first].y);
  }
}

struct Case {
  const char* name;
  int width, height;
  std::function<bool(int, int)> inside;
  int loops;
  int holes;
  // A hole whose boundary runs through pixels an outer walk has visited starts no walk of its
  // own: the tracer's loop then encloses potrace's outer ring, hole and all.
  int potraceRings = -1;
};

auto Disc(double cx, double cy, double r) {
  return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

TEST(OutlineTracer, LoopsAndAreasAgreeWithPotrace) {
  const Case cases[] = {
      {"empty", 40, 40, [](int, int) { return false; }, 0, 0},
      {"full", 60, 50, [](int, int) { return true; }, 1, 0},
      {"rectangle", 80, 60, [](int x, int y) { return x >= 10 && x < 70 && y >= 15 && y < 45; }, 1, 0},
      {"disc", 120, 120, Disc(60, 60, 45), 1, 0},
      {"ring with a hole", 120, 120, [](int x, int y) { return Disc(60, 60, 45)(x, y) && !Disc(60, 60, 20)(x, y); }, 2, 1},
      {"eight with two holes", 100, 160,
       [](int x, int y) {
         return (Disc(50, 45, 35)(x, y) && !Disc(50, 45, 15)(x, y)) || (Disc(50, 110, 38)(x, y) && !Disc(50, 110, 17)(x, y));
       },
       3, 2},
      {"squares touching at a corner", 90, 90,
       [](int x, int y) { return (x >= 10 && x < 40 && y >= 10 && y < 40) || (x >= 40 && x < 75 && y >= 40 && y < 75); },
       1, 0},
      {"one-pixel frame", 80, 60,
       [](int x, int y) {
         return ((x == 10 || x == 69) && y >= 15 && y < 45) || ((y == 15 || y == 44) && x >= 10 && x < 70);
       },
       1, 0, 2},
  };
  for (const Build build : {Build::kDesign, Build::kScan})
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(build == Build::kScan ? "scan build" : "design build");
    Raster r(c.width, c.height);
    r.Fill(c.inside);
    int result = 0;
    const std::vector<TAG_BezierArray> outline = Trace(r, &result, build);
    EXPECT_EQ(result, 1);
    ExpectWellFormed(outline);
    const Loops loops = Flatten(outline);
    const Oracle oracle = AskPotrace(r);
    EXPECT_EQ(int(loops.rings.size()), c.loops);
    EXPECT_EQ(oracle.rings, c.potraceRings < 0 ? c.loops : c.potraceRings) << "potrace's reading";
    double enclosed = 0;
    int holes = 0;
    for (const auto& ring : loops.rings) {
      const double a = SignedArea(ring);
      holes += a > 0;  // outer boundaries run clockwise (negative area), holes the other way
      enclosed -= a;
    }
    EXPECT_EQ(holes, c.holes);
    // The tracer's outline runs through the boundary pixels' centres, half a pixel inside the
    // edges potrace follows: the areas differ by about half the perimeter.
    const double area = c.potraceRings < 0 ? oracle.area : oracle.outerArea;
    const double perimeter = c.potraceRings < 0 ? oracle.perimeter : oracle.outerPerimeter;
    EXPECT_NEAR(enclosed, area - perimeter / 2, 0.04 * area + 0.15 * perimeter + 4)
        << "potrace " << area << " perimeter " << perimeter;
  }
}

// The fitting: a rectangle is lines only, a disc is Bezier segments with the edge into the first
// point straight; a speck, a walk of fewer steps than asked and a straight line give nothing.
TEST(OutlineTracer, FittingRules) {
  Raster rect(80, 60);
  rect.Fill([](int x, int y) { return x >= 10 && x < 70 && y >= 15 && y < 45; });
  const auto lines = Trace(rect);
  ASSERT_FALSE(lines.empty());
  for (const TAG_BezierArray& p : lines) EXPECT_TRUE(p.type == 6 || p.type == 2 || p.type == 3) << p.type;
  EXPECT_EQ(lines.size(), 5u) << "four corners and the closing point";
  const auto rounded = Trace([] {
    Raster r(120, 120);
    r.Fill(Disc(60, 60, 45));
    return r;
  }());
  int beziers = 0;
  for (const TAG_BezierArray& p : rounded) beziers += (p.type & ~1u) == 4;
  EXPECT_GT(beziers, 6);
  EXPECT_EQ(rounded.back().type, 3u) << "the edge into the loop's first point is straight";
  Raster speck(40, 40);
  speck.Fill([](int x, int y) { return x >= 20 && x < 23 && y >= 20 && y < 23; });
  EXPECT_TRUE(Trace(speck).empty());
  // A straight one-pixel line encloses nothing: its walk goes out and back and reduces to its
  // two ends, and no loop is written.
  Raster straight(120, 80);
  straight.Fill([](int x, int y) { return (y == 20 && x >= 10 && x < 110) || (x == y + 20 && y >= 30 && y < 70); });
  EXPECT_TRUE(Trace(straight).empty());
}

// The scan build: lines only for a rectangle; a side that bows slightly between two corners loses
// vertices the design build keeps; a disc is still Bezier segments.
TEST(OutlineTracer, ScanBuildStraightensBetweenCorners) {
  Raster rect(80, 60);
  rect.Fill([](int x, int y) { return x >= 10 && x < 70 && y >= 15 && y < 45; });
  const auto lines = Trace(rect, nullptr, Build::kScan);
  EXPECT_EQ(lines.size(), 5u);
  for (const TAG_BezierArray& p : lines) EXPECT_TRUE(p.type == 6 || p.type == 2 || p.type == 3) << p.type;
  // A block whose top bows up by two pixels: the vertices of the bow lie near its chord.
  Raster wedge(200, 120);
  wedge.Fill([](int x, int y) { return y >= 10 && x >= 10 && x < 190 && y < 60 + int(2 * (1 - (x - 100) * (x - 100) / 8100.0) + 0.5); });
  const auto design = Trace(wedge, nullptr, Build::kDesign);
  const auto scanned = Trace(wedge, nullptr, Build::kScan);
  ExpectWellFormed(scanned);
  EXPECT_LT(scanned.size(), design.size());
  Raster disc(120, 120);
  disc.Fill(Disc(60, 60, 45));
  int beziers = 0;
  const auto round = Trace(disc, nullptr, Build::kScan);
  for (const TAG_BezierArray& p : round) beziers += (p.type & ~1u) == 4;
  EXPECT_GT(beziers, 6);
  // Runs break at a turning sum of 0.7 rather than 0.39: fewer, longer curves.
  EXPECT_LT(round.size(), Trace(disc, nullptr, Build::kDesign).size());
}

// The bytes of a row past the picture's width are not picture: rows padded far past the width
// (whole words of set bits, with gaps) trace as the tightly packed rows do, in both builds.
TEST(OutlineTracer, RowPaddingIsNotPicture) {
  for (int width : {37, 64, 100, 131}) {
    Raster r(width, 40);
    r.Fill([](int x, int y) { return ((x * 7 + y * 3) % 11 < 6 && (x / 9 + y / 7) % 3 != 0) || (x * y) % 23 == 1; });
    const std::vector<std::uint8_t> tight = r.Bits();
    const int paddedBytes = r.WidthBytes() + 24;
    std::vector<std::uint8_t> padded(std::size_t(paddedBytes) * std::size_t(r.height));
    for (std::size_t i = 0; i < padded.size(); ++i) padded[i] = std::uint8_t(i % 5 ? 0xFF : 0x5A);
    for (int row = 0; row < r.height; ++row) {
      for (int i = 0; i < r.WidthBytes(); ++i)
        padded[std::size_t(row) * std::size_t(paddedBytes) + std::size_t(i)] =
            tight[std::size_t(row) * std::size_t(r.WidthBytes()) + std::size_t(i)];
      // The bits of the last byte past the width, set as well.
      if (width % 8)
        padded[std::size_t(row) * std::size_t(paddedBytes) + std::size_t(width / 8)] |=
            std::uint8_t(0xFF >> (width % 8));
    }
    const trace::TraceBitmap a{width, r.height, r.WidthBytes(), 1, 1, tight},
        b{width, r.height, paddedBytes, 1, 1, padded};
    std::vector<TAG_BezierArray> fromTight, fromPadded;
    ASSERT_EQ(trace::TraceBitmapOutline(a, &fromTight, 0.4, 5), 1);
    ASSERT_EQ(trace::TraceBitmapOutline(b, &fromPadded, 0.4, 5), 1);
    EXPECT_FALSE(fromTight.empty());
    EXPECT_EQ(fromPadded, fromTight) << width;
    ASSERT_EQ(trace::TraceBitmapOutline(a, &fromTight, 0.4), 1);
    ASSERT_EQ(trace::TraceBitmapOutline(b, &fromPadded, 0.4), 1);
    EXPECT_EQ(fromPadded, fromTight) << width << " scan build";
  }
}

TEST(OutlineTracer, RefusesPicturesItDoesNotTake) {
  std::vector<std::uint8_t> bits(64 * 8);
  std::vector<TAG_BezierArray> outline{{1, 2, 6}};
  struct Refused {
    int width, height, widthBytes, planes, bitsPixel;
    std::size_t bytes;
    int result;
  } cases[] = {{trace::kMaxTraceSide + 1, 1, 5906, 1, 1, 5906, 0},
               {8, 8, 2, 1, 2, 16, 0},
               {8, 8, 2, 2, 1, 32, 0},
               {8, 8, 2, 1, 8, 64, 0},
               {32, 8, 2, 1, 1, 16, 0},   // rows shorter than the width
               {16, 8, 2, 1, 1, 15, 0},   // fewer bytes than the rows
               {trace::kMaxTraceSide, 1, 5906, 1, 1, 5906, 1},
               {8, 8, 2, 1, 1, 16, 1}};
  for (const Refused& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.bitsPixel << " bpp " << c.planes);
    std::vector<std::uint8_t> data(c.bytes, 0xFF);
    trace::TraceBitmap b{c.width, c.height, c.widthBytes, c.planes, c.bitsPixel, data};
    EXPECT_EQ(trace::TraceBitmapOutline(b, &outline, 0.4, 30), c.result);
    EXPECT_TRUE(outline.empty()) << "the outline is emptied first";
    outline = {{1, 2, 6}};
    EXPECT_EQ(trace::TraceBitmapOutline(b, &outline, 0.4), c.result) << "scan build";
    EXPECT_TRUE(outline.empty());
  }
}

}  // namespace
