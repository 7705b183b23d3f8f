// One keystroke in a wizard's text box: the page takes the text and the wizard redraws its
// preview at once (a fresh copy of the label laid out and drawn in the preview frame), for the
// marking, label and placement previews of the wrap-around and flag wizards. Goal: under 30 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/flagp_page2.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/wrap_around_page2.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/message_box.h"

namespace {

struct Setup {
  Setup() {
    const auto dir = std::filesystem::temp_directory_path() / "tavik_wire_wizard_bench_settings";
    setenv("TAVIK_SETTINGS_DIR", dir.c_str(), 1);
    plat::ResetSettingsCache();
    plat::SetProgramResources(plat::Resources(nullptr, plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng")));
    theApp().FillColorTable(RGB(255, 255, 255), {}, {});
  }
};

class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  std::array<std::uint32_t, 5> GetScreenColors() const override { return {RGB(200, 200, 200), RGB(255, 255, 160), 0, 0, 0}; }
  CTavikDoc* doc = nullptr;
};

// A stand-in for the shape pages (built apart): the label keeps its cross-section, and every
// keystroke lays it out again as with the real page.
plat::DialogTemplate PageTemplate() {
  plat::DialogTemplate t;
  t.size = {271, 259};
  t.styles.insert("CHILD");
  return t;
}
struct WrapShape : CWrapAroundShapePage {
  WrapShape() : CWrapAroundShapePage(PageTemplate(), nullptr) {}
  double CheckedValue(unsigned) const override { return 0.5; }
  void RenderDiagram() override {}
  void ApplyTo(CWrapAround&) const override {}
};
struct FlagShape : CFlagShapePage {
  FlagShape() : CFlagShapePage(PageTemplate(), nullptr) {}
  double CheckedValue(unsigned) const override { return 0.5; }
  void RenderDiagram() override {}
  void ApplyTo(CFlagTypeP&) const override {}
  bool UpsideDown() const override { return false; }
};

template <class Dlg, class Label, class Type>
void Keystrokes(benchmark::State& state, Label& label, int mode, Type type) {
  static Setup setup;
  CWrapAroundDlg::shapePageFactory = [](CWrapAroundDlg&) -> std::unique_ptr<CWrapAroundShapePage> {
    return std::make_unique<WrapShape>();
  };
  CFlagTypePDlg::shapePageFactory = [](CFlagTypePDlg&) -> std::unique_ptr<CFlagShapePage> {
    return std::make_unique<FlagShape>();
  };
  CTavikDoc doc;
  doc.m_pageWidthMm = 24;
  View view;
  view.doc = &doc;
  Dlg dlg;
  dlg.view = &view;
  dlg.label = &label;
  dlg.workingCopy.reset(static_cast<Label*>(label.CloneForUndo().release()));
  dlg.currentPage = 1;
  const plat::ScopedMessageBoxHook quiet([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    auto& wizard = static_cast<Dlg&>(d);
    wizard.previewMode = mode;
    int n = 0;
    for (auto _ : state) type(*wizard.textPage, ++n % 2 ? u"CABLE W12-7" : u"CABLE W12-8");
    wizard.EndDialog(plat::IDCANCEL);
  });
  dlg.DoModal();
}

void BM_WrapAroundKeystroke(benchmark::State& state) {
  CWrapAround label(plat::Rect{0, 0, 0, 0}, 0);
  label.fontName = label.textBox->m_strFaceName = u"Liberation Sans";
  label.repeatCode = 3;
  label.EndTrack(nullptr, 0);
  Keystrokes<CWrapAroundDlg>(state, label, int(state.range(0)), [](CWrapAroundPage2& p, const char16_t* text) {
    p.TypeText(CWrapAroundPage2::IDC_TEXT, text);
  });
}
BENCHMARK(BM_WrapAroundKeystroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FlagKeystroke(benchmark::State& state) {
  CFlagTypeP label(plat::Rect{0, 0, 0, 0}, 3);
  label.fontName = u"Liberation Sans";
  label.text1Box->m_strFaceName = label.text2Box->m_strFaceName = label.fontName;
  label.EndTrack(nullptr, 0);
  Keystrokes<CFlagTypePDlg>(state, label, int(state.range(0)), [](CFlagpPage2& p, const char16_t* text) {
    p.TypeText(CFlagpPage2::IDC_TEXT1, text);
  });
}
BENCHMARK(BM_FlagKeystroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
