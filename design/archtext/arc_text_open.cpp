// The arch text's properties: the dialog's values from the object, their trial against the
// coordinate range, and their way back into the object.
#include "design/archtext/arc_text_dlg.h"
#include "design/archtext/draw_arc_text.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"

using plat::Rect;

namespace {

// Two decimals make a step of 0.01 inch, or 2.54 tenths of a millimetre, so a length that goes out
// as text and back can land on a neighbouring value.
std::u16string Inches(long long tenthMm) { return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(int(tenthMm))); }
int FromInches(const std::u16string& text) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(text))); }
// A stored angle (counter-clockwise) as the dialog shows it (clockwise on the screen), and back.
int Shown(int stored) { return ((360 - stored) % 360 + 360) % 360; }
// For an angle in 0..359 this undoes Shown: 90 gives 270, and 0 gives 0 because of the outer
// remainder.
int Stored(int shown) { return (360 - shown % 360) % 360; }

}  // namespace

// The undo step opened here is closed in one of two places: EditProperties closes it after OK, and
// this method closes it when something was applied but the dialog was then cancelled.
void CDrawArcText::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->BeginUndoStep();
  int confirmed = 0;
  bool applied = false;
  EditProperties(view, &confirmed, &applied);
  // Apply followed by Cancel keeps what was applied: it is an undo step all the same.
  if (confirmed == 0 && applied && view != nullptr) view->EndUndoStep(true);
  // This runs after Cancel as well, so the current face follows the object last opened.
  g_strCurrentFontName = faceName;
}

// Both out pointers may be null. `applied` is set to true but never cleared here, so the caller
// must start it at false.
void CDrawArcText::EditProperties(CDocumentView* view, int* confirmed, bool* applied) {
  if (view != nullptr) view->Select(this, false, true);
  CArcTextDlg dlg;
  dlg.m_nLetterDirection = vertical != 0 ? 1 : 0;
  dlg.m_nItalic = italic;
  dlg.m_nMirror = mirrored;
  dlg.m_strFontName = faceName;
  dlg.m_nReverseOrder = reverseOrder;
  dlg.m_strRotation = plat::Format(u"%d", Shown(m_nAngle));
  dlg.m_strVertical = Inches(HeightOf(m_rcBase));
  dlg.m_strHorizontal = Inches(WidthOf(m_rcBase));
  // The spacing is held in tenths of a millimetre with a fraction; the factor of ten keeps one
  // decimal of it through the whole-number conversion.
  dlg.m_strTextSpacing = plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(TruncToInt(charSpacing * 10.0)));
  dlg.m_strSize = Inches(charHeight);
  dlg.m_strWidthPercent = plat::Format(u"%d", widthPercent);
  dlg.m_strText = text;
  dlg.m_strOffset = Inches(textOffset);
  dlg.m_nStartAngle = Shown(startAngle);
  dlg.m_nEndAngle = Shown(endAngle);
  dlg.m_nOutward = outward;
  dlg.m_nFixPosition = m_nFixPosition;
  dlg.m_nCmykPrint = cmykPrint;
  dlg.m_nBold = bold;
  CTavikApp& app = theApp();
  dlg.m_modelFlags = app.m_modelFlags;
  dlg.m_bShowDirection = app.m_modelInfo.GetMD3() != 0;
  dlg.m_bJapaneseUi = !app.IsNonJapaneseUi();
  dlg.m_isCharsetAllowed = [&app](std::uint8_t c) { return app.m_modelInfo.IsCharsetAllowed(c); };
  // Without a view the object's own document is asked; with no document at all the dialog keeps
  // its default mode.
  if (CTavikDoc* doc = view != nullptr ? view->GetDocument() : m_pDocument) dlg.m_nOutputMode = doc->m_outputMode;
  // The dialog is captured by reference, so the values are read afresh at each call, as they stand
  // at that moment. A mere check leaves `applied` alone.
  dlg.m_apply = [this, &dlg, view, applied](bool checkOnly) {
    const bool done = ApplyDialogSettings(dlg, view, false, checkOnly);
    if (done && !checkOnly && applied != nullptr) *applied = true;
    return done;
  };
  const bool ok = dlg.DoModal() == plat::IDOK;
  if (ok && view != nullptr) {
    view->SyncTextToolState();
    view->EndUndoStep(true);
  }
  if (confirmed != nullptr) *confirmed = ok ? 1 : 0;
}

