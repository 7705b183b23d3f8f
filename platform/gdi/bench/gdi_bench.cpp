// Drawing throughput of the raster backend: 10,000 mixed shapes (rectangles, ellipses, Bezier
// paths and polygons) into a 4000 x 2000 raster, reported as shapes per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/gdi/dc.h"

namespace {

using namespace plat;

struct Shape {
  int kind;
  Rect box;
  std::vector<Point> points;
  ColorRef color;
};

// The fixed seed gives a build the same shapes on every run, so its timings compare. The kinds
// take turns by i % 4: of 10000 shapes, 2500 are of each kind.
std::vector<Shape> MakeShapes(int count) {
  std::mt19937 rng(42);
  auto uni = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Shape> shapes;
  for (int i = 0; i < count; ++i) {
    Shape s;
    s.kind = i % 4;
    // Position and size are drawn apart, so a shape may run over the edge: x 3900 with w 200 ends
    // at 4100 on a raster 4000 wide.
    const int x = uni(0, 3900), y = uni(0, 1900), w = uni(5, 200), h = uni(5, 200);
    s.box = {x, y, x + w, y + h};
    s.color = Rgb(uni(0, 255), uni(0, 255), uni(0, 255));
    if (s.kind == 2) {
      // A start point and two Bezier segments of three points each, ending where it began. The
      // seven points must stay in step with the seven types in DrawShapes.
      s.points = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}, {x + w / 2, y + 2 * h}, {x - w / 2, y + h}, {x, y}};
    } else if (s.kind == 3) {
      for (int k = 0; k < 6; ++k) s.points.push_back({x + uni(0, w), y + uni(0, h)});
    }
    shapes.push_back(std::move(s));
  }
  return shapes;
}

void DrawShapes(Dc& dc, const std::vector<Shape>& shapes, int penWidth) {
  for (const Shape& s : shapes) {
    // Pen and brush are chosen anew for each shape, so their creation and selection count in the
    // measured time.
    dc.SelectObject(Pen::Create(PS_SOLID, penWidth, 0));
    dc.SelectObject(Brush::Solid(s.color));
    switch (s.kind) {
      case 0: dc.Rectangle(s.box); break;
      case 1: dc.Ellipse(s.box); break;
      case 2: {
        const std::uint8_t types[] = {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO,
                                      PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE};
        dc.BeginPath();
        dc.PolyDraw(s.points, types);
        dc.EndPath();
        dc.StrokeAndFillPath();
        break;
      }
      default: dc.Polygon(s.points); break;
    }
  }
}

void BM_MixedShapes(benchmark::State& state) {
  // Shapes and raster are made before the timed loop; later rounds draw over what earlier ones
  // left.
  const std::vector<Shape> shapes = MakeShapes(10000);
  Dc dc = Dc::CreateRaster(4000, 2000);
  const int penWidth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    DrawShapes(dc, shapes, penWidth);
    benchmark::ClobberMemory();
  }
  state.counters["shapes/s"] =
      benchmark::Counter(static_cast<double>(shapes.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
// Pen width 0 (one-pixel outlines) and 3 (outlines filled as widened areas).
BENCHMARK(BM_MixedShapes)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_PolygonRegion(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<std::vector<Point>> polys;
  for (int i = 0; i < 1000; ++i) {
    std::vector<Point> p;
    // Four random corners often make a polygon that crosses itself, where ALTERNATE decides what
    // is inside.
    for (int k = 0; k < 4; ++k) p.push_back({static_cast<int>(rng() % 400), static_cast<int>(rng() % 400)});
    polys.push_back(p);
  }
  for (auto _ : state)
    for (const auto& p : polys) benchmark::DoNotOptimize(Region::FromPolygon(p, ALTERNATE).Box());
  state.counters["regions/s"] =
      benchmark::Counter(static_cast<double>(polys.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PolygonRegion)->Unit(benchmark::kMillisecond);

}  // namespace
