// Text box with border editing: filling the dialog from one box or several, taking its values
// over (a check pass that leaves the box as it was, then the apply), the italic command, the
// GHS wizard's setters and the check that every line still fits its text rectangle.
#include <algorithm>
#include <cmath>

#include "design/bordertext/draw_frame_text.h"
#include "design/bordertext/frame_text_dlg.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"

using plat::Point;
using plat::Rect;

namespace {

// Setting 87: the automatic line break new boxes take.
constexpr int kWraparoundSetting = 87;

// Two decimals make a step of 2.54 tenths of a millimetre, so a value does not always come back
// unchanged: 400 is shown as 1.57, which is 398.78 on the way back.
std::u16string Inches(int tenthMm) { return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(tenthMm)); }
// The input is still tenths of a millimetre; times 10 it becomes whole hundredths, and the rest is
// cut off. A spacing of 12.34 goes in as 123 hundredths and is shown as 0.048.
std::u16string FineInches(double tenthMm) {
  return plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(TruncToInt(tenthMm * 10)));
}
int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }
// The spacings: hundredths of a millimetre divided by 10 in single precision.
double FineTenthMm(const std::u16string& inches) {
  return double(float(CTavikApp::InchToHundredthMm(float(plat::ParseDouble(inches)))) / 10.0f);
}
int Whole(const std::u16string& text) { return int(plat::ParseInt(text)); }

// The height inside the border line and margins, in doubles, truncated.
int InnerHeight(const CDrawFrameText& t) {
  // Each margin counts twice, and the border line counts in style 1 alone. A box 200 high with
  // margins of 10 and a line of 5 has 200 - 20 - 10 = 170 left in style 1 and 180 in the other
  // styles.
  double h = double(HeightOf(t.m_rcBase)) - 2 * t.m_dMarginV;
  if (t.m_nFrameStyle == 1) h -= 2 * t.m_dBorderWidth;
  return TruncToInt(h);
}

// Reads one box into the dialog's fields, lengths as inch texts. For a new box the size, the
// switches and the rotation are fixed starting values, while font, colours, margins and spacings
// still come from the box itself. RunDialog uses it for the first box and again for each further
// one before merging.
void Fill(CFrameTextBoxDlg& d, CDrawFrameText& t, bool newBox) {
  // The fit comes before any field is read, because the line count and line character height shown
  // below must belong to the current text.
  if (t.m_bFixedSize == 1 && t.m_bAutoLineBreak == 1) t.FitText(-1);
  int p = t.m_nWidthPercent;
  double s = t.m_dCharSpacing;
  // Starts from the stored width percent and spacing and lets the box replace them with the ones
  // in effect. The percent is used for both kinds of box, the spacing just for a box without a
  // fixed size.
  t.GetTextBox(&p, &s);
  d.m_strFontName = t.m_strFaceName;
  d.m_nJustifyHorz = newBox ? 0 : t.m_bJustifyH;
  d.m_nJustifyVert = newBox ? 0 : t.m_bJustifyV;
  d.m_nFixedSize = newBox ? 1 : t.m_bFixedSize;
  d.m_nLetterDirection = newBox ? 0 : t.m_bVertical;
  d.m_nItalic = newBox ? 0 : t.m_bItalic;
  d.m_nMirror = newBox ? 0 : t.m_bMirrored;
  d.m_nReverseOrder = newBox ? 0 : t.m_bReverseOrder;
  // The dialog counts the angle the other way round: a stored 90 is shown as 270. The remainder
  // turns the 360 of an unturned box into 0. ApplyDialogSettings uses the same formula to go back.
  d.m_strRotation = plat::Format(u"%d", newBox ? 0 : (360 - t.m_nAngle) % 360);
  d.m_strVertical = Inches(newBox ? 200 : HeightOf(t.m_rcBase));
  d.m_strHorizontal = Inches(newBox ? 400 : WidthOf(t.m_rcBase));
  d.m_strVertMargin = Inches(TruncToInt(t.m_dMarginV));
  d.m_strHorzMargin = Inches(TruncToInt(t.m_dMarginH));
  d.m_nStyle = t.m_nFrameStyle;
  // Frame colour 100 stands for the text's own colour, so the dialog gets the text colour index in
  // its place.
  d.m_nBorderColor = t.m_nFrameColor == 100 ? t.m_nColorIndex : t.m_nFrameColor;
  d.m_nTextColor = t.m_nColorIndex;
  d.m_strLineWidth = Inches(TruncToInt(t.m_dBorderWidth));
  d.m_strTextSpacing = FineInches(t.m_bFixedSize ? t.m_dCharSpacing : s);
  if (newBox) {
    d.m_strSize = d.m_strMeasureSize = Inches(t.m_nCharHeight);
  } else if (t.m_bFixedSize == 1) {
    d.m_strSize = Inches(t.m_nCharHeight);
    // The size is what was asked for, the measure size what the box really gives. With one line
    // the inner height is the limit: a character height of 150 in an inner height of 120 is
    // measured as 120.
    d.m_strMeasureSize =
        Inches(t.m_nLineCount > 1 ? t.m_nLineCharHeight : std::min(t.m_nCharHeight, InnerHeight(t)));
  } else {
    // Without a fixed size the frame follows the text, so the character height is read back from
    // the box: the fitted line height for several lines, the whole inner height for one.
    d.m_strSize = d.m_strMeasureSize = Inches(t.m_nLineCount > 1 ? t.m_nLineCharHeight : InnerHeight(t));
  }
  d.m_strWidthPercent = plat::Format(u"%d", p);
  d.m_strText = t.m_strText;
  d.m_strLineSpacing = FineInches(t.m_dLineSpacing);
  d.m_strSpacingWidth = Inches(TruncToInt(t.m_dCutSpacingX));
  d.m_strSpacingHeight = Inches(TruncToInt(t.m_dCutSpacingY));
  d.m_nSquareCut = t.m_bSquareCut;
  d.m_nFixPosition = t.m_nFixPosition;
  d.m_nCmykPrint = t.m_bCmykPrint;
  d.m_nAlignHorz = t.m_nAlignH;
  d.m_nAlignVert = t.m_nAlignV;
  d.m_nBold = newBox ? 0 : t.m_bBold;
  d.m_nUnderline = newBox ? 0 : t.m_bUnderline;
  d.m_nGhsTextKind = newBox ? 0 : t.m_nGhsTextKind;
  d.m_nAutoLineBreak = t.m_bAutoLineBreak;
  // A mode outside -1 to 1 is not passed on; the dialog then keeps the value it started with.
  if (t.m_nLineBreakMode >= -1 && t.m_nLineBreakMode <= 1) d.m_nLineBreakMode = t.m_nLineBreakMode;
}

