// The outline tracer on a scanned A4 page at 300 dots an inch (2480 x 3508 pixels): lines of
// letter-like strokes, rings, blocks and scanner specks, made from a fixed seed. potrace's
// library traces the same page as the anchor; the counter x_potrace is the tracer's speed over
// potrace's (above 1: faster).

#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "libs/trace/outline_tracer.h"

namespace {

constexpr int kWidth = 2480, kHeight = 3508;

struct Page {
  std::vector<bool> set = std::vector<bool>(std::size_t(kWidth) * kHeight);
  void Put(int x, int y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) set[std::size_t(y) * kWidth + std::size_t(x)] = true;
  }
  bool At(int x, int y) const { return set[std::size_t(y) * kWidth + std::size_t(x)]; }
};

const Page& ScannedPage() {
  static const Page page = [] {
    Page p;
    std::mt19937 random(20261218);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Text: rows of strokes and bowls the size of 11 pt letters.
    for (int row = 300; row < kHeight - 300; row += 60) {
      for (int x = 250; x < kWidth - 250; x += pick(28, 40)) {
        if (pick(0, 9) == 0) continue;  // a space
        const int h = pick(24, 34), w = pick(14, 22), stroke = pick(3, 5);
        for (int dy = 0; dy < h; ++dy)
          for (int dx = 0; dx < stroke; ++dx) p.Put(x + dx, row + dy);
        if (pick(0, 1)) {
          const double cx = x + w / 2.0, cy = row + h * 0.65, r = w / 2.0;
          for (int dy = -int(r) - 1; dy <= int(r) + 1; ++dy)
            for (int dx = -int(r) - 1; dx <= int(r) + 1; ++dx) {
              const double d = std::hypot(dx, dy);
              if (d <= r && d >= r - stroke) p.Put(int(cx) + dx, int(cy) + dy);
            }
        }
      }
    }
    // A few pictures: filled discs and blocks, and specks of scanner noise.
    for (int i = 0; i < 12; ++i) {
      const int cx = pick(300, kWidth - 300), cy = pick(300, kHeight - 300), r = pick(40, 160);
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r) p.Put(cx + dx, cy + dy);
    }
    for (int i = 0; i < 20000; ++i) p.Put(pick(0, kWidth - 1), pick(0, kHeight - 1));
    return p;
  }();
  return page;
}

double PotraceSeconds() {
  static const double seconds = [] {
    const Page& page = ScannedPage();
    const int wordBits = int(sizeof(potrace_word) * 8);
    const int dy = (kWidth + wordBits - 1) / wordBits;
    std::vector<potrace_word> words(std::size_t(dy) * kHeight);
    // potrace's rows run from the bottom of the picture.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (page.At(x, y))
          words[std::size_t(kHeight - 1 - y) * std::size_t(dy) + std::size_t(x / wordBits)] |=
              potrace_word(1) << (wordBits - 1 - x % wordBits);
    potrace_bitmap_t bitmap{kWidth, kHeight, dy, words.data()};
    potrace_param_t* param = potrace_param_default();
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      potrace_state_t* state = potrace_trace(param, &bitmap);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      potrace_state_free(state);
    }
    potrace_param_free(param);
    return best;
  }();
  return seconds;
}

void BM_TraceScannedPage(benchmark::State& state) {
  const Page& page = ScannedPage();
  const int widthBytes = (kWidth + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(widthBytes) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (page.At(x, y)) bits[std::size_t(y) * std::size_t(widthBytes) + std::size_t(x / 8)] |= 0x80 >> (x % 8);
  const trace::TraceBitmap bitmap{kWidth, kHeight, widthBytes, 1, 1, bits};
  std::vector<trace::TAG_BezierArray> outline;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(trace::TraceBitmapOutline(bitmap, &outline, 0.4, 30));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perPage = seconds / double(state.iterations());
  state.counters["points"] = double(outline.size());
  state.counters["potrace_ms"] = PotraceSeconds() * 1000;
  state.counters["x_potrace"] = PotraceSeconds() / perPage;
}
BENCHMARK(BM_TraceScannedPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
