// Layout and outlines of a label of 1,000 text boxes of 20 characters each: every box fits its
// text to its frame (glyphs recorded, fitted and measured), against an anchor measured in the
// same run: one recording of the same 20,000 characters' outlines through the drawing layer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "design/text/draw_text.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kBoxes = 1000;
const std::u16string kText = u"Label text 0123 \u65e5\u672c\u8a9eAB";  // 20 characters

const bool kPrivateSettings = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_bench_settings";
  return setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0) == 0;
}();

std::vector<std::unique_ptr<CDrawText>> Label() {
  std::vector<std::unique_ptr<CDrawText>> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    auto t = std::make_unique<CDrawText>(plat::Rect{0, i * 60, 800 + i % 7 * 50, i * 60 + 50});
    t->m_strFaceName = u"IPAGothic";
    t->m_strText = kText;
    t->m_nCharCount = std::uint16_t(kText.size());
    t->m_rcText = t->m_rcBase;
    boxes.push_back(std::move(t));
  }
  return boxes;
}

void FitAll(std::vector<std::unique_ptr<CDrawText>>& boxes) {
  for (auto& t : boxes) {
    int ratio;
    double spacing;
    benchmark::DoNotOptimize(t->CalcFittedFont(&ratio, &spacing));
  }
}

std::unique_ptr<plat::Dc> AnchorDc() {
  auto dc = std::make_unique<plat::Dc>(plat::Dc::CreateCompatibleDc(nullptr));
  dc->SelectObject(plat::Font::Create(1000, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET,
                                      plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, u"IPAGothic"));
  return dc;
}

void RecordAll(plat::Dc& dc) {
  for (int i = 0; i < kBoxes; ++i) {
    dc.BeginPath();
    dc.TextOut(0, 0, kText);
    dc.EndPath();
    std::vector<plat::Point> p;
    std::vector<std::uint8_t> t;
    benchmark::DoNotOptimize(dc.GetPath(p, t));
  }
}

void BM_FitLabelOfTextBoxes(benchmark::State& state) {
  auto boxes = Label();
  for (auto _ : state) FitAll(boxes);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_FitLabelOfTextBoxes)->Unit(benchmark::kMillisecond);

// The anchor: the drawing layer recording the same characters as one run per box.
void BM_AnchorRecordRuns(benchmark::State& state) {
  auto dc = AnchorDc();
  for (auto _ : state) RecordAll(*dc);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_AnchorRecordRuns)->Unit(benchmark::kMillisecond);

// The best of five runs, in milliseconds.
template <class F>
double BestMs(F f) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto boxes = Label();
  auto dc = AnchorDc();
  const double fit = BestMs([&] { FitAll(boxes); });
  const double anchor = BestMs([&] { RecordAll(*dc); });
  std::printf("layout of %d text boxes: %.1f ms, %.2f x the anchor (recording the runs: %.1f ms); goal 100 ms: %.2f\n",
              kBoxes, fit, fit / anchor, anchor, fit / 100.0);
  return 0;
}