// Several boxes: what they all share, empty, -1 or the third state where they differ.
void Merge(CFrameTextBoxDlg& d, const CFrameTextBoxDlg& o) {
  auto text = [](std::u16string& a, const std::u16string& b) {
    if (a != b) a.clear();
  };
  auto mixed = [](int& a, int b, int marker) {
    if (a != b) a = marker;
  };
  for (auto [a, b] : {std::pair{&d.m_strFontName, &o.m_strFontName}, {&d.m_strHorizontal, &o.m_strHorizontal},
                      {&d.m_strVertical, &o.m_strVertical}, {&d.m_strTextSpacing, &o.m_strTextSpacing},
                      {&d.m_strSize, &o.m_strSize}, {&d.m_strMeasureSize, &o.m_strMeasureSize},
                      {&d.m_strRotation, &o.m_strRotation}, {&d.m_strText, &o.m_strText},
                      {&d.m_strWidthPercent, &o.m_strWidthPercent}, {&d.m_strLineSpacing, &o.m_strLineSpacing},
                      {&d.m_strSpacingWidth, &o.m_strSpacingWidth}, {&d.m_strSpacingHeight, &o.m_strSpacingHeight},
                      {&d.m_strVertMargin, &o.m_strVertMargin}, {&d.m_strHorzMargin, &o.m_strHorzMargin},
                      {&d.m_strLineWidth, &o.m_strLineWidth}})
    text(*a, *b);
  // These fields use 0 and 1 or more as real choices, so the marker has to be -1; the apply tests
  // for it before writing the direction and the alignments.
  for (auto [a, b] : {std::pair{&d.m_nLetterDirection, o.m_nLetterDirection}, {&d.m_nAlignHorz, o.m_nAlignHorz},
                      {&d.m_nAlignVert, o.m_nAlignVert}, {&d.m_nStyle, o.m_nStyle},
                      {&d.m_nLineBreakMode, o.m_nLineBreakMode}})
    mixed(*a, b, -1);
  // Here 2 is the third state of a check box, and the apply takes over just values below 2.
  for (auto [a, b] : {std::pair{&d.m_nItalic, o.m_nItalic}, {&d.m_nBold, o.m_nBold},
                      {&d.m_nUnderline, o.m_nUnderline}, {&d.m_nSquareCut, o.m_nSquareCut},
                      {&d.m_nFixPosition, o.m_nFixPosition}, {&d.m_nCmykPrint, o.m_nCmykPrint},
                      {&d.m_nAutoLineBreak, o.m_nAutoLineBreak}, {&d.m_nReverseOrder, o.m_nReverseOrder},
                      {&d.m_nJustifyHorz, o.m_nJustifyHorz}, {&d.m_nJustifyVert, o.m_nJustifyVert}})
    mixed(*a, b, 2);
  // A kind above 6 is the marker of kinds that differ.
  mixed(d.m_nGhsTextKind, o.m_nGhsTextKind, 7);
}

