// Tape Setup and the page of a new label: the model is settled on an installed printer, the
// product label setup dialog shows the page and its label sheet, and its values are taken into
// the page, the model's printer and the view.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "design/document/object_traits.h"
#include "design/document/page_setup_values.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"

namespace {

constexpr std::uint32_t ID_TEMPLATE_MENU = 33055;
constexpr std::uint32_t kCutShapeName = 34096;  // "Cut-shape"

// The order in which setup picks an installed model when the current one has no printer.
constexpr std::array<int, 36> kSetupModelOrder = {25, 24, 32, 16, 29, 23, 22, 35, 34, 33, 31, 30, 28, 27, 26, 21, 20, 17,
                                                  18, 19, 13, 12, 11, 8,  7,  6,  5,  10, 4,  9,  1,  3,  2,  0, 15, 14};

bool IsOneOf(int bit, std::initializer_list<int> bits) {
  for (int b : bits)
    if (b == bit) return true;
  return false;
}

// Inches rounded to two decimals, as the dialog shows them.
double TwoDecimals(double inches) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", inches);
  return std::strtod(text, nullptr);
}

// Every model bit but 0, 1, 2, 4, 9, 10, 14 and 15: the models that print in colour.
bool PrintsInColor(ModelFlags model) { return (model & 0xFFFFFFFFFull & ~ModelFlags{0xC617}) != 0; }

}  // namespace

