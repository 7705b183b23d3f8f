// The safety-sign wizard's steps on the shipped templates: opening a symbol sign, one answer
// written on it (the variant reloaded and every tagged object rewritten), and one answer on a
// marking of ten framed cells, and the frame changing step on a marking (the old page destroyed,
// the new one made with its state, the panels refreshed, the preview drawn). Goal: under 100 ms each.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include "design/cut/draw_cut_frame.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/wizards/signs/safety/safety_sign_builder.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/paint_surface.h"

namespace {

// The parts follow the naming of the shipped templates: "[T]2" with "[MT]1[ST]1" is a sign with
// main and sub text, one line of each. The name must match a file in Folder() character for
// character.
constexpr char16_t kSmoking[] = u"[SMBL_PROH]禁止_[S]smoking_[A]横_[P]中_[T]2_[TYPE]M_[MT]1[ST]1_[END].lsb";
constexpr char16_t kCaution[] = u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";

// Process-wide state that the benchmarks share, so it is set up once and not per benchmark.
struct Setup {
  Setup() {
    // The last argument 0 keeps a platform the caller already chose; the settings folder below is
    // set with 1 and replaces any value.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A settings folder of this run's own, gone again at its end.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik_safety_bench_settings-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place. If it fails, dir stays empty
    // and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
    // Comes after the variable is set, so that settings are not served from a folder used before.
    plat::ResetSettingsCache();
    plat::SetProgramResources(plat::Resources(nullptr, plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng")));
    RegisterCutFrameTraits();
    RegisterPictTraits();
    RegisterToraTraits();
    RegisterTextObjectTraits();
    theApp().m_modelFlags = ModelFlags{1} << 23;
  }
  ~Setup() {
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

std::u16string Folder() {
  return plat::FromFileSystemPath(plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RirezIvad" / "Templates");
}

// The first call constructs the static Setup, later calls reuse it, and it is destroyed at program
// exit. The builder is given the address of `doc`, so callers declare the document first and it
// outlives the builder.
std::unique_ptr<SafetySignBuilder> Builder(CTavikDoc& doc) {
  static Setup setup;
  doc.m_outputMode = 4;
  doc.m_pageWidth = 1000;
  auto builder = std::make_unique<SafetySignBuilder>(&doc);
  builder->m_state.ResetWithFolder(Folder());
  return builder;
}

void BM_OpenSymbolSign(benchmark::State& state) {
  CTavikDoc doc;
  auto builder = Builder(doc);
  for (auto _ : state) {
    // The reset is inside the loop, so its cost is part of the measured time.
    builder->m_state.ResetWithFolder(Folder());
    if (builder->OpenTemplate(kSmoking, Folder()) != 1) state.SkipWithError("the template did not open");
  }
}
BENCHMARK(BM_OpenSymbolSign)->Unit(benchmark::kMillisecond);

void BM_StepSymbolSign(benchmark::State& state) {
  CTavikDoc doc;
  auto builder = Builder(doc);
  if (builder->OpenTemplate(kSmoking, Folder()) != 1) state.SkipWithError("the template did not open");
  int n = 0;
  for (auto _ : state) {
    // Works on copies of the current items, so fields not changed here keep what the template gave
    // them.
    SafetyTextItem line1 = builder->m_state.m_items[0], line2 = builder->m_state.m_items[1];
    line1.m_text = u"NO SMOKING " + plat::FromUtf8(std::to_string(++n));
    // Alternates the second main line: n = 1 enables it, n = 2 disables it, so successive passes
    // ask for different line counts.
    line2.m_enabled = n % 2;
    if (builder->SetMainText(line1, line2) != 1) state.SkipWithError("the answer was not written");
  }
}
BENCHMARK(BM_StepSymbolSign)->Unit(benchmark::kMillisecond);

void BM_StepMarkingOfTenCells(benchmark::State& state) {
  CTavikDoc doc;
  auto builder = Builder(doc);
  if (builder->OpenTemplate(kCaution, Folder()) != 1) state.SkipWithError("the template did not open");
  int n = 0;
  for (auto _ : state) {
    SafetyMarkingText text = builder->m_state.m_markingText;
    text.m_cellCount = 10;
    text.m_frame = 1;
    // The counter makes the text differ on every pass, so no answer repeats the one before.
    text.m_item.m_text = u"CAUTION " + plat::FromUtf8(std::to_string(++n));
    if (builder->SetMarkingText(text) != 1) state.SkipWithError("the answer was not written");
  }
}
BENCHMARK(BM_StepMarkingOfTenCells)->Unit(benchmark::kMillisecond);

void BM_FrameStepChange(benchmark::State& state) {
  CTavikDoc doc;
  // The returned builder is dropped at once; the call is for Setup and the document's mode and
  // width. The dialog works with its own builder, reached through dlg.Builder().
  Builder(doc);
  CSafetyWizardDlg dlg;
  dlg.SetResultDocument(&doc);
  if (!dlg.Create()) state.SkipWithError("the frame's dialog did not open");
  dlg.ShowMarkingFirstStep();
  dlg.Builder().m_state.ResetWithFolder(Folder());
  if (dlg.OpenTemplate(kCaution, Folder()) != 1) state.SkipWithError("the template did not open");
  // Made once before the loop, so creating the surface is not timed.
  plat::PaintSurface surface({300, 210}, 0);
  int step = 2;
  for (auto _ : state) {
    // Starting from 2, the passes show 7, 2, 7 and so on, so two passes in a row never ask for the
    // same step.
    step = step == 2 ? 7 : 2;
    dlg.ShowStep(CSafetyWizardDlg::kMarkingPath, step);
    dlg.PaintPreview(surface);
  }
  dlg.DestroyWindow();
}
BENCHMARK(BM_FrameStepChange)->Unit(benchmark::kMillisecond);

}  // namespace
