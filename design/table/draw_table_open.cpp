// What the table does with its two dialogs: "Table Properties" (rows, columns, line width, size,
// rotation, fixed position, CMYK printing) and "Texts in cell" for the selected cell.
#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/table/dialogs/table_dlg.h"
#include "design/table/dialogs/table_text_dlg.h"
#include "design/table/draw_table.h"
#include "platform/base/text.h"

using plat::Point;
using plat::Rect;

namespace {

Point Centre(const Rect& r) { return {int((r.left + (long long)r.right) / 2), int((r.top + (long long)r.bottom) / 2)}; }

}  // namespace

void CDrawTable::OnOpen(CDocumentView* view) {
  if (view == nullptr) return;
  view->BeginUndoStep();
  bool changed = false;
  EditProperties(view, &changed);
}

void CDrawTable::EditProperties(CDocumentView* view, bool* changed) {
  if (view == nullptr || changed == nullptr) return;
  m_lstSelCells.clear();
  view->Select(this, false, true);
  const bool turned = m_nQuarterTurns == 1 || m_nQuarterTurns == 3;
  CTableDlg dlg;
  dlg.m_nRows = turned ? m_nColumns : m_nRows;
  dlg.m_nColumns = turned ? m_nRows : m_nColumns;
  dlg.m_fLineWidth = CTavikApp::TenthMmToInch(m_nLineWidth);
  dlg.m_fWidth = CTavikApp::TenthMmToInch(m_rcBase.right - m_rcBase.left);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(m_rcBase.bottom - m_rcBase.top);
  dlg.m_nRotation = m_nQuarterTurns;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_nCmykState = m_nCmykState;
  dlg.m_pTable = this;
  dlg.m_modelFlags = theApp().m_modelFlags;
  dlg.m_nOutputMode = m_pDocument != nullptr ? m_pDocument->m_outputMode : 1;
  if (dlg.DoModal() != plat::IDOK) {
    *changed = false;
    return;
  }
  m_lstSelCells.clear();
  // The grid is rebuilt unturned, then turned to the rotation asked for.
  for (int i = (4 - m_nQuarterTurns) % 4; i > 0; --i) Rotate90(m_rcPosition);
  const Rect oldBase = m_rcBase;
  const Point oldCentre = m_ptCenter;
  const int oldRows = m_nRows, oldColumns = m_nColumns, oldWidth = m_nLineWidth;
  const int q = dlg.m_nRotation & 3;
  m_nFixPosition = dlg.m_bFixPosition;
  if (dlg.m_nCmykState == 0) SetCmykPrint(0);
  else if (dlg.m_nCmykState == 1) SetCmykPrint(1);
  int w = CTavikApp::InchToTenthMm(dlg.m_fLineWidth);
  w -= w % 2;
  Rect base{oldBase.left, oldBase.top, oldBase.left + CTavikApp::InchToTenthMm(dlg.m_fWidth),
            oldBase.top + CTavikApp::InchToTenthMm(dlg.m_fHeight)};
  if (q != 0) {
    // The table stays where it is on the label once it is turned back.
    Point c = Centre(base);
    RotatePoints(&c, 1, oldCentre.x, oldCentre.y, (4 - q) * 90);
    const Point now = Centre(base);
    base.Offset(c.x - now.x, c.y - now.y);
  }
  m_nAngle = m_nTrackAngle = 0;
  SetGeometryFromBase(base);
  m_nRows = dlg.m_nRows;
  m_nColumns = dlg.m_nColumns;
  m_nLineWidth = w;
  m_nQuarterTurns = 0;
  CreateGrid(oldRows, m_nRows, oldColumns, m_nColumns, oldWidth, w, oldBase, base);
  UpdateCells();
  m_nCmykState = ComputeCmykState();
  for (int i = 0; i < q; ++i) Rotate90(m_rcPosition);
  SetDocumentModified();
  view->InvalidateAll();
  view->EndUndoStep(true);
  *changed = true;
}

