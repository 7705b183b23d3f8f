// The GHS wizard's windows on the shipped template of nine pictograms: the wizard opened to its
// start page, and a step change with the label rewritten (the page made, the sub-template
// reloaded with every answer, frame and page drawn). Goal: under 100 ms each.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/picture/color_symbol.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

namespace {

constexpr char16_t kNine[] = u"Landscape[GHS]Label_[P]9_[W]1_[S]1_[R]1_[END].lgb";

const bool kEnvironment = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_ghs_wizard_bench_settings";
  setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  plat::ResetSettingsCache();
  plat::SetProgramResources(plat::Resources(nullptr, plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng")));
  RegisterColorSymbolTraits();
  RegisterCutFrameTraits();
  RegisterFrameTextTraits();
  theApp().m_modelFlags = ModelFlags{1} << 23;
  return true;
}();

std::u16string Folder() {
  return plat::FromFileSystemPath(plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo" / "Templates");
}

void BM_OpenWizard(benchmark::State& state) {
  (void)kEnvironment;
  CTavikDoc doc;
  doc.m_outputMode = 4;
  for (auto _ : state) {
    CGhsWizardDlg dlg;
    dlg.SetResultDocument(&doc);
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      if (static_cast<CGhsWizardDlg&>(d).CurrentPage() == nullptr) state.SkipWithError("no start page");
      d.widget()->repaint();
      d.EndDialog(plat::IDCANCEL);
    });
    if (dlg.DoModal() != plat::IDCANCEL) state.SkipWithError("the wizard did not run");
  }
}
BENCHMARK(BM_OpenWizard)->Unit(benchmark::kMillisecond);

void BM_StepChangeNinePictograms(benchmark::State& state) {
  (void)kEnvironment;
  CTavikDoc doc;
  doc.m_outputMode = 4;
  CGhsWizardDlg dlg;
  dlg.SetResultDocument(&doc);
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& wizard = static_cast<CGhsWizardDlg&>(d);
    wizard.StartNewLabel();
    wizard.m_builder.m_state.Reset();
    if (wizard.OpenTemplate(kNine, Folder()) != 1) state.SkipWithError("the template did not open");
    int n = 0;
    for (auto _ : state) {
      // The last step and back to the search's neighbour, each with an answer written.
      wizard.ShowStep(false, ++n % 2 == 0 ? 10 : 1);
      GhsTextItem item{1, kGhsSubstanceName, u"Acetone", 1, 1};
      if (wizard.m_builder.m_state.IsValid() && wizard.m_builder.SetTextItem(item) != 1)
        state.SkipWithError("the answer was not written");
      wizard.RefreshCurrent();
      d.widget()->repaint();
      if (!wizard.m_builder.m_state.IsValid()) wizard.OpenTemplate(kNine, Folder());
    }
    d.EndDialog(plat::IDCANCEL);
  });
  dlg.DoModal();
}
BENCHMARK(BM_StepChangeNinePictograms)->Unit(benchmark::kMillisecond);

}  // namespace
