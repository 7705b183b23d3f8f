// The layout view's colour commands: an ink colour for the selected objects and the view's
// current colour, the process-colour swatches of the colour bar, and the screen colours.

#include <algorithm>

#include "design/document/draw_tool.h"
#include "design/shell/dialogs/extra_dlg.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"

namespace {

// The one is already a ModelFlags before the shift, so Bit(32) is worked out in that type's width
// and not in int's.
constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }


}  // namespace

// A swatch's index is its distance from the first swatch plus 12, so the third swatch gives 14;
// this needs the swatch ids to stay consecutive. Other ids are looked up in kColorCommands, and -1
// means the id is no colour command.
int ColorIndexOfCommand(unsigned id) {
  if (id >= IDC_COLOR_SWATCH_FIRST && id <= IDC_COLOR_SWATCH_LAST) return 12 + int(id - IDC_COLOR_SWATCH_FIRST);
  for (const ColorCommand& c : kColorCommands)
    if (c.id == id) return c.index;
  return -1;
}

// The output mode is tested first and rules out every index; an index without a case of its own
// then depends on nothing else.
bool IsColorCommandEnabled(int index, ModelFlags model, int outputMode) {
  if (!OutputModePrints(outputMode)) return false;
  switch (index) {
    case 5:
    // One of these four bits is enough to refuse: a model with only bit 24 set loses 5 and 9 but
    // keeps 6 and 10, which bit 25 alone rules out.
    case 9: return (model & (Bit(16) | Bit(24) | Bit(25) | Bit(32))) == 0;
    case 6:
    case 10: return (model & Bit(25)) == 0;
    case 38:
    case 39:
    case 40: return IsCustomColorModel(model);
    default: return true;
  }
}

// The current colour and the tool pane change before the document is looked at, so a choice counts
// even with nothing selected.
void CTavikView::ApplyColor(int index) {
  m_nCurColor = index;
  CTavikDoc* doc = GetDocument();
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) frame->RefreshToolPane(doc, this);
  if (doc == nullptr) return;
  BeginUndoStep();
  bool changed = false;
  for (CFrame* obj : m_selection) {
    if (obj->SetColorIndex(index)) {
      changed = true;
      // Tables and groups keep the flags their cells and members carry.
      if (!IsObjectKind(obj, {ObjectKind::Table, ObjectKind::Group})) obj->SetCmykPrint(IsProcessColor(index) ? 1 : 0);
    }
    InvalObj(obj);
  }
  // The step is closed on both outcomes, and the flag tells it whether at least one object
  // accepted the colour.
  EndUndoStep(changed);
  if (changed) doc->SetModifiedFlag(true);
}

void CTavikView::OnColorCommand(unsigned id) {
  const int index = ColorIndexOfCommand(id);
  if (index >= 0) ApplyColor(index);
}

void CTavikView::OnUpdateColorCommand(plat::CmdUI& ui) {
  const int index = ColorIndexOfCommand(ui.id());
  const CTavikDoc* doc = GetDocument();
  ui.Enable(doc != nullptr && IsColorCommandEnabled(index, theApp().m_modelFlags, doc->m_outputMode));
  ui.SetRadio(m_nCurColor == index);
}

void CTavikView::OnColorCmyk() {
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  if (frame == nullptr) return;
  if (frame->AreColorButtonsShown()) frame->HideColorButtons();
  else frame->ShowColorButtons();
  frame->RefreshToolPane(GetDocument(), this);
  InvalidateAll();
}

void CTavikView::OnUpdateColorCmyk(plat::CmdUI& ui) {
  const CTavikDoc* doc = GetDocument();
  const CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  ui.Enable(doc != nullptr && OutputModePrints(doc->m_outputMode) && IsCmykModel(theApp().m_modelFlags) &&
            frame != nullptr && frame->IsProcessColorAllowed());
  // The mark follows the current colour, not whether the colour buttons are shown.
  ui.SetRadio(IsProcessColor(m_nCurColor));
}

void CTavikView::OnColorBarClose() {
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) {
    frame->HideColorButtons();
    frame->RefreshToolPane(GetDocument(), this);
  }
  InvalidateAll();
}

// The dialog itself runs from the application's handler; the view says when it may.
void CTavikView::OnUpdateCustomColorSetting(plat::CmdUI& ui) { ui.Enable(IsCustomColorModel(theApp().m_modelFlags)); }

void CTavikView::OnExtColorSet() {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(ID_EXT_COLOR_SET, u"");
  CExtraDlg dialog(this);
  // The order here must match CExtraDlg's indices, by which the colours are read back below.
  dialog.m_screenColors = {m_crBack, m_crSheet, m_crGrid, m_crLabel, m_crGuide};
  // The dialog edits its own copy, so leaving it without OK changes no view colour, table entry or
  // setting.
  if (dialog.DoModal() != plat::IDOK) return;
  const auto& c = dialog.m_screenColors;
  m_crBack = c[CExtraDlg::kBackground];
  m_crSheet = c[CExtraDlg::kSheet];
  m_crGrid = c[CExtraDlg::kGridLine];
  m_crLabel = c[CExtraDlg::kLabel];
  m_crGuide = c[CExtraDlg::kGuide];
  // Colour index 0 and its second copy draw in the sheet colour.
  app.m_colorTable[0] = m_crSheet;
  app.m_colorTable[36] = m_crSheet;
  app.SetRegSetting(kSetBackColor, m_crBack);
  app.SetRegSetting(kSetSheetColor, m_crSheet);
  app.SetRegSetting(kSetGridColor, m_crGrid);
  app.SetRegSetting(kSetLabelColor, m_crLabel);
  app.SetRegSetting(kSetGuideColor, m_crGuide);
  InvalidateAll();
}
