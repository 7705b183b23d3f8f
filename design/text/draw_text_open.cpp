// The text box's properties: the dialog's values from one box or several, and how they are
// checked against the coordinate range and written back.
#include <algorithm>
#include <cmath>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"

using plat::Point;
using plat::Rect;

namespace {

// Two decimals are coarser than the stored unit: 0.01 inch is 2.54 tenths of a millimetre. A
// length that goes out through this text and back through FromInches can therefore land on a
// neighbouring tenth.
std::u16string Inches(int tenthMm) { return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(tenthMm)); }
// For pitch and line spacing, which keep fractions of a tenth of a millimetre. The value is cut to
// whole hundredths first, so 12.34 tenths becomes 123 hundredths before it is converted.
std::u16string FineInches(double tenthMm) {
  return plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(TruncToInt(tenthMm * 10)));
}
// Counterpart of FineInches: the division by 10.0 has to stay a floating one, so that 123
// hundredths come back as 12.3 tenths and not as 12.
double FromFineInches(const std::u16string& text) {
  return CTavikApp::InchToHundredthMm(float(plat::ParseDouble(text))) / 10.0;
}
int FromInches(const std::u16string& text) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(text))); }

// The values one box shows; mode 1 is a box the text tool has just made.
void Fill(CTextBoxDlg& d, CDrawText& t, int mode) {
  // The dialog shows the ratio and spacing the text is fitted with, not the stored m_nWidthRatio
  // and m_dPitch. ApplyDialogValues falls back on the same fitted pair when several boxes differ.
  int ratio;
  double spacing;
  t.CalcFittedFont(&ratio, &spacing);
  const bool fresh = mode == 1;
  const int lines = t.Lines();
  d.m_nAlignBorder = fresh ? 0 : t.m_bAlignBorder;
  d.m_nDirection = fresh ? 0 : t.m_bVertical;
  d.m_nItalic = fresh ? 0 : t.m_bItalic;
  d.m_nMirror = fresh ? 0 : t.m_bMirror;
  d.m_nReverse = fresh ? 0 : t.m_bReverse;
  d.m_strFaceName = t.m_strFaceName;
  // The dialog counts the angle the other way round from m_nAngle: a stored 90 shows as 270, and
  // the last modulo turns 360 back into 0. The same formula in ApplyDialogValues undoes it.
  d.m_strRotation = plat::Format(u"%d", fresh ? 0 : (360 - t.m_nAngle) % 360);
  d.m_strHeight = Inches(fresh ? 200 : HeightOf(t.m_rcBase));
  d.m_strWidth = Inches(fresh ? 400 : WidthOf(t.m_rcBase));
  d.m_strPitch = FineInches(spacing);
  // With a single line the character size is the box height, which is also how ApplyDialogValues
  // treats it. Only a text of several lines has a size of its own.
  d.m_strSize = lines > 1 ? Inches(t.m_nCharHeight) : d.m_strHeight;
  d.m_strWidthRatio = plat::Format(u"%d", ratio);
  d.m_strText = t.m_strText;
  d.m_nAlign = t.m_nAlign;
  d.m_strLineSpacing = FineInches(t.m_dLineSpacing);
  d.m_nExtraFlag = t.m_nExtraFlag;
  d.m_strExtra = t.m_strExtra;
  d.m_bSquareCutAllowed = !t.m_bNoSquareCut;
  d.m_nSquareCut = t.m_bSquareCut;
  d.m_strCutMarginX = Inches(TruncToInt(t.m_dCutMarginX));
  d.m_strCutMarginY = Inches(TruncToInt(t.m_dCutMarginY));
  d.m_nFixPosition = t.m_nFixPosition;
  d.m_nCmykPrint = t.m_bCmykPrint;
  d.m_nBold = fresh ? 0 : t.m_bBold;
  d.m_nUnderline = fresh ? 0 : t.m_bUnderline;
  // The height left under the lines, which ApplyDialogValues adds back so that the box keeps its
  // spare room. A box 500 high with two lines of 200 and a spacing of 50 uses 450, which leaves
  // 50.
  d.m_nVerticalSlack =
      lines > 1 && !fresh
          ? TruncToInt(t.m_rcBase.bottom - std::trunc(double(t.m_nCharHeight) * lines + (lines - 1) * t.m_dLineSpacing) -
                       t.m_rcBase.top)
          : 0;
  d.m_nAreaNumber = fresh ? 0 : t.m_nExtra;
  const Rect& m = t.m_rcMargin;
  d.m_strMargins = {plat::Format(u"%.1f", m.left / 10.0), plat::Format(u"%.1f", m.top / 10.0),
                    plat::Format(u"%.1f", m.right / 10.0), plat::Format(u"%.1f", m.bottom / 10.0)};
  d.m_bMultiLine = lines > 1;
}

