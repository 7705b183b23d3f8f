// The GHS wizard's steps on the shipped template of nine pictograms: opening it, and one answer
// written (the sub-template reloaded and every tagged object rewritten). Goal: under 100 ms each.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/picture/color_symbol.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_label_builder.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace {

constexpr char16_t kNine[] = u"Landscape[GHS]Label_[P]9_[W]1_[S]1_[R]1_[END].lgb";

struct Setup {
  Setup() {
    // A settings folder of this run's own, gone again at its end.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik_ghs_bench_settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
    plat::ResetSettingsCache();
    plat::SetProgramResources(plat::Resources(nullptr, plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng")));
    RegisterColorSymbolTraits();
    RegisterCutFrameTraits();
    RegisterFrameTextTraits();
    theApp().m_modelFlags = ModelFlags{1} << 23;
  }
  ~Setup() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

std::u16string Folder() {
  return plat::FromFileSystemPath(plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo" / "Templates");
}

// A builder past the start page on `doc`, a print-and-cut label.
std::unique_ptr<GhsLabelBuilder> Builder(CTavikDoc& doc) {
  static Setup setup;
  doc.m_outputMode = 4;
  auto builder = std::make_unique<GhsLabelBuilder>(&doc);
  builder->m_state.Reset();
  builder->m_bStartMode = false;
  return builder;
}

void BM_OpenNinePictograms(benchmark::State& state) {
  CTavikDoc doc;
  auto builder = Builder(doc);
  for (auto _ : state) {
    builder->m_state.Reset();
    if (builder->OpenTemplate(kNine, Folder()) != 1) state.SkipWithError("the template did not open");
  }
}
BENCHMARK(BM_OpenNinePictograms)->Unit(benchmark::kMillisecond);

void BM_StepNinePictograms(benchmark::State& state) {
  CTavikDoc doc;
  auto builder = Builder(doc);
  if (builder->OpenTemplate(kNine, Folder()) != 1) state.SkipWithError("the template did not open");
  int n = 0;
  for (auto _ : state) {
    GhsTextItem item{1, kGhsSubstanceName, u"Acetone " + plat::FromUtf8(std::to_string(++n)), 1, 1};
    if (builder->SetTextItem(item) != 1) state.SkipWithError("the answer was not written");
  }
}
BENCHMARK(BM_StepNinePictograms)->Unit(benchmark::kMillisecond);

}  // namespace
