// The linked text's properties: the dialog's values from one object or shared by several, and how
// they are checked against the coordinate range and taken.
#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/mergetext/link_text_box_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"

using plat::Point;
using plat::Rect;

namespace {

std::u16string Inches(int tenthMm) { return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(tenthMm)); }
std::u16string FineInches(double tenthMm, const char16_t* format = u"%.3f") {
  return plat::Format(format, CTavikApp::HundredthMmToInch(TruncToInt(tenthMm * 10)));
}
double FromFineInches(const std::u16string& text) {
  return CTavikApp::InchToHundredthMm(float(plat::ParseDouble(text))) / 10.0;
}
int FromInches(const std::u16string& text) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(text))); }

// The values one object shows (`several`: as the several-objects dialog shows them).
void Fill(CLinkTextBoxDlg& d, CDrawMergeText& t, bool several) {
  int percent;
  double pitch;
  t.LayoutText(&percent, &pitch);
  d.m_strFaceName = t.m_strFaceName;
  d.m_nDirection = t.m_nDirection;
  d.m_nItalic = t.m_bItalic;
  d.m_nFixPosition = t.m_nFixPosition;
  d.m_nAutoBorderCut = t.m_bAutoBorderCut;
  d.m_nCmykPrint = t.m_bCmykPrint;
  d.m_nBold = t.m_bBold;
  d.m_nUnderline = t.m_bUnderline;
  d.m_strPitch = FineInches(t.m_bFixedSize ? t.m_dPitch : pitch);
  d.m_strWidth = plat::Format(u"%d", percent);
  d.m_strRotation = plat::Format(u"%d", (360 - t.m_nAngle) % 360);
  const char16_t* border = several ? u"%.2f" : u"%.3f";
  d.m_strBorderX = FineInches(t.m_dBorderMarginX, border);
  d.m_strBorderY = FineInches(t.m_dBorderMarginY, border);
  if (several) {
    d.m_strSize = plat::Format(u"%.2f", CTavikApp::HundredthMmToInch(10 * HeightOf(t.m_rcBase)));
    return;
  }
  d.m_nFixedSize = t.m_bFixedSize;
  d.m_nMirror = t.m_bMirror;
  d.m_nReverse = t.m_bReverse;
  d.m_nAlign = t.m_nAlign;
  d.m_strFieldName = t.m_strFieldName;
  d.m_strVertical = Inches(HeightOf(t.m_rcBase));
  d.m_strHorizontal = Inches(WidthOf(t.m_rcBase));
  d.m_strSize = d.m_strVertical;
}

// Several objects: what they all share, the unchanged marker where they differ.
void Merge(CLinkTextBoxDlg& d, const CLinkTextBoxDlg& o) {
  auto text = [](std::u16string& a, const std::u16string& b) {
    if (a != b) a.clear();
  };
  for (auto [a, b] : {std::pair{&d.m_strFaceName, &o.m_strFaceName}, {&d.m_strSize, &o.m_strSize},
                      {&d.m_strPitch, &o.m_strPitch}, {&d.m_strWidth, &o.m_strWidth},
                      {&d.m_strRotation, &o.m_strRotation}, {&d.m_strBorderX, &o.m_strBorderX},
                      {&d.m_strBorderY, &o.m_strBorderY}})
    text(*a, *b);
  if (d.m_nDirection != o.m_nDirection) d.m_nDirection = -1;
  for (auto [a, b] : {std::pair{&d.m_nItalic, o.m_nItalic}, {&d.m_nFixPosition, o.m_nFixPosition},
                      {&d.m_nAutoBorderCut, o.m_nAutoBorderCut}, {&d.m_nCmykPrint, o.m_nCmykPrint},
                      {&d.m_nBold, o.m_nBold}, {&d.m_nUnderline, o.m_nUnderline}})
    if (*a != b) *a = 2;
}

void SetContext(CLinkTextBoxDlg& d, CDocumentView* view, const std::vector<CDrawMergeText*>& texts) {
  CTavikApp& app = theApp();
  d.m_modelFlags = app.m_modelFlags;
  d.m_bShowCharHeight = app.m_modelInfo.GetMD5() != 0;
  d.m_bShowDirection = app.m_modelInfo.GetMD3() != 0;
  d.m_isCharsetAllowed = [&app](std::uint8_t c) { return app.m_modelInfo.IsCharsetAllowed(c); };
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc != nullptr) {
    d.m_nLayoutMode = doc->m_layoutMode;
    d.m_nOutputMode = doc->m_outputMode;
  }
  d.m_nSelected = int(texts.size());
  d.m_apply = [&d, view, texts](bool checkOnly) {
    for (CDrawMergeText* t : texts)
      if (!t->ApplyDialog(d, view, texts.size() > 1, checkOnly)) return false;
    return true;
  };
}

}  // namespace

void CDrawMergeText::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->BeginUndoStep();
  bool ok = false;
  EditProperties(view, &ok);
  g_strCurrentFontName = m_strFaceName;
}