bool CTavikDoc::ApplyPageSetup(bool keepPage) {
  CTavikApp& app = theApp();
  CDocumentFrame* frame = GetMainFrame();
  if (app.PrintersDiscovered != 0) app.m_foundModels = app.DiscoverPrinters();
  app.PrintersDiscovered = 1;

  if ((app.m_modelFlags & app.m_foundModels) != 0) {
    if (!keepPage) {
      // A new label starts on the model's own page.
      ApplyModelPageDefaults(app.m_modelFlags);
      if (frame != nullptr && PrintsInColor(app.m_modelFlags)) frame->ShowColorBar();
      m_layoutMode = 0;
      m_stripCount = 2;
      UpdatePageUnits();
      UpdateAllViews(nullptr);
    }
  } else {
    const ModelFlags previous = app.m_modelFlags;
    int bit = -1;
    for (int b : kSetupModelOrder)
      if (app.m_foundModels & (ModelFlags{1} << b)) {
        bit = b;
        break;
      }
    if (bit < 0) {
      ShowMessage(kMsgNoDriver, plat::MB_OK | plat::MB_ICONEXCLAMATION | plat::MB_TASKMODAL);
      if (frame != nullptr) frame->PostAppExit();
      return false;
    }
    app.m_modelFlags = ModelFlags{1} << bit;
    app.BindModelPrinter(previous, app.m_modelFlags);
    // The page and output mode the new model prints.
    const int before = m_outputMode;
    int mode = m_outputMode;
    if (IsOneOf(bit, {0, 1, 2, 4, 9, 10})) {
      if (bit == 0) m_pageLength = std::min(m_pageLength, 20000);
      m_pageWidth = *ModelPageWidth(app.m_modelFlags);
      if (mode == 1 || mode == 4) mode = 2;
    } else if (bit == 3) {
      m_pageLength = std::min(m_pageLength, 20000);
      m_pageWidth = 1000;
      if (mode == 2 || mode == 4) mode = 1;
    } else if (bit == 11) {
      m_pageLengthMm = std::min(m_pageLengthMm, 2000);
      m_pageWidthMm = 100;
      if (mode == 1 || (mode == 2 && !app.m_modelInfo.GetMD16())) mode = 4;
    } else if (bit == 14 || bit == 15) {
      m_pageLength = std::min(m_pageLength, 10000);
      mode = 1;
    } else if (IsOneOf(bit, {19, 26})) {
      m_pageLength = std::min(m_pageLength, 20000);
      m_pageWidth = 1000;
      if (mode == 1 || mode == 2) mode = 4;
    } else {
      m_pageLength = std::min(m_pageLength, bit == 6 ? 10000 : 20000);
      m_pageWidth = IsOneOf(bit, {16, 24, 32}) ? 2000 : bit == 25 ? 2740 : 1000;
      if (mode == 1) mode = 4;
    }
    RemoveObjectsForOutputMode(mode, false);
    m_outputMode = mode;
    if (frame != nullptr && ((mode == 4 && before != 4) || (bit == 3 && before == 2 && mode == 1))) frame->ShowColorBar();
    m_layoutMode = 0;
    m_stripCount = 2;
    UpdatePageUnits();
    UpdateAllViews(nullptr);
    ClearUndoHistory();
    SetModifiedFlag(true);
  }

  const ModelFlags modelBefore = app.m_modelFlags;
  CPageSetupValues dialog;
  dialog.m_nModelFlags = app.m_modelFlags;
  dialog.m_nOutputMode = m_outputMode;
  dialog.m_fLength = CTavikApp::TenthMmToInch(m_pageLength);
  dialog.m_bMultiStrip = m_layoutMode != 0 ? 1 : 0;
  dialog.m_nStripKind = (m_layoutMode == 1 && m_stripCount == 3) ? 1 : m_layoutMode == 2 ? 2 : 0;
  dialog.m_nDirection = m_orientation == 1 ? 0 : 1;
  dialog.m_bCancelAllowed = keepPage ? 1 : 0;
  dialog.m_bLabelMode = 1;
  const bool noLabel = m_sheetLabelWidth == 0 && m_sheetLabelLength == 0;
  // A label without a sheet is offered a 50 x 100 mm label with 3 mm corners and its cut frame.
  dialog.m_dLabelWidth = TwoDecimals(CTavikApp::TenthMmToInch(noLabel ? 500 : m_sheetLabelWidth));
  dialog.m_dLabelHeight = TwoDecimals(CTavikApp::TenthMmToInch(noLabel ? 1000 : m_sheetLabelLength));
  dialog.m_dRadius = TwoDecimals(noLabel ? CTavikApp::TenthMmToInch(30) : CTavikApp::TenthMmToInch(m_sheetCorner) / 2);
  dialog.m_dMarginH = TwoDecimals(CTavikApp::TenthMmToInch(m_sheetGapWidth));
  dialog.m_dMarginV = TwoDecimals(CTavikApp::TenthMmToInch(m_sheetGapLength));
  dialog.m_nColumns = m_sheetCountLength;
  dialog.m_nRows = m_sheetCountWidth;
  dialog.m_bCutFrame = noLabel ? 1 : m_labelCutFrameRemoved;
  dialog.m_bInverse = m_labelOutlineColorTaken;
  dialog.m_nInverseColor = m_labelOutlineColor;
  CDocumentView* view = GetFirstView();
  if (view != nullptr) {
    const auto colors = view->GetScreenColors();
    dialog.m_previewBackColor = colors[0];
    dialog.m_previewLabelColor = colors[3];
  }

  if (RunPageSetupDialog(dialog)) {
    if (!app.SelectModelPrinter(dialog.m_nModelFlags)) {
      app.m_modelFlags = dialog.m_nModelFlags;
      ShowMessage(kMsgSetupPrinterMissing, plat::MB_OK | plat::MB_ICONSTOP);
      if (frame != nullptr) frame->PostAppExit();
      return false;
    }
    const int outputBefore = m_outputMode;
    app.m_modelFlags = dialog.m_nModelFlags;
    const int bit = std::has_single_bit(app.m_modelFlags) ? std::countr_zero(app.m_modelFlags) : -1;
    if (app.m_modelFlags != modelBefore || !keepPage)
      if (const auto width = ModelPageWidth(app.m_modelFlags)) m_pageWidth = *width;
    m_outputMode = dialog.m_nOutputMode;
    int length = std::max(CTavikApp::InchToTenthMm(dialog.m_fLength), 100);
    if (IsOneOf(bit, {6, 14, 15})) length = std::min(length, 10000);
    else if (IsOneOf(bit, {0, 3, 5, 7, 8, 11, 12, 13, 16, 17, 18, 19, 22, 23, 24, 25, 29})) length = std::min(length, 20000);
    else length = std::min(length, 30000);
    m_pageLength = length;
    m_layoutMode = dialog.m_bMultiStrip;
    m_stripCount = dialog.m_nStripKind + 2;
    if (dialog.m_bMultiStrip == 1 && dialog.m_nStripKind == 2) {
      m_layoutMode = 2;
      m_stripCount = 2;
    }
    m_orientation = dialog.m_nDirection + 1;
    if (m_outputMode == 1 || m_outputMode == 2 || m_outputMode == 4) {
      RemoveObjectsForOutputMode(m_outputMode, false);
      if (m_outputMode != 2 && outputBefore == 2 && frame != nullptr) frame->ShowColorBar();
    }
    AlignColorsWithModel();
    ClearUndoHistory();
    m_zoom = CalcFitZoom(CTavikApp::InchToTenthMm(float(dialog.m_dLabelHeight)) / 10,
                         CTavikApp::InchToTenthMm(float(dialog.m_dLabelWidth)) / 10);
    const std::array<int, 3> labelBefore = {m_sheetLabelWidth, m_sheetLabelLength, m_sheetCorner};
    m_sheetEnabled = dialog.m_bLabelMode;
    m_sheetLabelWidth = CTavikApp::InchToTenthMm(float(dialog.m_dLabelWidth));
    m_sheetLabelLength = CTavikApp::InchToTenthMm(float(dialog.m_dLabelHeight));
    m_sheetGapWidth = CTavikApp::InchToTenthMm(float(dialog.m_dMarginH));
    m_sheetGapLength = CTavikApp::InchToTenthMm(float(dialog.m_dMarginV));
    m_sheetCorner = CTavikApp::InchToTenthMm(float(2 * dialog.m_dRadius));
    // The cut frame and the inverse colour chosen go with the label (the product label handed
    // over on closing gets them back as objects).
    m_labelCutFrameRemoved = dialog.m_bCutFrame;
    m_labelOutlineColorTaken = dialog.m_bInverse;
    m_labelOutlineColor = dialog.m_nInverseColor;
    PlaceLabelCutFrame(labelBefore);
    SetModifiedFlag(true);
  } else if (dialog.m_templateRequested && frame != nullptr) {
    // The templates dialog, cancelled, starts the new label's steps again.
    if (view != nullptr) view->m_templatesRequested = true;
    frame->PostCommand(ID_TEMPLATE_MENU);
  }

  if (app.m_foundModels != 0) app.BindModelPrinter(modelBefore, app.m_modelFlags);
  UpdatePageUnits();
  if (view != nullptr) {
    view->UpdateSizeIndicator(view->GetSelection(), false);
    view->ShowPageAtZoom(m_zoom);
  }
  return true;
}

// Product Label Mode hands its label on with this cut frame when it closes; here the label stays
// in the window it was set up in, so the frame is there from the setup on.
void CTavikDoc::PlaceLabelCutFrame(const std::array<int, 3>& before) {
  std::vector<CFrame*> old;
  for (const auto& obj : m_objects)
    if (IsLabelCutFrame(obj.get(), before[0], before[1], before[2])) old.push_back(obj.get());
  for (CFrame* obj : old) Remove(obj);
  const bool cuts = (m_outputMode & 6) != 0;
  if (m_labelCutFrameRemoved == 0 || m_sheetEnabled != 1 || !cuts || m_sheetLabelWidth <= 0 || m_sheetLabelLength <= 0)
    return;
  std::unique_ptr<CFrame> frame = MakeOutlineShape(ObjectKind::CutFrame, {0, 0, m_sheetLabelWidth, m_sheetLabelLength});
  if (!frame) return;
  SetCutFrameShape(frame.get(), 1, m_sheetCorner, m_sheetCorner);
  SetCutFrameName(frame.get(), CTavikApp::LoadStringRes(kCutShapeName));
  AddObject(std::move(frame));
}
