// The layout view's properties and settings commands: the properties dialog of one object or of
// several texts of one class at once, the fixed-position and CMYK flags of the whole selection,
// and the design grid.

#include <algorithm>

#include "design/barcode/draw_bar_code.h"
#include "design/document/dialogs/grid_dlg.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/dialogs/batch_setting_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kMsgBulkColorsKept = 43236;
constexpr int kSetGuideSetNP = 86;

// The text classes of the batch edit, tested in this order (a date/time stamp is a text).
constexpr ObjectKind kBatchKinds[] = {ObjectKind::Text, ObjectKind::MergeText, ObjectKind::FrameText};

int BatchKindOf(const CFrame* obj) {
  for (int k = 0; k < 3; ++k)
    if (IsObjectKind(obj, kBatchKinds[k])) return k;
  return -1;
}

// What the properties rule reads of the selection: texts per class, and whether single-line and
// multi-line texts or bordered text boxes of different layout modes are mixed in it.
struct TextCensus {
  int count[3] = {};
  bool single = false, multi = false, layoutsDiffer = false;
  int lastLayout = -1;
};

// A bordered text box that breaks its own lines is refitted first: its stored count may predate a
// change of its width, face or text.
TextCensus CountTexts(const std::vector<CFrame*>& selection) {
  TextCensus c;
  int firstLayout = -1;
  for (CFrame* obj : selection) {
    const int kind = BatchKindOf(obj);
    if (kind < 0) continue;
    ++c.count[kind];
    if (kind == 1) continue;
    if (kind == 2) RefitTextLines(obj);
    (TextLineCount(obj) < 2 ? c.single : c.multi) = true;
    if (kind == 2) {
      const int layout = FrameTextLayout(obj) == 1 ? 1 : 0;
      if (firstLayout < 0) firstLayout = layout;
      else if (layout != firstLayout) c.layoutsDiffer = true;
      c.lastLayout = layout;
    }
  }
  return c;
}

// -1 nothing seen yet, the first value seen, or 2 once two differ.
void Combine(int& common, int value) {
  if (common == -1) common = value;
  else if (common != value) common = 2;
}


// The properties of the selection; from the table menu, a table whose cells are selected opens
// the texts of its cells instead of its own dialog.
void OpenProperties(CTavikView& view, bool tableMenu) {
  std::vector<CFrame*>& selection = view.m_selection;
  if (selection.empty()) return;
  const TextCensus census = CountTexts(selection);
  // Linked texts win over texts, texts over bordered text boxes.
  for (int kind : {1, 0, 2}) {
    if (census.count[kind] < 2) continue;
    for (CFrame* obj : std::vector<CFrame*>(selection)) {
      view.InvalObj(obj);
      if (BatchKindOf(obj) != kind) view.Deselect(obj);
    }
    BatchEditObjects(&view, selection);
    view.UpdateSizeIndicator(selection, true);
    return;
  }
  // One object: its class's own dialog.
  CFrame* obj = selection.front();
  const bool cellTexts = tableMenu && TableSelectedCellCount(obj) > 0;
  if (cellTexts) view.BeginUndoStep();
  if ((!cellTexts || !EditTableCellText(obj, &view)) && !EditObjectProperties(obj, &view)) obj->OnOpen(&view);
  if (view.IsSelected(obj)) {
    plat::Rect r = obj->m_rcTrackPosition;
    view.ShowSizeText(r);
  }
}

}  // namespace

void CTavikView::OnObjectProperty() {
  theApp().m_commandLog.Write(ID_OBJECT_PROPERTY, u"");
  OpenProperties(*this, false);
}

void CTavikView::OnTableProperties() { OpenProperties(*this, true); }

void CTavikView::OnObjectBarcode() {
  if (m_pDoc == nullptr) return;
  CDrawTool::s_nCurrentShape = 0;
  BeginUndoStep();
  const bool wasModified = m_pDoc->IsModified();
  auto* barcode = static_cast<CDrawBarCode*>(m_pDoc->AddObject(std::make_unique<CDrawBarCode>(plat::Rect{0, 0, 100, 100})));
  barcode->m_nColorIndex = 1;
  Select(barcode, false, true);
  bool ok = false;
  barcode->EditProperties(this, &ok);
  if (!ok) {
    // Cancelled: the label is as it was, modified flag included.
    InvalObj(barcode);
    m_pDoc->Remove(barcode);
    m_pDoc->SetModifiedFlag(wasModified);
    return;
  }
  theApp().m_commandLog.Write(ID_OBJECT_BARCODE, GetBarCodeLogName(barcode->BarCodeType));
  ScrollToDevicePos(0, 0);
  Select(barcode, false, false);
  UpdateSizeIndicator({barcode}, true);
}

