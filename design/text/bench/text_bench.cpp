// Layout and outlines of a label of 1,000 text boxes of 20 characters each: every box fits its
// text to its frame (glyphs recorded, fitted and measured), against an anchor measured in the
// same run: one recording of the same 20,000 characters' outlines through the drawing layer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "design/text/bench/text_bench_kit.h"
#include "design/text/draw_text.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kBoxes = 1000;
const std::u16string kText = u"Label text 0123 \u65e5\u672c\u8a9eAB";  // 20 characters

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

void RecordAll(plat::Dc& dc) { text_bench::RecordRuns(dc, kBoxes, kText); }

void BM_FitLabelOfTextBoxes(benchmark::State& state) {
  auto boxes = Label();
  for (auto _ : state) FitAll(boxes);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_FitLabelOfTextBoxes)->Unit(benchmark::kMillisecond);

// The anchor: the drawing layer recording the same characters as one run per box.
void BM_AnchorRecordRuns(benchmark::State& state) {
  auto dc = text_bench::AnchorDc();
  for (auto _ : state) RecordAll(*dc);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_AnchorRecordRuns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto boxes = Label();
  auto dc = text_bench::AnchorDc();
  const double fit = text_bench::BestMs([&] { FitAll(boxes); });
  const double anchor = text_bench::BestMs([&] { RecordAll(*dc); });
  std::printf("layout of %d text boxes: %.1f ms, %.2f x the anchor (recording the runs: %.1f ms); goal 100 ms: %.2f\n",
              kBoxes, fit, fit / anchor, anchor, fit / 100.0);
  return 0;
}