// Gives the dialog its surroundings and its two callbacks, the preview and the apply. It runs
// after Fill and Merge, and the dialog object has to stay alive as long as the apply callback may
// be called, since that holds a reference to it.
void SetContext(CFrameTextBoxDlg& d, CDocumentView* view, const std::vector<CDrawFrameText*>& boxes) {
  CTavikApp& app = theApp();
  d.m_pView = view;
  d.m_modelFlags = app.m_modelFlags;
  d.m_bShowDirection = app.m_modelInfo.GetMD3() != 0;
  d.m_isCharsetAllowed = [&app](std::uint8_t c) { return app.m_modelInfo.IsCharsetAllowed(c); };
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc != nullptr) d.m_nOutputMode = doc->m_outputMode;
  d.m_nSelected = int(boxes.size());
  d.m_bFixedBorder = !boxes.empty() && boxes.front()->m_bFixedSize == 1;
  d.m_drawPreview = [doc](plat::Dc& dc, const Rect& r, const std::u16string& face, int textColor, int borderColor,
                          int style) {
    // The sample is a box of its own, so the preview never touches the boxes being edited. The
    // font's name is both its text and its typeface.
    CDrawFrameText sample(r);
    sample.m_pDocument = doc;
    sample.m_strText = sample.m_strFaceName = face;
    // The length field has 16 bits; a longer name is cut to 65535 instead of wrapping round to a
    // small count.
    sample.m_nTextLength = std::uint16_t(std::min<std::size_t>(face.size(), 0xFFFF));
    sample.m_nCharHeight = HeightOf(r);
    sample.m_bJustifyH = sample.m_bJustifyV = 1;
    sample.m_bFixedSize = 0;
    sample.m_dCharSpacing = 0;
    sample.m_nColorIndex = textColor;
    sample.m_nFrameColor = borderColor;
    sample.m_dMarginV = 0.0;
    sample.m_dMarginH = 1.0;
    sample.m_dBorderWidth = 0.0;
    sample.m_nFrameStyle = style;
    // With output mode 2 in the document the chosen colours are not used: the sample gets text
    // colour 1 and frame colour 0.
    if (doc != nullptr && doc->m_outputMode == 2) {
      sample.m_nColorIndex = 1;
      sample.m_nFrameColor = 0;
    }
    sample.SetOutputMode(1);
    sample.Draw(dc);
    // Tape-coloured text shows as its outline on the white preview.
    if (style != 2 && sample.m_nColorIndex == 0) {
      sample.SetOutputMode(2);
      sample.Draw(dc);
    }
  };
  // The box list is copied, the dialog is held by reference. In a check pass the first box that
  // refuses ends the loop, and the boxes before it have already been put back. In the real apply a
  // box refuses just for a missing dialog or view, so the coordinate range must have been checked
  // beforehand.
  d.m_apply = [&d, view, boxes](bool checkOnly) {
    for (CDrawFrameText* t : boxes)
      if (!t->ApplyDialogSettings(&d, view, boxes.size() > 1, checkOnly)) return false;
    return true;
  };
}