void CTavikView::OnUpdateObjectProperty(plat::CmdUI& ui) {
  const TextCensus census = CountTexts(m_selection);
  m_bFrameTextKind = census.lastLayout == 1;
  if ((census.single && census.multi) || census.layoutsDiffer) {
    ui.Enable(false);
    return;
  }
  ui.Enable(m_selection.size() == 1 || std::any_of(std::begin(census.count), std::end(census.count),
                                                   [](int n) { return n >= 2; }));
}

void CTavikView::OnObjectBatchSetting() {
  theApp().m_commandLog.Write(ID_OBJECT_BATCH_SETTING, u"");
  if (m_pDoc == nullptr) return;
  BeginUndoStep();
  int fix = -1, cmyk = -1;
  for (CFrame* obj : m_selection) {
    const auto* group = dynamic_cast<const CGroupFrame*>(obj);
    Combine(fix, group != nullptr && group->m_nFixPositionState == 2 ? 2 : obj->m_nFixPosition);
    const int flag = obj->IsCmykPrint();
    if (flag != -1) Combine(cmyk, flag);
    InvalObj(obj);
  }
  CBatchSettingDlg dialog(this);
  dialog.m_nFixPosition = fix;
  dialog.m_nCmykPrint = cmyk;
  dialog.m_modelFlags = theApp().m_modelFlags;
  dialog.m_outputMode = m_pDoc->m_outputMode;
  if (dialog.DoModal() != plat::IDOK) return;
  const int newFix = dialog.m_nFixPosition;
  if (newFix == 0 || newFix == 1) {
    for (CFrame* obj : m_selection) {
      obj->m_nFixPosition = newFix;
      if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
        group->m_nFixPositionState = newFix;
        group->SetFixPosition(newFix);
      }
    }
  }
  const int newCmyk = dialog.m_nCmykPrint;
  if (cmyk != -1 && (newCmyk == 0 || newCmyk == 1)) {
    bool wireMarker = false;
    for (CFrame* obj : m_selection) {
      if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
        group->SetMembersCmykPrint(newCmyk);
        wireMarker = wireMarker || group->HasWireMarker();
      } else {
        obj->SetCmykPrint(newCmyk);
        wireMarker = wireMarker || IsObjectKind(obj, {ObjectKind::FlagTypeP, ObjectKind::WrapAround});
      }
    }
    InvalidateAll();
    if (wireMarker) plat::MessageBoxById(kMsgBulkColorsKept, plat::MB_OK, this);
  }
  EndUndoStep(true);
  m_pDoc->SetModifiedFlag(true);
}

void CTavikView::OnGrid() {
  theApp().m_commandLog.Write(ID_GRID, u"");
  if (m_pDoc == nullptr) return;
  CTavikDoc& doc = *m_pDoc;
  CGridDlg dialog(this);
  dialog.m_fSpacing = CTavikApp::TenthMmToInch(doc.m_gridPitch);
  // The radio groups: 0 "Yes", 1 "No".
  dialog.m_nShowGrid = doc.m_gridVisible != 0 ? 0 : 1;
  dialog.m_nSnapToGrid = doc.m_gridSnap != 0 ? 0 : 1;
  dialog.m_nSnapToGuide = m_bGuideLines ? 0 : 1;
  if (dialog.DoModal() != plat::IDOK) return;
  bool modified = false;
  const int pitch = CTavikApp::InchToTenthMm(dialog.m_fSpacing);
  if (pitch != doc.m_gridPitch) {
    doc.m_gridPitch = std::int16_t(pitch);
    modified = true;
  }
  auto take = [&modified](std::int32_t& flag, int choice) {
    const std::int32_t value = choice == 0 ? 1 : 0;
    if (flag != value) modified = true;
    flag = value;
  };
  take(doc.m_gridVisible, dialog.m_nShowGrid);
  take(doc.m_gridSnap, dialog.m_nSnapToGrid);
  std::int32_t guides = m_bGuideLines ? 1 : 0;
  take(guides, dialog.m_nSnapToGuide);
  m_bGuideLines = guides != 0;
  theApp().m_guideSetNP = std::uint32_t(guides);
  theApp().SetRegSetting(kSetGuideSetNP, std::uint32_t(guides));
  if (modified) doc.SetModifiedFlag(true);
  InvalidateAll();
}

void CTavikView::OnGridHide() {
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_gridVisible != 0) m_pDoc->SetModifiedFlag(true);
  m_pDoc->m_gridVisible = 0;
  InvalidateAll();
}

void CTavikView::OnGridShow() {
  if (m_pDoc == nullptr) return;
  if (m_pDoc->m_gridVisible != 1) m_pDoc->SetModifiedFlag(true);
  m_pDoc->m_gridVisible = 1;
  InvalidateAll();
}
