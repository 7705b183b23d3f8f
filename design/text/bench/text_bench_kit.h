#pragma once
// What the text kinds' benchmarks share: settings of their own (a run never reads or changes the
// user's), the anchor every layout is weighed against (the drawing layer recording the same
// characters' outlines as one run per box) and the best-of-five timing the summary line prints.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"

namespace text_bench {

inline const bool kPrivateSettings = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_bench_settings";
  return setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0) == 0;
}();

inline std::unique_ptr<plat::Dc> AnchorDc() {
  auto dc = std::make_unique<plat::Dc>(plat::Dc::CreateCompatibleDc(nullptr));
  dc->SelectObject(plat::Font::Create(1000, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET,
                                      plat::OUT_TT_PRECIS, plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, u"IPAGothic"));
  return dc;
}

// `boxes` recordings of `text` as one path each.
inline void RecordRuns(plat::Dc& dc, int boxes, const std::u16string& text) {
  for (int i = 0; i < boxes; ++i) {
    dc.BeginPath();
    dc.TextOut(0, 0, text);
    dc.EndPath();
    std::vector<plat::Point> p;
    std::vector<std::uint8_t> t;
    benchmark::DoNotOptimize(dc.GetPath(p, t));
  }
}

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

}  // namespace text_bench