// The list must not be empty, as the first box fills the dialog. The newBox values are for that
// first box alone. The settings reach the boxes through the apply callback; the result here merely
// tells whether the dialog ended with OK.
bool RunDialog(CDocumentView* view, const std::vector<CDrawFrameText*>& boxes, bool newBox) {
  CFrameTextBoxDlg dlg;
  Fill(dlg, *boxes.front(), newBox);
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    CFrameTextBoxDlg other;
    Fill(other, *boxes[i], false);
    Merge(dlg, other);
  }
  SetContext(dlg, view, boxes);
  return dlg.DoModal() == plat::IDOK;
}

}  // namespace

// Begins the undo step that EditProperties ends after OK, so EditProperties itself must not begin
// one. The current font name is taken from the box after a cancel too.
void CDrawFrameText::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->BeginUndoStep();
  int result = 0;
  EditProperties(view, &result, 0);
  g_strCurrentFontName = m_strFaceName;
}

// Without a place for the result nothing happens, not even the dialog. Without a view the dialog
// still runs, but selection, text tool and undo are left out.
void CDrawFrameText::EditProperties(CDocumentView* view, int* result, int newBox) {
  if (result == nullptr) return;
  if (view != nullptr) view->Select(this, false, true);
  const bool ok = RunDialog(view, {this}, newBox != 0);
  if (ok && view != nullptr) {
    view->SyncTextToolState();
    view->EndUndoStep(true);
  }
  *result = ok ? 1 : 0;
}

bool EditFrameTextBoxes(CDocumentView* view, const std::vector<CDrawFrameText*>& boxes) {
  if (boxes.empty()) return false;
  if (view != nullptr) view->BeginUndoStep();
  const bool ok = RunDialog(view, boxes, false);
  if (ok && view != nullptr) view->EndUndoStep(true);
  return ok;
}

