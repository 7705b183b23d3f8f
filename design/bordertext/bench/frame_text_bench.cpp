// Layout of a label of 1,000 text boxes with border of 60 characters each, wrapped at their
// width (glyphs recorded, fitted, measured, wrapped and placed), against an anchor measured in
// the same run: one recording of the same 60,000 characters' outlines through the drawing layer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "design/bordertext/draw_frame_text.h"
#include "design/text/bench/text_bench_kit.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kBoxes = 1000;
// 60 characters with spaces to break at.
const std::u16string kText = u"Keep this door closed. Fire exit \u65e5\u672c\u8a9e 0123 keep clear at all times";
const std::u16string kRun = kText.substr(0, 60);

std::vector<std::unique_ptr<CDrawFrameText>> Label() {
  std::vector<std::unique_ptr<CDrawFrameText>> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    auto t = std::make_unique<CDrawFrameText>(plat::Rect{0, i * 300, 900 + i % 7 * 50, i * 300 + 280});
    t->m_strFaceName = u"IPAGothic";
    t->m_strText = kRun;
    t->m_nTextLength = 60;
    t->m_nCharHeight = 40;
    t->m_bAutoLineBreak = 1;
    t->m_nLineBreakMode = i % 2;
    boxes.push_back(std::move(t));
  }
  return boxes;
}

void LayOutAll(std::vector<std::unique_ptr<CDrawFrameText>>& boxes) {
  for (auto& t : boxes) {
    int percent;
    double spacing;
    t->GetTextBox(&percent, &spacing);
    benchmark::DoNotOptimize(percent);
  }
}

void RecordAll(plat::Dc& dc) { text_bench::RecordRuns(dc, kBoxes, kRun); }

void BM_LayOutLabelOfBorderedBoxes(benchmark::State& state) {
  auto boxes = Label();
  for (auto _ : state) LayOutAll(boxes);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_LayOutLabelOfBorderedBoxes)->Unit(benchmark::kMillisecond);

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
  const double layout = text_bench::BestMs([&] { LayOutAll(boxes); });
  const double anchor = text_bench::BestMs([&] { RecordAll(*dc); });
  std::printf(
      "layout of %d wrapped boxes with border: %.1f ms, %.2f x the anchor (recording the runs: %.1f ms); goal 200 "
      "ms: %.2f\n",
      kBoxes, layout, layout / anchor, anchor, layout / 200.0);
  return 0;
}