// Several boxes: what they all share, empty, mixed or none where they differ.
void Merge(CTextBoxDlg& d, const CTextBoxDlg& other) {
  // The marks for differing values are stable: once a field is empty, 2 or -1, a further box
  // cannot bring a value back, so the boxes can be merged in any order. ApplyDialogValues skips
  // these marks when it writes to several boxes.
  auto text = [](std::u16string& a, const std::u16string& b) {
    if (a != b) a.clear();
  };
  auto check = [](int& a, int b) {
    if (a != b) a = 2;
  };
  auto radio = [](int& a, int b) {
    if (a != b) a = -1;
  };
  text(d.m_strText, other.m_strText);
  radio(d.m_nAlign, other.m_nAlign);
  text(d.m_strWidth, other.m_strWidth);
  text(d.m_strHeight, other.m_strHeight);
  text(d.m_strRotation, other.m_strRotation);
  radio(d.m_nDirection, other.m_nDirection);
  text(d.m_strFaceName, other.m_strFaceName);
  text(d.m_strSize, other.m_strSize);
  text(d.m_strWidthRatio, other.m_strWidthRatio);
  text(d.m_strPitch, other.m_strPitch);
  text(d.m_strLineSpacing, other.m_strLineSpacing);
  for (auto [a, b] : {std::pair{&d.m_nAlignBorder, other.m_nAlignBorder}, {&d.m_nBold, other.m_nBold},
                      {&d.m_nItalic, other.m_nItalic}, {&d.m_nUnderline, other.m_nUnderline},
                      {&d.m_nReverse, other.m_nReverse}, {&d.m_nMirror, other.m_nMirror},
                      {&d.m_nFixPosition, other.m_nFixPosition}, {&d.m_nCmykPrint, other.m_nCmykPrint},
                      {&d.m_nSquareCut, other.m_nSquareCut}})
    check(*a, b);
  text(d.m_strCutMarginX, other.m_strCutMarginX);
  text(d.m_strCutMarginY, other.m_strCutMarginY);
  for (std::size_t i = 0; i < 4; ++i) text(d.m_strMargins[i], other.m_strMargins[i]);
  radio(d.m_nExtraFlag, other.m_nExtraFlag);
  text(d.m_strExtra, other.m_strExtra);
  // Square cutting is offered only if every box allows it, while a single box with several lines
  // is enough for the multi-line state.
  d.m_bSquareCutAllowed = d.m_bSquareCutAllowed && other.m_bSquareCutAllowed;
  d.m_bMultiLine = d.m_bMultiLine || other.m_bMultiLine;
  // Spare height belongs to one box and is dropped for several, so those laid out by line size and
  // spacing get exactly the height of their lines.
  d.m_nVerticalSlack = 0;
}

// The dialog's context: the model, the document's strip layout and output mode.
void SetContext(CTextBoxDlg& d, CDocumentView* view, std::vector<CDrawText*> boxes) {
  CTavikApp& app = theApp();
  d.m_modelFlags = app.m_modelFlags;
  d.m_bShowCharHeight = app.m_modelInfo.GetMD5() != 0;
  d.m_bShowDirection = app.m_modelInfo.GetMD3() != 0;
  d.m_isCharsetAllowed = [&app](std::uint8_t c) { return app.m_modelInfo.IsCharsetAllowed(c); };
  // Without a view there is no document, and the strip and output fields keep what the dialog was
  // constructed with.
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc != nullptr) {
    d.m_bMultiStrip = doc->m_layoutMode == 1;
    d.m_nOutputMode = doc->m_outputMode;
  }
  d.m_nBoxes = int(boxes.size());
  d.m_drawPreview = [doc](plat::Dc& dc, const Rect& r, const std::u16string& face) { DrawFaceSample(dc, r, face, doc); };
  // The closure refers to the dialog that stores it, so the dialog must not be copied or moved
  // once this is set. The box list is copied, but the boxes themselves must outlive the dialog.
  // Only a check pass can return false; an applying pass writes to each box without testing the
  // range again.
  d.m_apply = [&d, view, boxes](bool checkOnly) {
    for (CDrawText* t : boxes)
      if (!t->ApplyDialogValues(d, view, boxes.size() > 1, checkOnly)) return false;
    return true;
  };
}

}  // namespace

