// Data links, re-layout, the refresh of 2-D codes for the current printer and the silhouette.
#include "design/barcode/bar_code_data.h"
#include "design/barcode/draw_bar_code.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"

using plat::Rect;

// True when the object is linked and its field currently delivers a value.
bool CDrawBarCode::HasLinkedField() const {
  const bool found = BarCodeLinkSource().GetLinkDataValue(m_pDocument, LinkFieldName).has_value();
  return FieldLinked != 0 && found;
}

// Returns 1 when the field brought new data and the symbol was resized, else 0, so unchanged data
// costs no generator run. RecalcLayout differs in that it regenerates every time.
int CDrawBarCode::ApplyLinkData() {
  const auto value = BarCodeLinkSource().GetLinkDataValue(m_pDocument, LinkFieldName);
  if (FieldLinked == 0 || !value || *value == BarCodeData) return 0;
  BarCodeData = *value;
  Rect r;
  GenerateCode(&r);
  TakeSize(r);
  return 1;
}

void CDrawBarCode::RecalcLayout() {
  const auto value = BarCodeLinkSource().GetLinkDataValue(m_pDocument, LinkFieldName);
  if (FieldLinked != 0 && value && *value != BarCodeData) BarCodeData = *value;
  Rect r;
  GenerateCode(&r);
  TakeSize(r);
}

// Fixes in the stored data what linked data otherwise gets on the way to the symbol: the check
// digit removed, the letters raised. This has to happen before FieldLinked is cleared. The range
// test relies on the EAN and UPC types being numbered in sequence.
void CDrawBarCode::DisconnectLink() {
  if (FieldLinked != 0) {
    if (BarCodeType >= kBarEan13 && BarCodeType <= kBarUpcE) CheckEanUpcData(BarCodeType, AddOn != 0, BarCodeData);
    else if (BarCodeType == kBarCodabar || BarCodeType == kBarCode39) BarCodeData = ToUpperLetters(BarCodeData);
  }
  FieldLinked = 0;
  LinkFieldName.clear();
}

// The largest table step that does not exceed `dots`, or -1 when even the first is larger.
// Searching from the top relies on rising rows: in 3, 4, 5, 6, 8 a value of 7 gives index 3.
int CDrawBarCode::FindModuleSizeIndex(int dots) const {
  if (BarCodeType == kBarMaxiCode) return 0;
  const CTavikApp& app = theApp();
  const int dpi = CurrentBarCodeDpi();
  const int row = dpi == 300 ? 1 : dpi == 400 ? 2 : dpi == 600 ? 3 : 0;
  if (BarCodeType == kBarPdf417 || BarCodeType == kBarMicroPdf417) {
    for (int i = 4; i >= 0; --i)
      if (app.m_pdf417Pitch[row][i] <= dots) return i;
    return -1;
  }
  const int start = dpi == 300 ? 52 : dpi == 400 ? 68 : dpi == 600 ? 101 : 35;
  for (int i = start; i >= 0; --i)
    if (app.m_cellPitch[row][i] <= dots) return i;
  return -1;
}

// Keeps the printed width when the printer resolution changes: the width is measured at the old
// resolution, then a module size is fitted to it at the current one.
void CDrawBarCode::RefreshMatrixCode() {
  // An unknown stored resolution counts as 203 dpi, in line with row 0 of the pitch tables.
  const int old = GeneratedDpi == 300 || GeneratedDpi == 400 || GeneratedDpi == 600 ? GeneratedDpi : 203;
  int widest = 0;
  {
    CBarCodeDlg host;
    CQRmakerPro& g = host.m_QRmakerPro;
    PushSettings(g, {old, -1, true});
    const int parts = IsSplitCode() ? SplitCount : 1;
    int error = 0;
    WidestPart(g, parts, &error);
    // Leaves before anything is changed, GeneratedDpi included.
    if (error != 0) return;
    widest = WidestPart(g, DataSplit != 0 ? SplitCount : 1, nullptr);
  }
  double smallest = 0;
  const int r = FitModuleSize(widest / 100.0, &smallest);
  if (SizeMode == 0) {
    // No step small enough keeps the smallest one, so that the index stays in the table.
    const int index = r > 0 ? std::max(0, FindModuleSizeIndex(r)) : 0;
    ModuleSizeIndex = SavedModuleSizeIndex = static_cast<std::int16_t>(index);
  } else if (r == 0 && FieldLinked == 0) {
    // Nothing fitted, so the requested width grows to the smallest possible one, from millimetres
    // to hundredths: 12.4 becomes 1240. Linked objects keep their width.
    CodeWidth = smallest * 100;
  }
  GeneratedDpi = CurrentBarCodeDpi();
  RecalcLayout();
}

void CDrawBarCode::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  // A rectangle with swapped edges can look empty before it is normalized, so both forms must be
  // empty to skip the object.
  if (m_rcBase.IsEmpty() && m_rcBase.Normalized().IsEmpty()) return;
  if (m_nOutputMode == 2) return;
  const int saved = dc.SaveDC();
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectObject(plat::Brush::Solid(RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  // GenerateCode builds on the left and top of m_rcBase, so these must be the smaller edges.
  m_rcBase.Normalize();
  Rect r;
  GenerateCode(&r);
  r.Normalize();
  const plat::Point corners[4] = {
      {r.left - dx, r.top - dy}, {r.right - dx, r.top - dy}, {r.right - dx, r.bottom - dy}, {r.left - dx, r.bottom - dy}};
  dc.Polygon(corners);
  dc.RestoreDC(saved);
}
