// The Bordering command on a label of 200 characters of text (four lines of 50) at Fine, the
// dialog answered at once: its time as a ratio to the 0.5 s goal (below 1 meets it), the line's
// undo step taken back after each run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "design/cut/draw_cut_fuchidore.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/bordering_dlg.h"
#include "design/view/object_commands.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

namespace {

// Times the command from routing to return, with hooks answering the dialog and any message box so
// that no run waits for a user. The environment is prepared during static initialisation, the
// document and view are built once, and the runs share them. Each run selects everything, makes
// the line and undoes it, so the next starts from the same four texts.
const bool kEnvironment = [] {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_bordering_bench_settings";
  // The last argument 0 keeps a value already set in the environment, so a caller can choose
  // another folder or platform.
  setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The dialog's template comes from the program's resources.
  auto english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng");
  if (english) plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
  return true;
}();

class BenchFrame : public CDocumentFrame {};

void BM_BorderTwoHundredCharacters(benchmark::State& state) {
  (void)kEnvironment;
  RegisterDocumentObjectTraits();
  RegisterTextObjectTraits();
  RegisterCutFuchidoreTraits();
  theApp().m_modelFlags = ModelFlags{1} << 23;  // a model with a cutter
  BenchFrame frame;
  CTavikDoc::SetMainFrame(&frame);
  CTavikDoc doc;
  doc.m_pageLength = 3200;
  doc.m_pageWidth = 700;
  const std::u16string line = u"Wire 14 AWG, 600 V: L1-L2-L3 to panel B, row 7/12.";  // 50 characters
  for (int i = 0; i < 4; ++i) {
    // The boxes step down by 140 and are 120 high: the last spans 480 to 600, inside the page
    // width of 700.
    const plat::Rect box{100, 60 + i * 140, 3000, 180 + i * 140};
    auto text = std::make_unique<CDrawText>(box);
    text->m_strFaceName = u"Liberation Sans";
    text->SetText(line);
    text->m_rcText = box;
    text->RecalcLayout();
    doc.AddObject(std::move(text));
  }
  CTavikView view;
  view.AttachDocument(&doc);
  view.CreateView(nullptr, {0, 0, 1200, 900});
  // The cast to a reference throws if a different dialog opens.
  plat::ScopedModalDialogHook answer([](plat::Dialog& d) {
    auto& dlg = dynamic_cast<CFuchidoreUIDlg&>(d);
    dlg.TypeText(CFuchidoreUIDlg::IDC_WIDTH, u"0.08");
    dlg.ClickButton(CFuchidoreUIDlg::IDC_FINE);
    dlg.ClickButton(plat::IDOK);
  });
  std::string message;
  // The box's text is kept for the error report below.
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    message = plat::ToUtf8(r.text);
    return plat::IDOK;
  });
  double seconds = 0;
  for (auto _ : state) {
    view.OnEditSelectAll();
    const auto start = std::chrono::steady_clock::now();
    view.RouteCommand(ID_OBJECT_FUCHIDORE);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Four texts and the new line make five objects; any other count ends the benchmark with an
    // error.
    if (doc.GetObjects().size() != 5) {
      state.SkipWithError(("no bordering line was made: " + message).c_str());
      break;
    }
    // Undo runs after the clock is read, so its time is not counted.
    doc.OnEditUndo();
  }
  // Five runs totalling 1.5 s average 0.3 s, which gives 0.6.
  state.counters["of_500ms_goal"] = seconds / double(state.iterations()) / 0.5;
  view.AttachDocument(nullptr);
  view.DestroyWindow();
  // The frame is a local, so the static pointer to it is cleared before it goes.
  CTavikDoc::SetMainFrame(nullptr);
}
BENCHMARK(BM_BorderTwoHundredCharacters)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