void CDrawMergeText::EditProperties(CDocumentView* view, bool* ok) {
  if (view != nullptr) view->Select(this, false, true);
  CLinkTextBoxDlg dlg;
  Fill(dlg, *this, false);
  if (view != nullptr) dlg.m_strFieldList = view->GetRecordFieldNameList();
  SetContext(dlg, view, {this});
  const bool confirmed = dlg.DoModal() == plat::IDOK;
  if (confirmed && view != nullptr) {
    view->SyncTextToolState();
    view->EndUndoStep(true);
  }
  if (ok != nullptr) *ok = confirmed;
}

bool EditLinkedTexts(CDocumentView* view, const std::vector<CDrawMergeText*>& texts) {
  if (texts.empty()) return false;
  if (view != nullptr) view->BeginUndoStep();
  CLinkTextBoxDlg dlg;
  Fill(dlg, *texts.front(), true);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    CLinkTextBoxDlg other;
    Fill(other, *texts[i], true);
    Merge(dlg, other);
  }
  SetContext(dlg, view, texts);
  // Apply may already have changed the objects: anything but Cancel is kept as one step.
  const int result = dlg.DoModal();
  if (result != plat::IDCANCEL && view != nullptr) view->EndUndoStep(true);
  return result == plat::IDOK;
}

bool CDrawMergeText::ApplyDialog(const CLinkTextBoxDlg& d, CDocumentView* view, bool several, bool checkOnly) {
  CDrawMergeText kept;
  kept.CopyAttributes(&kept, this);
  Rect r = m_rcBase;
  int angle = m_nAngle;
  if (!several) {
    m_bFixedSize = d.m_nFixedSize;
    m_nDirection = d.m_nDirection;
    m_bItalic = d.m_nItalic;
    m_bMirror = d.m_nMirror;
    m_bReverse = d.m_nReverse;
    m_nAlign = d.m_nAlign;
    m_bBold = d.m_nBold;
    m_bUnderline = d.m_nUnderline;
    m_strFaceName = d.m_strFaceName;
    m_dPitch = FromFineInches(d.m_strPitch);
    m_nWidthPercent = plat::ParseInt(d.m_strWidth);
    if (!d.m_strFieldName.empty()) m_strFieldName = d.m_strFieldName;
    if (const std::u16string value = LookUpValue(); !value.empty() && value != m_strText) m_strText = value;
    r.bottom = WrapInt((long long)r.top + FromInches(d.m_strVertical));
    r.right = WrapInt((long long)r.left + FromInches(d.m_strHorizontal));
    m_nCharHeight = HeightOf(r);
    angle = (360 - plat::ParseInt(d.m_strRotation) % 360) % 360;
  } else {
    int percent;
    double pitch;
    LayoutText(&percent, &pitch);
    if (d.m_nDirection == 0 || d.m_nDirection == 1) m_nDirection = d.m_nDirection;
    if (d.m_nItalic < 2) m_bItalic = d.m_nItalic;
    if (d.m_nBold < 2) m_bBold = d.m_nBold;
    if (d.m_nUnderline < 2) m_bUnderline = d.m_nUnderline;
    if (!d.m_strFaceName.empty()) m_strFaceName = d.m_strFaceName;
    if (!d.m_strPitch.empty()) m_dPitch = FromFineInches(d.m_strPitch);
    else if (!m_bFixedSize) m_dPitch = pitch;
    m_nWidthPercent = d.m_strWidth.empty() ? percent : plat::ParseInt(d.m_strWidth);
    if (!d.m_strVertical.empty()) {
      r.bottom = WrapInt((long long)r.top + FromInches(d.m_strVertical));
      m_nCharHeight = HeightOf(r);
    }
    if (!d.m_strRotation.empty()) angle = (360 - plat::ParseInt(d.m_strRotation) % 360) % 360;
  }
  m_nCharCount = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  FitRectToText(&r);
  m_rcLayout = r;
  if (checkOnly) {
    const bool fits = IsInCoordinateRange(r, kept.m_ptCenter.x, kept.m_ptCenter.y, angle);
    CopyAttributes(this, &kept);
    return fits;
  }
  if (d.m_nFixPosition < 2) m_nFixPosition = d.m_nFixPosition;
  if (d.m_nAutoBorderCut < 2) m_bAutoBorderCut = d.m_nAutoBorderCut;
  if (!d.m_strBorderX.empty()) m_dBorderMarginX = FromFineInches(d.m_strBorderX);
  if (!d.m_strBorderY.empty()) m_dBorderMarginY = FromFineInches(d.m_strBorderY);
  if (d.m_nCmykPrint < 2) m_bCmykPrint = d.m_nCmykPrint;
  if (!m_bCmykPrint && IsProcessColor(m_nColorIndex)) SetColorIndex(1);
  CommitFrame(r, angle, view);
  return true;
}