// A local text box draws the sample, so the preview goes through the same Draw as text on a label.
// The face name is both the text and the font it is drawn in.
void DrawFaceSample(plat::Dc& dc, const Rect& box, const std::u16string& face, CTavikDoc* doc) {
  CDrawText sample(box);
  sample.m_pDocument = doc;
  sample.m_strText = sample.m_strFaceName = face;
  sample.m_nCharCount = std::uint16_t(std::min<std::size_t>(face.size(), 0xFFFF));
  sample.m_nCharHeight = HeightOf(box);
  sample.m_rcText = box;
  sample.m_dPitch = 0;
  sample.m_bAlignBorder = 1;
  sample.m_nColorIndex = 1;
  sample.m_nOutputMode = 1;
  sample.Draw(dc);
}

void CDrawText::OnOpen(CDocumentView* view) {
  // The undo step must open before the dialog does: the values are written through m_apply while
  // DoModal runs, not after it returns.
  if (view != nullptr) view->BeginUndoStep();
  int result = 0;
  EditProperties(view, &result, 0);
  // Done whatever the dialog returned, so opening a box and cancelling also makes its face the
  // current one.
  g_strCurrentFontName = m_strFaceName;
}

// Leaves opening the undo step to the caller and ends it after OK. The result pointer may be null;
// otherwise it receives 1 for OK and 0 for anything else.
void CDrawText::EditProperties(CDocumentView* view, int* result, int mode) {
  if (view != nullptr) view->Select(this, false, true);
  CTextBoxDlg dlg;
  Fill(dlg, *this, mode);
  SetContext(dlg, view, {this});
  const bool ok = dlg.DoModal() == plat::IDOK;
  if (ok && view != nullptr) {
    view->SyncTextToolState();
    view->EndUndoStep(true);
  }
  if (result != nullptr) *result = ok ? 1 : 0;
}

bool EditTextBoxes(CDocumentView* view, const std::vector<CDrawText*>& boxes) {
  if (boxes.empty()) return false;
  if (view != nullptr) view->BeginUndoStep();
  CTextBoxDlg dlg;
  // The first box is the base of the merge, so fields that Merge does not compare, such as the
  // area number, come from it. They are not written back when there are several boxes.
  Fill(dlg, *boxes.front(), 0);
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    CTextBoxDlg other;
    Fill(other, *boxes[i], 0);
    Merge(dlg, other);
  }
  SetContext(dlg, view, boxes);
  const bool ok = dlg.DoModal() == plat::IDOK;
  if (ok && view != nullptr) view->EndUndoStep(true);
  return ok;
}

