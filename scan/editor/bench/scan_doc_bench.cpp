// From a scanned A4 page to the symbol record through the scan document: the page (grey, 8 bits)
// goes onto its white canvas and is thresholded (SetPicture), then traced into the outline and
// the symbol record in 0.1 mm (MakeOutline), at 300 and 600 dots an inch. potrace's library
// traces the same page, thresholded, as the anchor; the counter x_potrace is the document's
// speed over potrace's (above 1: faster).

#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "platform/gdi/dib.h"
#include "scan/editor/scan_doc.h"

namespace {

// A page of letter-like strokes and bowls, a few discs and scanner specks, grey on near white.
struct Page {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;  // top row first
};

const Page& ScannedPage(int dpi) {
  static std::map<int, Page> pages;
  auto found = pages.find(dpi);
  if (found != pages.end()) return found->second;
  Page p;
  p.width = 2480 * dpi / 300, p.height = 3508 * dpi / 300;
  p.grey.assign(std::size_t(p.width) * std::size_t(p.height), 235);
  const double s = dpi / 300.0;
  auto put = [&p](int x, int y) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.grey[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = 30;
  };
  std::mt19937 random(20261218);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int row = int(300 * s); row < p.height - int(300 * s); row += int(60 * s)) {
    for (int x = int(250 * s); x < p.width - int(250 * s); x += int(pick(28, 40) * s)) {
      if (pick(0, 9) == 0) continue;
      const int h = int(pick(24, 34) * s), w = int(pick(14, 22) * s), stroke = int(pick(3, 5) * s);
      for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < stroke; ++dx) put(x + dx, row + dy);
      if (pick(0, 1)) {
        const double cx = x + w / 2.0, cy = row + h * 0.65, r = w / 2.0;
        for (int dy = -int(r) - 1; dy <= int(r) + 1; ++dy)
          for (int dx = -int(r) - 1; dx <= int(r) + 1; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d <= r && d >= r - stroke) put(int(cx) + dx, int(cy) + dy);
          }
      }
    }
  }
  for (int i = 0; i < 12; ++i) {
    const int cx = pick(int(300 * s), p.width - int(300 * s)), cy = pick(int(300 * s), p.height - int(300 * s));
    const int r = int(pick(40, 160) * s);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) put(cx + dx, cy + dy);
  }
  for (int i = 0; i < 20000; ++i) put(pick(0, p.width - 1), pick(0, p.height - 1));
  return pages.emplace(dpi, std::move(p)).first->second;
}

scan::PictureHandle PagePicture(int dpi) {
  const Page& page = ScannedPage(dpi);
  plat::Dib dib = plat::Dib::Create(page.width, page.height, 8);
  for (int y = 0; y < page.height; ++y)
    std::copy_n(&page.grey[std::size_t(y) * std::size_t(page.width)], page.width,
                &dib.bits[std::size_t(page.height - 1 - y) * std::size_t(dib.Stride())]);
  scan::PictureHandle picture = std::make_unique<scan::IKImage>(dib.ToPacked());
  scan::IKSetDpi(picture.get(), dpi, dpi);
  return picture;
}

double PotraceSeconds(int dpi) {
  static std::map<int, double> seconds;
  if (seconds.count(dpi)) return seconds[dpi];
  const Page& page = ScannedPage(dpi);
  const int wordBits = int(sizeof(potrace_word) * 8);
  const int dy = (page.width + wordBits - 1) / wordBits;
  std::vector<potrace_word> words(std::size_t(dy) * std::size_t(page.height));
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.grey[std::size_t(y) * std::size_t(page.width) + std::size_t(x)] < 128)
        words[std::size_t(page.height - 1 - y) * std::size_t(dy) + std::size_t(x / wordBits)] |=
            potrace_word(1) << (wordBits - 1 - x % wordBits);
  potrace_bitmap_t bitmap{page.width, page.height, dy, words.data()};
  potrace_param_t* param = potrace_param_default();
  double best = 1e9;
  for (int run = 0; run < 2; ++run) {
    const auto start = std::chrono::steady_clock::now();
    potrace_state_t* state = potrace_trace(param, &bitmap);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    potrace_state_free(state);
  }
  potrace_param_free(param);
  return seconds[dpi] = best;
}

void BM_PageToSymbol(benchmark::State& state) {
  const int dpi = int(state.range(0));
  const scan::PictureHandle picture = PagePicture(dpi);
  double seconds = 0;
  int points = 0;
  for (auto _ : state) {
    scan::CTavikScanDoc doc;
    const auto start = std::chrono::steady_clock::now();
    if (!doc.SetPicture(picture.get(), u"page") || !doc.MakeOutline()) state.SkipWithError("the page was not traced");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    points = doc.GetSymbol().count;
  }
  const double perPage = seconds / double(state.iterations());
  state.counters["points"] = points;
  state.counters["potrace_ms"] = PotraceSeconds(dpi) * 1000;
  state.counters["x_potrace"] = PotraceSeconds(dpi) / perPage;
}
BENCHMARK(BM_PageToSymbol)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