// A check works on the object itself: the values are written in, tested, and taken back from
// `kept`. Any member assigned before the checkOnly return must therefore be one that
// CopyAttributes carries, or a check would leave it changed. With `several`, fields showing no
// common value are skipped.
bool CDrawArcText::ApplyDialogSettings(const CArcTextDlg& d, CDocumentView* view, bool several, bool checkOnly) {
  CDrawArcText kept;
  kept.CopyAttributes(&kept, this);
  Rect r = m_rcBase;
  int newAngle = m_nAngle;
  if (!several) {
    vertical = d.m_nLetterDirection;
    italic = d.m_nItalic;
    mirrored = d.m_nMirror;
    faceName = d.m_strFontName;
    reverseOrder = d.m_nReverseOrder;
    charSpacing = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(d.m_strTextSpacing))) / 10.0;
    widthPercent = int(plat::ParseInt(d.m_strWidthPercent));
    text = d.m_strText;
    textOffset = FromInches(d.m_strOffset);
    startAngle = Stored(d.m_nStartAngle);
    endAngle = Stored(d.m_nEndAngle);
    outward = d.m_nOutward;
    bold = d.m_nBold;
    r.bottom = WrapInt((long long)r.top + FromInches(d.m_strVertical));
    r.right = WrapInt((long long)r.left + FromInches(d.m_strHorizontal));
    charHeight = FromInches(d.m_strSize);
    // Clockwise input becomes a counter-clockwise angle in 0..359: 30 gives 330, -30 gives 30, and
    // 360 gives 0.
    newAngle = ((360 - int(plat::ParseInt(d.m_strRotation) % 360)) % 360 + 360) % 360;
    m_nFixPosition = d.m_nFixPosition;
  } else {
    // Only what the objects have in common.
    if (d.m_nLetterDirection == 0 || d.m_nLetterDirection == 1) vertical = d.m_nLetterDirection;
    // A value of 2 or more leaves the object's own setting as it is; the bold and CMYK fields are
    // tested the same way.
    if (d.m_nItalic < 2) italic = d.m_nItalic;
    if (!d.m_strFontName.empty()) faceName = d.m_strFontName;
    if (!d.m_strTextSpacing.empty())
      charSpacing = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(d.m_strTextSpacing))) / 10.0;
    if (!d.m_strWidthPercent.empty()) widthPercent = int(plat::ParseInt(d.m_strWidthPercent));
    if (d.m_nBold < 2) bold = d.m_nBold;
    if (!d.m_strVertical.empty()) {
      r.bottom = WrapInt((long long)r.top + FromInches(d.m_strVertical));
      charHeight = FromInches(d.m_strSize);
    }
    if (!d.m_strRotation.empty()) newAngle = ((360 - int(plat::ParseInt(d.m_strRotation) % 360)) % 360 + 360) % 360;
  }
  textLength = std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF));
  arcRect = r;
  trackCharHeight = charHeight;
  if (checkOnly) {
    const bool fits = IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, newAngle);
    CopyAttributes(this, &kept);
    return fits;
  }
  // The new box and angle go into the tracking members, as a drag leaves them, and must be
  // complete before EndTrack is called. m_rcBase and m_nAngle are not written here.
  m_nTrackAngle = newAngle;
  m_rcTrackBase = r;
  m_ptCorners = CornersOf(r);
  if (newAngle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, newAngle);
    m_rcTrackPosition = CornersBox(m_ptCorners, r);
  } else {
    m_rcTrackPosition = r;
  }
  if (d.m_nCmykPrint < 2) cmykPrint = d.m_nCmykPrint;
  // Colours 11 to 26 are kept only while cmykPrint is on; otherwise index 15, for example, falls
  // back to 1.
  if (!cmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) SetColorIndex(1);
  EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
  return true;
}