void CDrawTable::EditCellText(CDocumentView* view) {
  if (view == nullptr) return;
  view->BeginUndoStep();
  if (m_lstSelCells.empty()) return;
  CTableCellBase* cell = m_lstSelCells.front();
  const CDrawText& t = *cell->m_pText;
  const bool turned = m_nQuarterTurns == 1 || m_nQuarterTurns == 3;
  const Rect b = cell->m_rcBase.Normalized();
  CTableTextDlg dlg;
  dlg.m_strText = t.m_strText;
  dlg.m_strFaceName = t.m_strFaceName;
  dlg.m_nTextColor = t.m_nColorIndex;
  dlg.m_strHorzMargin = plat::Format(u"%.2f", CTavikApp::TenthMmToInch(int(cell->m_dHorzMargin)));
  dlg.m_strVertMargin = plat::Format(u"%.2f", CTavikApp::TenthMmToInch(int(cell->m_dVertMargin)));
  dlg.m_nHorzAlign = cell->m_nHorzAlign;
  dlg.m_nVertAlign = cell->m_nVertAlign;
  dlg.m_strSize = plat::Format(u"%.2f", CTavikApp::TenthMmToInch(cell->m_nCharHeight));
  dlg.m_strPitch = plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(int(cell->m_dCharSpacing * 10)));
  dlg.m_strLineSpacing = plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(int(cell->m_dLineSpacing * 10)));
  dlg.m_strWidth = plat::Format(u"%d", cell->m_nCharWidth);
  dlg.m_nDirection = t.m_bVertical;
  dlg.m_nBold = t.m_bBold;
  dlg.m_nItalic = t.m_bItalic;
  dlg.m_nUnderline = t.m_bUnderline;
  dlg.m_bReverse = t.m_bReverse;
  dlg.m_nRotation = cell->m_nTextRotation;
  dlg.m_nCellHeight = turned ? b.right - b.left : b.bottom - b.top;
  dlg.m_nCellWidth = turned ? b.bottom - b.top : b.right - b.left;
  dlg.m_pView = view;
  dlg.m_pTable = this;
  dlg.m_pCell = cell;
  CTavikApp& app = theApp();
  dlg.m_modelFlags = app.m_modelFlags;
  dlg.m_bShowCharHeight = app.m_modelInfo.GetMD5() != 0;
  dlg.m_bShowDirection = app.m_modelInfo.GetMD3() != 0;
  dlg.m_isCharsetAllowed = [&app](std::uint8_t c) { return app.m_modelInfo.IsCharsetAllowed(c); };
  dlg.m_nOutputMode = m_pDocument != nullptr ? m_pDocument->m_outputMode : 1;
  if (dlg.DoModal() == plat::IDOK) {
    // OK keeps the margins in whole tenths of a millimetre (Apply keeps the hundredths).
    cell->m_dHorzMargin = CTavikApp::InchToTenthMm(float(plat::ParseDouble(dlg.m_strHorzMargin)));
    cell->m_dVertMargin = CTavikApp::InchToTenthMm(float(plat::ParseDouble(dlg.m_strVertMargin)));
    cell->LayoutText();
    SetDocumentModified();
    view->InvalidateAll();
    view->EndUndoStep(true);
    view->SyncTextToolState();
  }
  g_strCurrentFontName = cell->m_pText->m_strFaceName;
}

void CDrawTable::ApplyCellText(const CTableTextDlg* dlg, CDocumentView* view, CTableCellBase* cell) {
  if (dlg == nullptr || view == nullptr || cell == nullptr) return;
  CDrawText& t = *cell->m_pText;
  t.m_strText = dlg->m_strText;
  t.m_nCharCount = std::uint16_t(std::min<std::size_t>(t.m_strText.size(), 0xFFFF));
  t.m_aLines = dlg->m_aLines;
  t.m_nLineCount = dlg->m_nLineCount;
  auto tenths = [](const std::u16string& inches) {
    return CTavikApp::InchToHundredthMm(float(plat::ParseDouble(inches))) / 10.0;
  };
  cell->m_dHorzMargin = tenths(dlg->m_strHorzMargin);
  cell->m_dVertMargin = tenths(dlg->m_strVertMargin);
  cell->m_nCharHeight = CTavikApp::InchToTenthMm(float(plat::ParseDouble(dlg->m_strSize)));
  cell->m_dCharSpacing = tenths(dlg->m_strPitch);
  cell->m_dLineSpacing = tenths(dlg->m_strLineSpacing);
  cell->m_nCharWidth = plat::ParseInt(dlg->m_strWidth);
  t.m_strFaceName = dlg->m_strFaceName;
  t.m_bVertical = dlg->m_nDirection;
  t.m_bBold = dlg->m_nBold;
  t.m_bItalic = dlg->m_nItalic;
  t.m_bUnderline = dlg->m_nUnderline;
  t.m_bReverse = dlg->m_bReverse;
  cell->m_nTextRotation = dlg->m_nRotation;
  cell->m_nHorzAlign = dlg->m_nHorzAlign;
  cell->m_nVertAlign = dlg->m_nVertAlign;
  t.m_nColorIndex = dlg->m_nTextColor;
  t.m_bCmykPrint = IsProcessColor(dlg->m_nTextColor);
  cell->LayoutText();
  m_nCmykState = ComputeCmykState();
  SetDocumentModified();
  view->InvalidateAll();
}
