// Tape mode: a new label made of a few lines of text, each a text box in a cut frame grouped as
// one label and repeated per copy, laid out across the tape; the page then as long as the labels
// need, and printed at once unless the user chose to edit the layout.

#include <algorithm>

#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/tape_mode_dlg.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kCutShapeName = 34096, kLengthExceeds = 34268;
constexpr int kLabelGap = 10;
constexpr int kLongestTape = 20000;  // every tape-mode model's limit
constexpr double kLongestTapeInches = 78.74;

bool IsTapeModeModel(ModelFlags model) {
  constexpr ModelFlags bits = (ModelFlags{1} << 11) | (ModelFlags{1} << 12) | (ModelFlags{1} << 13) |
                              (((ModelFlags{1} << 20) - 1) << 16);
  return (model & bits) != 0;
}

}  // namespace

int CTavikView::TapeModeOrientation(int labelsAcross, ModelFlags model) {
  const int threshold = IsWide200Model(model) ? 2000 : IsWide300Model(model) ? 2740 : 1000;
  return labelsAcross > threshold ? 2 : 1;
}

int CTavikView::TapeModePageLength(int extentAlong, ModelFlags model, bool* lowered) {
  const int length = std::max(extentAlong + 20, IsWideFormatModel(model) ? 300 : 100);
  *lowered = length > kLongestTape;
  return std::min(length, kLongestTape);
}

void CTavikView::OnUpdateFileTapeMode(plat::CmdUI& ui) {
  ui.Enable(IsTapeModeModel(theApp().m_modelFlags) && m_pDoc != nullptr && m_pDoc->m_outputMode == 4);
}

int CTavikView::BuildTapeModeLayout(const CTapeModeDlg& dlg, CTavikDoc::ObjectList& list) {
  const int mx = CTavikApp::InchToTenthMm(dlg.m_fMarginLR), my = CTavikApp::InchToTenthMm(dlg.m_fMarginTB);
  int corner = 0;
  if (dlg.m_bRoundCorner) corner = 2 * std::min(CTavikApp::InchToTenthMm(dlg.m_fCornerRadius), std::min(mx, my));
  const std::u16string name = CTavikApp::LoadStringRes(kCutShapeName);
  const CDrawText::TapeSettings tape = dlg.TapeSettings();
  int farthest = 0;
  for (const std::u16string& line : dlg.m_strText) {
    if (line.empty()) continue;
    auto text = std::make_unique<CDrawText>(plat::Rect{mx, my, mx + dlg.m_nPrintLength, my + dlg.m_nPrintWidth});
    text->m_nColorIndex = 1;
    text->m_pDocument = m_pDoc;
    text->BuildFromTapeSettings(tape, line, false);
    const plat::Rect inner = text->m_rcText;
    std::unique_ptr<CFrame> frame = MakeOutlineShape(ObjectKind::CutFrame, {0, 0, inner.right + mx, inner.bottom + my});
    if (!frame) continue;  // no cut frame class: nothing to build a label of
    SetCutFrameShape(frame.get(), dlg.m_bRoundCorner ? 1 : 0, corner, corner);
    SetCutFrameName(frame.get(), name);
    frame->m_nColorIndex = 1;
    frame->m_pDocument = m_pDoc;
    farthest = std::max(farthest, inner.right + mx);
    CTavikDoc::ObjectList members;
    members.push_back(std::move(frame));
    members.push_back(std::move(text));
    std::unique_ptr<CGroupFrame> group = MakeGroupFromList(members);
    group->m_pDocument = m_pDoc;
    group->SetOutputMode(4);
    CFrame* label = group.get();
    list.push_back(std::move(group));
    for (int copy = 1; copy < dlg.m_nCopies; ++copy) list.push_back(label->CloneForUndo());
  }
  return farthest;
}

void CTavikView::OnFileTapeMode() {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(ID_FILE_TAPE_MODE, u"");
  if (!IsTapeModeModel(app.m_modelFlags) || m_pDoc == nullptr) return;
  const int outputMode = m_pDoc->m_outputMode;
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  if (frame == nullptr || !frame->RenewDocument()) return;
  // The new label came with a new view in place of this one: the command goes on there, and
  // nothing of this view may be touched any more.
  if (auto* view = dynamic_cast<CTavikView*>(frame->GetActiveView())) view->MakeTapeModeLabels(outputMode);
}

void CTavikView::MakeTapeModeLabels(int previousOutputMode) {
  if (m_pDoc == nullptr) return;
  CTavikApp& app = theApp();
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  CTavikDoc& doc = *m_pDoc;
  if (previousOutputMode != 4) {
    doc.m_outputMode = 4;
    if (frame != nullptr) frame->ShowColorBar();
  }

  CTapeModeDlg dlg(nullptr);
  dlg.m_pView = this;
  dlg.m_strFontName = app.m_defaultFont;
  if (dlg.DoModal() != plat::IDOK) return;
  app.m_defaultFont = dlg.m_strFontName;

  CTavikDoc::ObjectList labels;
  const int across = BuildTapeModeLayout(dlg, labels);
  doc.m_layoutMode = 0;
  doc.m_orientation = TapeModeOrientation(across, app.m_modelFlags);
  const bool stopped = PlaceObjectsOnTape(labels, kLabelGap, kLabelGap, false, false) == 1;
  labels.clear();  // what was not placed goes

  const plat::Point extent = CTavikDoc::GetObjectsExtent(doc.GetObjectPointers());
  bool lowered = false;
  doc.m_pageLength = TapeModePageLength(doc.m_orientation == 1 ? extent.y : extent.x, app.m_modelFlags, &lowered);
  MarkRulersDirty();
  PostMessage(plat::WM_COMMAND, ID_REFRESH_SCREEN);
  if (app.m_foundModels != 0) app.BindModelPrinter(app.m_modelFlags, app.m_modelFlags);
  UpdateSizeIndicator(GetSelection(), true);
  doc.UpdatePageUnits();
  if (doc.m_orientation == 1) SetLogicalSize(doc.m_pageWidth, doc.m_pageLength);
  else SetLogicalSize(doc.m_pageLength, doc.m_pageWidth);
  if (stopped || lowered) {
    const std::u16string text = plat::Format(CTavikApp::LoadStringRes(kLengthExceeds), kLongestTapeInches, kLongestTapeInches);
    plat::MessageBox(this, text, {}, plat::MB_OK | plat::MB_ICONINFORMATION);
  }
  if (dlg.m_bPrintAfter == 1) PostMessage(plat::WM_COMMAND, ID_FILE_PRINT);
}
