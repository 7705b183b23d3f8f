// Layout of a label of 1,000 text boxes with border of 60 characters each, wrapped at their
// width (glyphs recorded, fitted, measured, wrapped and placed), against an anchor measured in
// the same run: one recording of the same 60,000 characters' outlines through the drawing layer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "design/bordertext/draw_frame_text.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int kBoxes = 1000;
// 60 characters with spaces to break at.
const std::u16string kText = u"Keep this door closed. Fire exit \u65e5\u672c\u8a9e 0123 keep clear at all times";

const bool kPrivateSettings = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_bench_settings";
  return setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0) == 0;
}();

std::vector<std::unique_ptr<CDrawFrameText>> Label() {
  std::vector<std::unique_ptr<CDrawFrameText>> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    auto t = std::make_unique<CDrawFrameText>(plat::Rect{0, i * 300, 900 + i % 7 * 50, i * 300 + 280});
    t->m_strFaceName = u"IPAGothic";
    t->m_strText = kText.substr(0, 60);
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

std::unique_ptr<plat::Dc> AnchorDc() {
  auto dc = std::make_unique<plat::Dc>(plat::Dc::CreateCompatibleDc(nullptr));
  dc->SelectObject(plat::Font::Create(1000, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET,
                                      plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, u"IPAGothic"));
  return dc;
}

void RecordAll(plat::Dc& dc) {
  for (int i = 0; i < kBoxes; ++i) {
    dc.BeginPath();
    dc.TextOut(0, 0, kText.substr(0, 60));
    dc.EndPath();
    std::vector<plat::Point> p;
    std::vector<std::uint8_t> t;
    benchmark::DoNotOptimize(dc.GetPath(p, t));
  }
}

void BM_LayOutLabelOfBorderedBoxes(benchmark::State& state) {
  auto boxes = Label();
  for (auto _ : state) LayOutAll(boxes);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_LayOutLabelOfBorderedBoxes)->Unit(benchmark::kMillisecond);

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
  const double layout = BestMs([&] { LayOutAll(boxes); });
  const double anchor = BestMs([&] { RecordAll(*dc); });
  std::printf(
      "layout of %d wrapped boxes with border: %.1f ms, %.2f x the anchor (recording the runs: %.1f ms); goal 200 "
      "ms: %.2f\n",
      kBoxes, layout, layout / anchor, anchor, layout / 200.0);
  return 0;
}
