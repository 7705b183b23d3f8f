/*
 * Turns simple shapes into flat arrays of path points and point kinds, grouped into coloured
 * parts. Begin opens a part with its colour and a count of zero; the shape methods then work out
 * their vertices and send them through Add, which raises the count of the last part. Begin must
 * therefore come before the first shape. Points and kinds grow in step, so the counts alone tell
 * which part a point belongs to.
 */
#include "design/wizards/ghs/data/outline_artwork.h"

#include <cmath>
#include <numbers>

using plat::Point;

namespace {

// Path point kinds of the outline: move, line, Bezier control or end, and the closing flag.
constexpr std::uint8_t kMove = 6, kLine = 2, kBezier = 4, kClose = 1;

}  // namespace

void Artwork::Begin(std::uint32_t color) {
  counts_.push_back(0);
  colors_.push_back(color);
}

void Artwork::Polygon(const std::vector<Point>& pts) {
  for (std::size_t i = 0; i < pts.size(); ++i)
    Add(pts[i], i == 0 ? kMove : i + 1 == pts.size() ? std::uint8_t(kLine | kClose) : kLine);
}

void Artwork::Ellipse(int cx, int cy, int rx, int ry) {
  const double k = 0.5523;
  const int kx = int(std::lround(rx * k)), ky = int(std::lround(ry * k));
  Add({cx + rx, cy}, kMove);
  const Point q[12] = {{cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry}, {cx - kx, cy + ry},
                       {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky}, {cx - kx, cy - ry},
                       {cx, cy - ry},      {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}};
  for (int i = 0; i < 12; ++i) Add(q[i], i == 11 ? std::uint8_t(kBezier | kClose) : kBezier);
}

// The half-width normal is added on one side and taken off on the other: (0,0) to (10,0) at width
// 4 gives corners (0,2), (10,2), (10,-2), (0,-2).
void Artwork::Bar(Point a, Point b, int width) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  const int nx = int(std::lround(-dy / len * width / 2)), ny = int(std::lround(dx / len * width / 2));
  Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

void Artwork::Flame(int cx, int bottom, int w, int h) {
  static constexpr double kOutline[][2] = {{0.0, 1.0},    {0.12, 0.8},  {0.32, 0.66}, {0.42, 0.46},
                                           {0.38, 0.22},  {0.22, 0.05}, {0.0, 0.0},   {-0.22, 0.05},
                                           {-0.38, 0.22}, {-0.45, 0.45}, {-0.3, 0.62}, {-0.26, 0.44},
                                           {-0.12, 0.56}, {-0.1, 0.76}};
  std::vector<Point> pts;
  for (const auto& p : kOutline) pts.push_back({cx + int(std::lround(p[0] * w)), bottom - int(std::lround(p[1] * h))});
  Polygon(pts);
}

void Artwork::Star(int cx, int cy, int outer, int inner, int n) {
  std::vector<Point> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // Starts at the top, since y grows downward; five points give ten vertices 36 degrees apart,
    // outer and inner in turn.
    const double a = std::numbers::pi * i / n - std::numbers::pi / 2;
    const int r = i % 2 == 0 ? outer : inner;
    pts.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
  }
  Polygon(pts);
}

void Artwork::Add(Point p, std::uint8_t type) {
  points_.push_back(p);
  types_.push_back(type);
  ++counts_.back();
}