// Serves both as check and as write. A check computes the new geometry on the box itself, tests it
// against the coordinate range and copies the kept attributes back; a write goes on to the
// corners, the cut frame and the view.
bool CDrawText::ApplyDialogValues(const CTextBoxDlg& d, CDocumentView* view, bool several, bool checkOnly) {
  std::unique_ptr<CDrawText> kept;
  if (checkOnly) {
    kept = std::make_unique<CDrawText>();
    kept->CopyAttributes(kept.get(), this);
  }
  int fittedRatio;
  double fittedSpacing;
  // Must run before any field changes, because it describes the text as it is laid out now. Boxes
  // with differing pitch or ratio take these values over and so hold on to their present look.
  CalcFittedFont(&fittedRatio, &fittedSpacing);
  // An empty string means "differs" only when several boxes are edited. For one box it counts as
  // entered, which is how its text can be cleared.
  auto given = [several](const std::u16string& text) { return !several || !text.empty(); };
  // Leaves the field alone for 2 and -1, the marks Merge sets where boxes differ.
  auto flag = [](std::int32_t& field, int value) {
    if (value == 0 || value == 1) field = value;
  };
  if (given(d.m_strText)) {
    m_strText = d.m_strText;
    m_aLines = d.m_aLines;
    m_nLineCount = int(d.m_aLines.size());
  }
  if (d.m_nAlign >= 0) m_nAlign = d.m_nAlign;
  flag(m_bVertical, d.m_nDirection);
  if (!d.m_strFaceName.empty()) m_strFaceName = d.m_strFaceName;
  flag(m_bAlignBorder, d.m_nAlignBorder);
  flag(m_bBold, d.m_nBold);
  flag(m_bItalic, d.m_nItalic);
  flag(m_bUnderline, d.m_nUnderline);
  flag(m_bReverse, d.m_nReverse);
  flag(m_bMirror, d.m_nMirror);
  m_dPitch = given(d.m_strPitch) ? FromFineInches(d.m_strPitch) : fittedSpacing;
  m_nWidthRatio = given(d.m_strWidthRatio) ? plat::ParseInt(d.m_strWidthRatio) : fittedRatio;
  if (given(d.m_strLineSpacing)) m_dLineSpacing = FromFineInches(d.m_strLineSpacing);
  flag(m_nExtraFlag, d.m_nExtraFlag);
  // Several boxes keep their own carried string and area number where they differ.
  if (given(d.m_strExtra)) m_strExtra = d.m_strExtra;
  if (!several) m_nExtra = d.m_nAreaNumber;

  // The left and top edges stay where they are; a new width or height moves only the right and
  // bottom edges.
  Rect base = m_rcBase;
  if (given(d.m_strWidth)) base.right = base.left + FromInches(d.m_strWidth);
  if (given(d.m_strHeight)) base.bottom = base.top + FromInches(d.m_strHeight);
  // An entry of 450 is first reduced to 90 and stored as 270; an entry of -90 gives 450 % 360,
  // which is 90.
  const int angle = given(d.m_strRotation) ? (360 - plat::ParseInt(d.m_strRotation) % 360) % 360 : m_nAngle;
  const int H = HeightOf(base);
  const int L = Lines();
  const int size = given(d.m_strSize) ? FromInches(d.m_strSize) : m_nCharHeight;
  // One line fills the box. Several lines either set the box height themselves or, with
  // m_bAlignBorder, are spread over the height given.
  if (L <= 1) {
    m_nCharHeight = H;
  } else if (!m_bAlignBorder) {
    m_nCharHeight = size;
    base.bottom = WrapInt((long long)base.top + TruncToInt(double(L) * size + (L - 1) * m_dLineSpacing) + d.m_nVerticalSlack);
  } else {
    m_nCharHeight = size;
    // Three lines of 100 in a height of 500 leave 200, shared as a spacing of 100 between them. In
    // a height of 250 they do not fit, so the spacing becomes 0 and the lines shrink to 83.
    if ((long long)L * size < H) {
      m_dLineSpacing = double((H - (long long)L * size) / (L - 1));
    } else {
      m_dLineSpacing = 0;
      m_nCharHeight = H / L;
    }
  }
  // Limited rather than cast directly, since a text of 65536 characters would otherwise count as
  // 0.
  m_nCharCount = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));
  m_rcBase = base;
  Rect r = base;
  FitRectToText(r);
  m_rcText = r;
  if (checkOnly) {
    const Point c = MiddleOf(r);
    const bool fits = IsInCoordinateRange(r, c.x, c.y, angle);
    CopyAttributes(this, kept.get());
    return fits;
  }
  // The new geometry, turned about the centre the box had.
  m_rcBase = m_rcTrackBase = r;
  m_ptCorners = CornersOf(r);
  m_nAngle = m_nTrackAngle = angle;
  RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, angle);
  // Copied before SetRotatedPosition is called, so that the bounding rectangle below comes from
  // these corners whatever that call leaves in m_ptCorners.
  const std::array<Point, 4> turned = m_ptCorners;
  CFrame::SetRotatedPosition(r);
  m_rcPosition = m_rcTrackPosition = angle == 0 ? m_rcBase : CornersBox(turned, m_rcBase);
  flag(m_bSquareCut, d.m_nSquareCut);
  if (given(d.m_strCutMarginX)) m_dCutMarginX = FromInches(d.m_strCutMarginX);
  if (given(d.m_strCutMarginY)) m_dCutMarginY = FromInches(d.m_strCutMarginY);
  flag(m_nFixPosition, d.m_nFixPosition);
  flag(m_bCmykPrint, d.m_nCmykPrint);
  // Colour indexes 11 to 26 are kept only while m_bCmykPrint is set; without it the box falls back
  // to index 1. The flag must already have its new value here.
  if (!m_bCmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) SetColorIndex(1);
  // Margins are written for a single box only, even though Merge compares them; several boxes keep
  // their own.
  if (!several) {
    m_rcMargin = {int(std::lround(plat::ParseDouble(d.m_strMargins[0]) * 10)),
                  int(std::lround(plat::ParseDouble(d.m_strMargins[1]) * 10)),
                  int(std::lround(plat::ParseDouble(d.m_strMargins[2]) * 10)),
                  int(std::lround(plat::ParseDouble(d.m_strMargins[3]) * 10))};
  }
  // Comes after the geometry and the cut margins, since the frame is derived from both. The base
  // class EndTrack is then called by name, which bypasses the override in CDrawText.
  if (m_bSquareCut) UpdateSquareCut();
  CFrame::EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
  if (!several) theApp().SetRegSetting(17, std::uint32_t(m_bAlignBorder));
  return true;
}