// Works in three stages: take the values over, measure the text with them, then either test the
// range and put everything back, or stage the new place in the track fields and let EndTrack
// finish as after a drag. The check therefore measures exactly what the apply would use. A field
// newly written before the check must also be restored there.
bool CDrawFrameText::ApplyDialogSettings(const CFrameTextBoxDlg* dlg, CDocumentView* view, bool several,
                                         bool checkOnly) {
  if (dlg == nullptr || view == nullptr) return false;
  const CFrameTextBoxDlg& d = *dlg;
  CDrawFrameText kept;
  kept.CopyAttributes(&kept, this);
  // CopyAttributes refits the lines; the kept copy restores the rest of the state exactly.
  const Rect keptInner = m_frameInner, keptText = m_textRect, keptBox = m_textBox;
  const int keptLineCharHeight = m_nLineCharHeight;
  const double keptLineSpacing = m_dEffectiveLineSpacing;
  // R is the rectangle handed to the measuring. It starts as the whole box; for a fixed size
  // rectsFor replaces it with the text rectangle.
  Rect R = m_rcBase;
  int a = m_nAngle;
  auto rectsFor = [&](long long W, long long H, long long vm, long long hm) {
    const long long b = m_nFrameStyle == 1 ? TruncToInt(m_dBorderWidth) : 0;
    m_frameInner = {WrapInt(m_rcBase.left + b), WrapInt(m_rcBase.top + b), WrapInt(m_rcBase.left + W - b),
                    WrapInt(m_rcBase.top + H - b)};
    m_textRect = {WrapInt(m_frameInner.left + hm), WrapInt(m_frameInner.top + vm), WrapInt(m_frameInner.right - hm),
                  WrapInt(m_frameInner.bottom - vm)};
    R = m_textRect;
  };
  if (!several) {
    m_bJustifyH = d.m_nJustifyHorz;
    m_bJustifyV = d.m_nJustifyVert;
    m_bFixedSize = d.m_nFixedSize;
    m_bVertical = d.m_nLetterDirection;
    m_bItalic = d.m_nItalic;
    m_strFaceName = d.m_strFontName;
    m_bReverseOrder = d.m_nReverseOrder;
    m_bBold = d.m_nBold;
    m_bUnderline = d.m_nUnderline;
    m_strText = d.m_strText;
    m_nAlignH = d.m_nAlignHorz;
    m_nAlignV = d.m_nAlignVert;
    m_nFrameStyle = d.m_nStyle;
    m_nFrameColor = d.m_nBorderColor;
    m_nColorIndex = d.m_nTextColor;
    m_nGhsTextKind = d.m_nGhsTextKind;
    m_bAutoLineBreak = d.m_nAutoLineBreak;
    m_nLineCount = d.m_nLineCount;
    m_lines = d.m_arrLines;
    SetLineBreakMode(d.m_nLineBreakMode);
    m_dCharSpacing = FineTenthMm(d.m_strTextSpacing);
    m_dLineSpacing = FineTenthMm(d.m_strLineSpacing);
    m_nWidthPercent = Whole(d.m_strWidthPercent);
    m_dMarginV = TenthMm(d.m_strVertMargin);
    m_dMarginH = TenthMm(d.m_strHorzMargin);
    m_dBorderWidth = TenthMm(d.m_strLineWidth);
    const int size = TenthMm(d.m_strSize);
    if (m_bFixedSize == 0) {
      // The rectangle is first one line high; several lines get their full height further down.
      R.bottom = WrapInt((long long)R.top + size);
    } else {
      rectsFor(TenthMm(d.m_strHorizontal), TenthMm(d.m_strVertical), TruncToInt(m_dMarginV), TruncToInt(m_dMarginH));
    }
    m_nCharHeight = size;
    if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) {
      // The text has just been replaced, so its length is brought up to date before the lines are
      // fitted.
      m_nTextLength = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
      FitText(TruncToInt(double(WidthOf(m_textRect))));
    } else if (m_bFixedSize == 0 && m_nLineCount > 1) {
      // Line heights plus the gaps between them: three lines of 50 with a spacing of 10 give 150 +
      // 20 = 170.
      R.bottom = WrapInt((long long)m_rcBase.top +
                         TruncToInt(double(size) * m_nLineCount + (m_nLineCount - 1) * m_dLineSpacing));
    }
    a = (360 - Whole(d.m_strRotation)) % 360;
  } else {
    const int VM = d.m_strVertMargin.empty() ? 0 : TenthMm(d.m_strVertMargin);
    const int HM = d.m_strHorzMargin.empty() ? 0 : TenthMm(d.m_strHorzMargin);
    // These values have to be read before anything changes: the inner height depends on the
    // margins, and GetTextBox on the old typeface and size. They stand in for fields left empty
    // because the boxes differ.
    const int keep = m_bFixedSize == 1 ? m_nCharHeight : m_nLineCount > 1 ? m_nLineCharHeight : InnerHeight(*this);
    int p = m_nWidthPercent;
    double s = m_dCharSpacing;
    GetTextBox(&p, &s);
    if (d.m_nLetterDirection == 0 || d.m_nLetterDirection == 1) m_bVertical = d.m_nLetterDirection;
    if (d.m_nItalic < 2) m_bItalic = d.m_nItalic;
    if (!d.m_strFontName.empty()) m_strFaceName = d.m_strFontName;
    // An empty size means the boxes differ, and each keeps the character height it had.
    m_nCharHeight = d.m_strSize.empty() ? keep : TenthMm(d.m_strSize);
    if (!d.m_strTextSpacing.empty()) m_dCharSpacing = TenthMm(d.m_strTextSpacing);
    else if (m_bFixedSize == 0) m_dCharSpacing = s;
    m_nWidthPercent = d.m_strWidthPercent.empty() ? p : Whole(d.m_strWidthPercent);
    if (!d.m_strLineSpacing.empty()) m_dLineSpacing = TenthMm(d.m_strLineSpacing);
    if (d.m_nBold < 2) m_bBold = d.m_nBold;
    if (d.m_nUnderline < 2) m_bUnderline = d.m_nUnderline;
    if (m_bFixedSize == 0) {
      R.bottom = WrapInt((long long)R.top + m_nCharHeight);
    } else {
      // An empty height or width leaves this box its own, so boxes of different sizes can share a
      // new margin without becoming equal.
      const long long H = d.m_strVertical.empty() ? HeightOf(m_rcBase) : TenthMm(d.m_strVertical);
      const long long W = d.m_strHorizontal.empty() ? WidthOf(m_rcBase) : TenthMm(d.m_strHorizontal);
      rectsFor(W, H, d.m_strVertMargin.empty() ? TruncToInt(m_dMarginV) : VM,
               d.m_strHorzMargin.empty() ? TruncToInt(m_dMarginH) : HM);
    }
    // Kind 7, the marker for differing kinds, falls outside the range and changes nothing.
    if (d.m_nGhsTextKind >= 0 && d.m_nGhsTextKind <= 6) m_nGhsTextKind = d.m_nGhsTextKind;
    if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) {
      m_nTextLength = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
      FitText(TruncToInt(double(WidthOf(m_textRect))));
    } else if (m_bFixedSize == 0 && m_nLineCount > 1) {
      R.bottom = WrapInt((long long)m_rcBase.top +
                         TruncToInt(double(m_nCharHeight) * m_nLineCount + (m_nLineCount - 1) * m_dLineSpacing));
    }
    if (!d.m_strRotation.empty()) a = (360 - Whole(d.m_strRotation)) % 360;
    // The margins are stored this late because rectsFor got them as arguments; the measuring of e
    // and f below reads the stored ones.
    if (!d.m_strHorzMargin.empty()) m_dMarginH = HM;
    if (!d.m_strVertMargin.empty()) m_dMarginV = VM;
  }
  // A rotation above 360 makes the remainder negative: 400 gives -40, which becomes 320.
  if (a < 0) a += 360;
  m_nTextLength = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  MeasureTextBox(&R);
  m_textBox = R;
  const long long b = m_nFrameStyle == 1 ? TruncToInt(m_dBorderWidth) : 0;
  const long long e = TruncToInt(m_dMarginH) + b, f = TruncToInt(m_dMarginV) + b;
  if (m_bFixedSize == 0) {
    // Without a fixed size R still starts at the outer corner, so the text is shifted by margin
    // and line, not shrunk. With e = 15 an R from 0 to 300 puts the text at 15 to 315.
    m_textRect = {WrapInt(R.left + e), WrapInt(R.top + f), WrapInt(R.right + e), WrapInt(R.bottom + f)};
    m_frameInner = {WrapInt(m_textRect.left - TruncToInt(m_dMarginH)), WrapInt(m_textRect.top - TruncToInt(m_dMarginV)),
                    WrapInt(m_textRect.right + TruncToInt(m_dMarginH)),
                    WrapInt(m_textRect.bottom + TruncToInt(m_dMarginV))};
  }
  if (checkOnly) {
    // The range is tested with the new angle about the box's old centre.
    const bool ok = IsInCoordinateRange(R, kept.m_ptCenter.x, kept.m_ptCenter.y, a);
    CopyAttributes(this, &kept);
    m_nGhsTextKind = kept.m_nGhsTextKind;
    m_frameInner = keptInner;
    m_textRect = keptText;
    m_textBox = keptBox;
    m_nLineCharHeight = keptLineCharHeight;
    m_dEffectiveLineSpacing = keptLineSpacing;
    return ok;
  }
  // The outer frame round the measured text. A fixed box grows by e and f on each side of its
  // text. Otherwise the corner stays and both allowances go right and down: R from 0 to 300 with e
  // = 15 gives a frame from 0 to 330.
  const Rect N = m_bFixedSize == 0 ? Rect{R.left, R.top, WrapInt(R.right + 2 * e), WrapInt(R.bottom + 2 * f)}
                                   : Rect{WrapInt(R.left - e), WrapInt(R.top - f), WrapInt(R.right + e),
                                          WrapInt(R.bottom + f)};
  // The base rectangle and angle are not written here; the new place goes into the track fields,
  // which EndTrack works from.
  m_nTrackAngle = a;
  m_rcTrackBase = N;
  m_ptCorners = CornersOf(N);
  if (a != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, a);
    m_rcTrackPosition = CornersBox(m_ptCorners, N);
  } else {
    m_rcTrackPosition = N;
  }
  if (d.m_nAlignHorz >= 0) m_nAlignH = d.m_nAlignHorz;
  if (d.m_nAlignVert >= 0) m_nAlignV = d.m_nAlignVert;
  // The cut switch and the two cut spacings must be set before EndTrack, because it may update the
  // cut frame from them.
  if (d.m_nSquareCut < 2) m_bSquareCut = d.m_nSquareCut;
  if (d.m_nFixPosition < 2) m_nFixPosition = d.m_nFixPosition;
  if (d.m_nCmykPrint < 2) m_bCmykPrint = d.m_nCmykPrint;
  if (!d.m_strSpacingWidth.empty())
    m_dCutSpacingX = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(d.m_strSpacingWidth))) / 10.0;
  if (!d.m_strSpacingHeight.empty())
    m_dCutSpacingY = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(d.m_strSpacingHeight))) / 10.0;
  EndTrack(view, 0);
  SetDocumentModified();
  view->InvalidateAll();
  // Changing several boxes leaves the default for new boxes alone.
  if (!several) theApp().SetRegSetting(kWraparoundSetting, std::uint32_t(m_bAutoLineBreak));
  return true;
}

