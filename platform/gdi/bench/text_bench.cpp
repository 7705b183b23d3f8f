// Text throughput: 10,000 characters laid out and outlined through a path bracket (the way the
// text objects record their glyphs), and the same characters filled on a raster; reported as
// characters per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gdi/dc.h"

namespace {

using namespace plat;

constexpr int kCharacters = 10000;

std::vector<std::u16string> Lines() {
  const std::u16string sample =
      u"Thermal transfer labels and signs, cut to shape: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ "
      u"abcdefghijklmnopqrstuvwxyz \u65E5\u672C\u8A9E\u306E\u30E9\u30D9\u30EB ";
  std::vector<std::u16string> lines;
  int left = kCharacters;
  while (left > 0) {
    const int n = std::min<int>(left, 100);
    std::u16string line;
    for (int i = 0; i < n; ++i) line.push_back(sample[(lines.size() * 7 + i) % sample.size()]);
    lines.push_back(line);
    left -= n;
  }
  return lines;
}

std::shared_ptr<const Font> BenchFont(int height, std::u16string_view face) {
  return Font::Create(-height, 0, 0, 0, 0, false, false, false, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_LH_ANGLES,
                      PROOF_QUALITY, 0, face);
}

void BM_OutlineThroughPath(benchmark::State& state) {
  const std::vector<std::u16string> lines = Lines();
  Dc dc = Dc::CreateRaster(16, 16);
  dc.SelectObject(BenchFont(500, u"MS Gothic"));
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
  for (auto _ : state) {
    dc.BeginPath();
    int y = 0;
    for (const std::u16string& line : lines) dc.TextOut(0, y += 600, line);
    dc.EndPath();
    benchmark::DoNotOptimize(dc.GetPath(points, types));
    dc.AbortPath();
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_OutlineThroughPath)->Unit(benchmark::kMillisecond);

void BM_FillOnRaster(benchmark::State& state) {
  const std::vector<std::u16string> lines = Lines();
  Dc dc = Dc::CreateRaster(2400, 2000);
  dc.SelectObject(BenchFont(18, u"Liberation Sans"));
  dc.SetBkMode(TRANSPARENT);
  for (auto _ : state) {
    int y = 0;
    for (const std::u16string& line : lines) dc.TextOut(0, y += 20, line);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_FillOnRaster)->Unit(benchmark::kMillisecond);

}  // namespace
