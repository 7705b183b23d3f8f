// The line text's properties: the dialog's values from the object, their check against the
// coordinate range and their way back into the object, and the text bar's italic switch.
#include "design/document/document_view.h"
#include "design/document/geometry_helpers.h"
#include "design/document/tavik_doc.h"
#include "design/linetext/draw_line_text.h"
#include "design/linetext/line_text_dlg.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Two decimals round the value: a side of 1000 tenths of a millimetre shows as "3.94" inches,
// which is 1000.76 tenths when read back, so an untouched field need not return the exact size.
std::u16string Inches(long long tenthMm) { return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(int(tenthMm))); }
int FromInches(const std::u16string& text) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(text))); }

// The preview's sample: "ABC" in the preview face, printed, with the dialog's guide lines.
void DrawPreview(plat::Dc& dc, const Rect& r, const LinePattern& pattern, bool squareText) {
  // FitToBox refuses a layout with a zero side or a zero character count, so both are set before
  // Draw places the glyphs.
  CDrawLineText sample(r);
  sample.m_strText = CTavikApp::LoadStringRes(34262);
  sample.m_nCharCount = std::uint16_t(sample.m_strText.size());
  sample.m_strFaceName = CTavikApp::LoadStringRes(34050);
  sample.m_dPitch = 0;
  sample.m_ptPattern = pattern;
  sample.m_bSquareText = squareText;
  sample.m_rcLayout = r;
  sample.m_nCharHeight = HeightOf(r);
  sample.m_nOutputMode = 1;
  sample.Draw(dc);
  // A guide line's y is a percent of the height counted from the top: 25 in a rectangle 80 high
  // with its top at 10 gives 30.
  auto at = [&](int x, double percent) { return Point{x, RoundDoubleClamped(HeightOf(r) * percent / 100 + r.top)}; };
  CDrawLineText::DrawGuideLines(dc, at(r.left, pattern[0].y), at(r.right, pattern[1].y), at(r.left, pattern[2].y),
                                at(r.right, pattern[3].y));
}

}  // namespace

void CDrawLineText::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->BeginUndoStep();
  int ok = 0;
  EditProperties(view, &ok);
  g_strCurrentFontName = m_strFaceName;
}

void CDrawLineText::EditProperties(CDocumentView* view, int* ok) {
  if (view != nullptr) view->Select(this, false, true);
  int width = 0;
  double pitch = 0;
  // The dialog shows the width percent and spacing that the current box really gives, which differ
  // from the stored ones after a resize. They go into locals, so the object's own values stay as
  // they are.
  GetFittedWidthAndPitch(&width, &pitch);
  CLineTextDlg dlg;
  // Any non-zero direction a file holds is vertical: the radio buttons know only 0 and 1.
  dlg.m_nLetterDirection = m_bVertical != 0 ? 1 : 0;
  dlg.m_bAlignBorder = m_bAlignBorder;
  dlg.m_bItalic = m_bItalic;
  dlg.m_bMirror = m_bMirror;
  dlg.m_bReverse = m_bReverse;
  dlg.m_bSquareText = m_bSquareText;
  dlg.m_bCmykPrint = m_bCmykPrint;
  dlg.m_bBold = m_bBold;
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_strFontName = m_strFaceName;
  dlg.m_strInputText = m_strText;
  dlg.m_ptPattern = m_ptPattern;
  // The dialog counts the angle in the opposite sense to m_nAngle: a stored 90 shows as 270, and
  // the final modulo keeps 0 at 0.
  dlg.m_strRotation = plat::Format(u"%d", (360 - m_nAngle) % 360);
  dlg.m_strHorizontal = Inches(WidthOf(m_rcBase));
  dlg.m_strVertical = dlg.m_strSize = Inches(HeightOf(m_rcBase));
  // The pitch is in tenths of a millimetre, so 25.4 becomes 254 hundredths and shows as "0.100".
  dlg.m_strSpacing = plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(TruncToInt(pitch * 10.0)));
  dlg.m_strWidthPercent = plat::Format(u"%d", width);
  CTavikApp& app = theApp();
  dlg.m_modelFlags = app.m_modelFlags;
  dlg.m_bShowDirection = app.m_modelInfo.GetMD3() != 0;
  dlg.m_isCharsetAllowed = [&app](std::uint8_t c) { return app.m_modelInfo.IsCharsetAllowed(c); };
  if (CTavikDoc* doc = view != nullptr ? view->GetDocument() : m_pDocument) dlg.m_nOutputMode = doc->m_outputMode;
  // The dialog calls this while it is open, so the values are written from inside DoModal. The
  // references to dlg and this hold because both outlive that call.
  dlg.m_apply = [this, &dlg, view](bool checkOnly) { return ApplyDialogValues(dlg, view, false, checkOnly); };
  dlg.m_drawPreview = DrawPreview;
  const bool confirmed = dlg.DoModal() == plat::IDOK;
  if (confirmed && view != nullptr) {
    view->SyncTextToolState();
    view->EndUndoStep(true);
  }
  if (ok != nullptr) *ok = confirmed ? 1 : 0;
}