// A different slant can change the text's width, so the box is fitted, measured and framed again,
// then finished through EndTrack like an apply. There is no range check here.
void CDrawFrameText::SetItalic(CDocumentView* view, int value) {
  // The text bar reaches a box without a view: the box changes all the same, nothing is redrawn.
  if (m_bFixedSize == 0) GetTextBox(&m_nWidthPercent, &m_dCharSpacing);
  m_bItalic = value;
  ComputeTextRects();
  if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) FitText(TruncToInt(double(WidthOf(m_textRect))));
  // The character height follows the text rectangle, which ComputeTextRects has just renewed.
  if (m_bFixedSize == 0) m_nCharHeight = TruncToInt(double(HeightOf(m_textRect)));
  m_nTextLength = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  Rect R = m_textRect;
  MeasureTextBox(&R);
  m_textBox = R;
  const long long b = m_nFrameStyle == 1 ? TruncToInt(m_dBorderWidth) : 0;
  const long long e = TruncToInt(m_dMarginH) + b, f = TruncToInt(m_dMarginV) + b;
  // Both kinds of box grow evenly here, since R started as the text rectangle and not as the outer
  // box.
  const Rect N{WrapInt(R.left - e), WrapInt(R.top - f), WrapInt(R.right + e), WrapInt(R.bottom + f)};
  m_nTrackAngle = m_nAngle;
  m_rcTrackBase = N;
  m_ptCorners = CornersOf(N);
  if (m_nAngle != 0) {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
    m_rcTrackPosition = CornersBox(m_ptCorners, N);
  } else {
    m_rcTrackPosition = N;
  }
  EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
}

