// The layout view's conversions between printed artwork and cutter data: Convert to Cut replaces
// each selected printable object by the cut shape of its outline, Convert to Print replaces each
// selected cut frame or bordering line by a printable shape in the current colour.

#include <algorithm>

#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgOverflowDeleted = 34301;

bool CanConvertToCut(const CFrame* obj) {
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) return group->HasConvertibleMember();
  return IsCutConvertible(obj);
}

bool IsCutShape(const CFrame* obj) { return IsObjectKind(obj, {ObjectKind::CutFrame, ObjectKind::CutFuchidore}); }

// Whether a bordered text box, alone or inside a group, has characters outside its box.
bool OverflowsItsBox(CFrame* obj) {
  std::int32_t overflow = 0;
  if (auto* group = dynamic_cast<CGroupFrame*>(obj)) group->ApplyFrameTextSetting(&overflow);
  else if (IsObjectKind(obj, ObjectKind::FrameText)) FrameTextRecalcLayout(obj, &overflow);
  return overflow != 0;
}

// Puts `shape` in the place of `old`: appended to the document and selected; `old` is removed
// and deleted.
void Replace(CTavikView& view, CFrame* old, std::unique_ptr<CFrame> shape) {
  CTavikDoc* doc = view.GetDocument();
  view.Select(doc->AddObject(std::move(shape)), true, false);
  doc->Remove(old);
}

// The end of a conversion: the view repainted, and a change kept as one step.
void Finish(CTavikView& view, bool withUndo, bool changed) {
  view.InvalidateAll();
  if (withUndo && changed) view.EndUndoStep(true);
  if (changed) view.GetDocument()->SetModifiedFlag(true);
}

}  // namespace

std::vector<CFrame*> CTavikView::SelectionInDocumentOrder() const {
  std::vector<CFrame*> list = m_selection;
  if (m_pDoc != nullptr)
    std::stable_sort(list.begin(), list.end(),
                     [this](CFrame* a, CFrame* b) { return m_pDoc->GetObjectIndex(a) < m_pDoc->GetObjectIndex(b); });
  return list;
}

bool CTavikView::ConfirmTextOverflow(const std::vector<CFrame*>& list) {
  // Every box is checked, so that each reports; one question covers them all.
  bool overflow = false;
  for (CFrame* obj : list) overflow = OverflowsItsBox(obj) || overflow;
  return !overflow ||
         plat::MessageBoxById(kMsgOverflowDeleted, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2,
                              this) != plat::IDCANCEL;
}

void CTavikView::ConvertSelectionToCut(bool withUndo, bool askAboutOverflow) {
  CTavikApp& app = theApp();
  if (m_pDoc == nullptr || !app.IsCutterModel(app.m_modelFlags) || m_pDoc->m_layoutMode == 1) return;
  if (withUndo) BeginUndoStep();
  const std::vector<CFrame*> work = SelectionInDocumentOrder();
  if (askAboutOverflow && !ConfirmTextOverflow(work)) return;
  bool changed = false;
  for (CFrame* obj : work) {
    if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
      if (!group->ConvertMembersToCutShapes()) continue;
      group->RecalcLayout();
      // The group goes to the front and takes the document's output mode.
      std::unique_ptr<CFrame> taken = m_pDoc->Remove(group);
      Select(m_pDoc->AddObject(std::move(taken)), true, false);
      changed = true;
    } else if (IsCutConvertible(obj)) {
      std::unique_ptr<CFrame> shape = obj->CreateCutShape();
      if (!shape) continue;
      Replace(*this, obj, std::move(shape));
      changed = true;
    }
  }
  Finish(*this, withUndo, changed);
}

void CTavikView::ConvertSelectionToPrint(bool withUndo) {
  if (m_pDoc == nullptr) return;
  if (withUndo) BeginUndoStep();
  bool changed = false;
  for (CFrame* obj : SelectionInDocumentOrder()) {
    if (!IsCutShape(obj)) continue;
    std::unique_ptr<CFrame> shape = MakePrintShape(obj, m_nCurColor);
    if (!shape) continue;
    Replace(*this, obj, std::move(shape));
    changed = true;
  }
  Finish(*this, withUndo, changed);
}

void CTavikView::OnObjectChnCutf() {
  theApp().m_commandLog.Write(ID_OBJECT_CHN_CUTF, u"");
  if (m_selection.empty()) return;
  ConvertSelectionToCut(true, true);
  SyncTextToolState();
}

void CTavikView::OnObjectChnPrintdata() {
  theApp().m_commandLog.Write(ID_OBJECT_CHN_PRINTDATA, u"");
  if (!m_selection.empty()) ConvertSelectionToPrint(true);
}

namespace {

// The two conversions' rules once the cell tool and a cell selection are ruled out.
bool CutRuleHolds(const CTavikView& view) {
  const CTavikApp& app = theApp();
  const CTavikDoc* doc = view.GetDocument();
  const auto& selection = view.m_selection;
  return doc != nullptr && app.IsCutterModel(app.m_modelFlags) && doc->m_layoutMode != 1 &&
         std::any_of(selection.begin(), selection.end(), CanConvertToCut);
}

bool PrintRuleHolds(const CTavikView& view) {
  const CTavikDoc* doc = view.GetDocument();
  const auto& selection = view.m_selection;
  return doc != nullptr && doc->m_outputMode != 2 && std::any_of(selection.begin(), selection.end(), IsCutShape);
}

}  // namespace

void CTavikView::OnUpdateObjectChnCutf(plat::CmdUI& ui) {
  ui.Enable(CDrawTool::s_nCurrentShape != kCellShape && !IsTableCellSelection() && CutRuleHolds(*this));
}

void CTavikView::OnUpdateObjectChnPrintdata(plat::CmdUI& ui) {
  ui.Enable(CDrawTool::s_nCurrentShape != kCellShape && !IsTableCellSelection() && PrintRuleHolds(*this));
}

void CTavikView::OnUpdateObjectChnMenu(plat::CmdUI& ui) {
  if (CDrawTool::s_nCurrentShape == kCellShape || IsTableCellSelection()) return;
  ui.Enable(CutRuleHolds(*this) || PrintRuleHolds(*this));
}