// Both passes write the dialog's values into the object, because the measuring works on members. A
// check-only pass then puts the old values back and returns whether the new box fits.
bool CDrawLineText::ApplyDialogValues(const CLineTextDlg& d, CDocumentView* view, bool, bool checkOnly) {
  CDrawLineText kept;
  kept.CopyAttributes(&kept, this);
  m_bAlignBorder = d.m_bAlignBorder;
  m_bVertical = d.m_nLetterDirection == 1;
  m_bItalic = d.m_bItalic;
  m_bMirror = d.m_bMirror;
  m_strFaceName = d.m_strFontName;
  m_bReverse = d.m_bReverse;
  m_dPitch = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(d.m_strSpacing))) / 10.0;
  m_nWidthPercent = int(plat::ParseInt(d.m_strWidthPercent));
  m_strText = d.m_strInputText;
  m_bSquareText = d.m_bSquareText;
  m_ptPattern = d.m_ptPattern;
  m_bBold = d.m_bBold;
  const int bottom = WrapInt((long long)m_rcBase.top + FromInches(d.m_strVertical));
  const int right = WrapInt((long long)m_rcBase.left + FromInches(d.m_strHorizontal));
  m_nCharHeight = WrapInt((long long)bottom - m_rcBase.top);
  m_nFixPosition = d.m_bFixPosition;
  // Reverses the sense used for display: 270 gives 90, and -90 gives 450 and then 90. The result
  // lies in 0 to 359 whatever the sign or size typed.
  const int angle = ((360 - int(plat::ParseInt(d.m_strRotation) % 360)) % 360 + 360) % 360;
  m_bCmykPrint = d.m_bCmykPrint;
  // The count has 16 bits: without the cap, 65536 characters would wrap to 0 and count as no text.
  m_nCharCount = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  Rect r{m_rcBase.left, m_rcBase.top, right, bottom};
  // Unless the border is aligned, the measured run replaces the typed width. The measuring reads
  // the face, style, height, percent, pitch and count, so all of them must be set by now. An empty
  // text keeps the typed width.
  FitWidthToText(r);
  m_rcLayout = r;
  if (checkOnly) {
    const Point c = MiddleOf(r);
    const bool fits = IsInCoordinateRange(r, c.x, c.y, angle);
    // The tracking geometry is first written after this branch, so the saved attributes are all
    // that goes back.
    CopyAttributes(this, &kept);
    return fits;
  }
  SetTrackingGeometry(r, angle, m_ptTrackCenter);
  // Indexes 11 to 26 stay only while m_bCmykPrint is set; otherwise they fall back to 1, while 10
  // or 27 is left alone.
  if (!m_bCmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) SetColorIndex(1);
  CFrame::EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
  theApp().SetRegSetting(17, m_bAlignBorder ? 1u : 0u);
  return true;
}

void CDrawLineText::ApplyTextStyle(CDocumentView* view, bool italic) {
  // Stores the fitted percent and pitch before the italic flag changes, since the fit itself
  // depends on that flag. The new width is then measured from what the box showed until now.
  GetFittedWidthAndPitch(&m_nWidthPercent, &m_dPitch);
  m_bItalic = italic;
  // FitWidthToText measures at m_nCharHeight, so it must match the present box height first.
  m_nCharHeight = HeightOf(m_rcBase);
  m_nCharCount = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  Rect r = m_rcBase;
  FitWidthToText(r);
  m_rcLayout = r;
  SetTrackingGeometry(r, m_nAngle, m_ptTrackCenter);
  CFrame::EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
}
