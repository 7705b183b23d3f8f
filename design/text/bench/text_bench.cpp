// Layout and outlines of a label of 1,000 text boxes of 20 characters each: every box fits its
// text to its frame (glyphs recorded, fitted and measured), against an anchor measured in the
// same run: one recording of the same 20,000 characters' outlines through the drawing layer.

#include <benchmark/benchmark.h>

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

void BM_FitLabelOfTextBoxes(benchmark::State& state) {
  auto boxes = Label();
  for (auto _ : state) {
    for (auto& t : boxes) {
      int ratio;
      double spacing;
      benchmark::DoNotOptimize(t->CalcFittedFont(&ratio, &spacing));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_FitLabelOfTextBoxes)->Unit(benchmark::kMillisecond);

// The anchor: the drawing layer recording the same characters as one run per box.
void BM_AnchorRecordRuns(benchmark::State& state) {
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.SelectObject(plat::Font::Create(1000, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET,
                                     plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, u"IPAGothic"));
  for (auto _ : state) {
    for (int i = 0; i < kBoxes; ++i) {
      dc.BeginPath();
      dc.TextOut(0, 0, kText);
      dc.EndPath();
      std::vector<plat::Point> p;
      std::vector<std::uint8_t> t;
      benchmark::DoNotOptimize(dc.GetPath(p, t));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_AnchorRecordRuns)->Unit(benchmark::kMillisecond);

}  // namespace