// Kind 1 puts text of colour 0 on a style 2 frame in the given colour; other kinds give coloured
// text with style 0. Like the two layout setters it just stores fields: nothing is measured,
// redrawn or marked as modified.
bool CDrawFrameText::SetColorSetting(int kind, int value) {
  if (kind == 1) {
    m_nFrameStyle = 2;
    m_nFrameColor = value;
    m_nColorIndex = 0;
  } else {
    m_nFrameStyle = 0;
    m_nFrameColor = 0;
    m_nColorIndex = value;
  }
  return true;
}

// Justifying and aligning exclude each other: kind 1 justifies and sets the alignment to -1, other
// kinds align by the value and switch justifying off.
bool CDrawFrameText::SetHorzLayout(int kind, int value) {
  m_nAlignH = kind == 1 ? -1 : value;
  m_bJustifyH = kind == 1 ? 1 : 0;
  return true;
}

bool CDrawFrameText::SetVertLayout(int kind, int value) {
  m_nAlignV = kind == 1 ? -1 : value;
  m_bJustifyV = kind == 1 ? 1 : 0;
  return true;
}

// The return value tells whether the check could be made, not whether the text fits. The answer is
// in outside, which is set to 1 for a line that does not fit and otherwise left alone, so the
// caller must set it to 0 first. Boxes without fixed size and automatic line break return true at
// once. The check does refit the box's lines and change its text box.
bool CDrawFrameText::CheckTextFits(int* outside) {
  if (outside == nullptr) return false;
  if (m_bFixedSize != 1 || m_bAutoLineBreak != 1) return true;
  ComputeTextRects();
  FitText(TruncToInt(double(WidthOf(m_textRect))));
  const int w = MeasureTextWidth(m_nCharHeight, m_nWidthPercent, m_bItalic, m_bVertical, 0);
  // The text box keeps its top-left corner and becomes one character height tall and as wide as
  // the measured text, the form in which it is passed on to place the lines.
  m_textBox.right = WrapInt((long long)m_textBox.left + w);
  m_textBox.bottom = WrapInt((long long)m_textBox.top + m_nCharHeight);
  const std::vector<PlacedLine> lines = PlaceGlyphs(m_textRect, m_textBox, m_nAngle, m_ptCenter, false, 2, nullptr);
  if (lines.empty()) return false;
  if (std::any_of(lines.begin(), lines.end(), [](const PlacedLine& l) { return !l.visible; })) *outside = 1;
  // Nothing is drawn from this placement, so the glyphs are dropped once the lines have been
  // judged.
  ClearGlyphs();
  ClearLineGlyphs();
  return true;
}
