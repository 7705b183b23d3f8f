// The date/time stamp: its record after the text box's, its defaults, and the text refresh of
// drawing, printing and loading.

#include "design/datetime/draw_time_box.h"

#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/text/text_fields.h"
#include "platform/base/text.h"

namespace {

// Keeps a stamp as a text box whose text is rebuilt from its stamp fields on loading and, once it
// has text, at each drawing. Opening one leads through OnOpen to EditProperties, which fills the
// dialog from the stamp; the dialog's values come back through StampTarget to ApplyDialog, either
// as a trial that is rolled back or for good. The dialog holds lengths as text in inches, the
// stamp in metric units, so both methods convert and must stay mirror images. The comma expression
// registers the type's traits while static objects are initialised.
[[maybe_unused]] const bool g_timeBoxTraitsRegistered = (RegisterTimeBoxTraits(), true);

// The text box aligns a stamp's line with the codes 0x80 to 0x83.
constexpr std::int32_t kStampAlignFlag = 0x80;

}  // namespace

void RegisterTimeBoxTraits() {
  RegisterObjectTraits(CDrawTimeBox::runtimeClass, {.kinds = {ObjectKind::TimeBox}, .textStyle = TextBoxStyle});
}

// While the base constructor runs, a virtual call cannot reach this class's override, so both
// constructors reset the stamp themselves.
CDrawTimeBox::CDrawTimeBox() { ResetAttributes(); }

CDrawTimeBox::CDrawTimeBox(const plat::Rect& rect) : CDrawText(rect) { ResetAttributes(); }

// The order matters: the base defaults come first, then a blank set of stamp fields, and only then
// the values that differ from both.
void CDrawTimeBox::ResetAttributes() {
  CDrawText::ResetAttributes();
  static_cast<TimeStampFields&>(*this) = TimeStampFields{};
  m_nDateFormat = FirstOfferedDateFormat();
  m_bAlignBorder = 1;
  m_bCmykPrint = 0;
  m_nFixPosition = 0;
}

// The order of the two records is the file layout and must not change. A stamp without a document
// uses the current version code.
void CDrawTimeBox::Serialize(plat::Archive& ar) {
  CDrawText::Serialize(ar);
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  TimeStampFields::Serialize(ar, versionCode);
  // Rebuilt from the stamp's own alignment after the base record, so an alignment of 2 gives 0x82
  // whatever the base record held.
  m_nAlign = kStampAlignFlag | m_nStampAlign;
  if (ar.IsStoring()) return;
  // Must run before the refresh below, which builds the text from these format numbers.
  ReplaceUnofferedFormats(*this);
  if (m_nDateSource == kStampSourceFuture) RefreshFutureText();
  else RefreshText();
}

void CDrawTimeBox::RefreshText() {
  // The character count is updated only when RefreshStampText returns true.
  if (RefreshStampText(*this, m_strText)) m_nCharCount = std::uint16_t(m_strText.size());
}

// A stamp with a selected moment keeps its text here; the other sources are refreshed.
void CDrawTimeBox::RefreshFutureText() {
  if (m_nDateSource == kStampSourceSelected) return;
  RefreshText();
}

void CDrawTimeBox::Draw(plat::Dc& dc) {
  // A stamp whose dialog never ran has no text to replace yet.
  if (!m_strText.empty()) RefreshText();
  CDrawText::Draw(dc);
}

void CDrawTimeBox::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CDrawText::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawTimeBox*>(dst);
  const auto* s = dynamic_cast<const CDrawTimeBox*>(src);
  // Assigns only the stamp's part of the object, and only if both frames are stamps; otherwise
  // just the text box attributes are copied.
  if (d && s) static_cast<TimeStampFields&>(*d) = static_cast<const TimeStampFields&>(*s);
}

void CDrawTimeBox::SetFontName(int kind, int value, int, const std::u16string& text) {
  SetTextBarStyle(*this, kind, value, text);
}

void CDrawTimeBox::ApplyTextStyle(CDocumentView* view, bool italic) {
  m_bItalic = italic;
  // The characters take the frame's height, as in ApplyDialog, before the frame is refitted.
  m_nCharHeight = HeightOf(m_rcBase);
  RefitFrameToText(view);
}

CFrame* CDrawTimeBox::Clone(CTavikDoc* doc) { return CloneAs<CDrawTimeBox>(doc); }

std::unique_ptr<CFrame> CDrawTimeBox::CloneForUndo() const { return CopyOf<CDrawTimeBox>(); }

namespace {

std::u16string Inches(long long tenthMm) { return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(int(tenthMm))); }

// The dialog applies to the stamp in the view it was opened from.
class StampTarget : public TimeBoxDialogTarget {
 public:
  // Holds a reference and a bare pointer, so it must not outlive the stamp or the view;
  // EditProperties keeps it on the stack for the modal run.
  StampTarget(CDrawTimeBox& stamp, CDocumentView* view) : stamp_(stamp), view_(view) {}
  bool ApplyDialog(CTimeBoxDlg& dlg, bool trial) override { return stamp_.ApplyDialog(dlg, view_, trial); }

 private:
  CDrawTimeBox& stamp_;
  CDocumentView* view_;
};

}  // namespace

void CDrawTimeBox::OnOpen(CDocumentView* view) {
  // Opened before the dialog can change the stamp; EditProperties closes the step on OK.
  if (view != nullptr) view->BeginUndoStep();
  int result = 0;
  EditProperties(view, &result, false);
  g_strCurrentFontName = m_strFaceName;
}

// With `fresh` the dialog starts from plain style, no rotation and a 400 by 200 frame in tenths of
// a millimetre instead of the stamp's own values. `result` may be null; otherwise it gets 1 for OK
// and 0 for anything else.
void CDrawTimeBox::EditProperties(CDocumentView* view, int* result, bool fresh) {
  if (view != nullptr) view->Select(this, false, true);
  int ratio = m_nWidthRatio;
  double spacing = m_dPitch;
  // Works on copies, so the stored width ratio and pitch stay as they are.
  CalcFittedFont(&ratio, &spacing);
  // A chosen moment never set shows the current one.
  const MomentParts now = CurrentMoment().GetParts();
  // -1 marks a part as unset, and each part is filled separately: a set year survives an unset
  // hour.
  for (auto [field, value] : {std::pair{&m_nYear, now.year}, {&m_nMonth, now.month}, {&m_nDay, now.day},
                              {&m_nHour, now.hour}, {&m_nMinute, now.minute}})
    if (*field == -1) *field = value;

  CTimeBoxDlg dlg;
  dlg.SetDateFormat(dlg.IsDateFormatOffered(m_nDateFormat) ? m_nDateFormat : dlg.GetFirstDateFormat());
  dlg.SetTimeFormat(dlg.IsTimeFormatOffered(m_nTimeFormat) ? m_nTimeFormat : dlg.GetFirstTimeFormat());
  dlg.m_nDateSource = m_nDateSource;
  dlg.m_nYear = m_nYear, dlg.m_nMonth = m_nMonth, dlg.m_nDay = m_nDay, dlg.m_nHour = m_nHour, dlg.m_nMinute = m_nMinute;
  dlg.m_nOffset = m_nOffset, dlg.m_nOffsetUnit = m_nOffsetUnit;
  dlg.m_nOffsetTime = m_nOffsetTime, dlg.m_nOffsetTimeUnit = m_nOffsetTimeUnit;
  dlg.m_strDateLayout = m_strDateLayout, dlg.m_strTimeLayout = m_strTimeLayout;
  dlg.m_bInsertSpace = m_bInsertSpace ? 1 : 0;
  dlg.m_nAlign = m_nStampAlign;
  dlg.m_nBorderSize = fresh ? 0 : m_bAlignBorder;
  dlg.m_strFontName = m_strFaceName;
  dlg.m_bBold = fresh ? 0 : m_bBold;
  dlg.m_bUnderline = fresh ? 0 : m_bUnderline;
  dlg.m_bItalic = fresh ? 0 : m_bItalic;
  dlg.m_strWidthPercent = plat::Format(u"%d", ratio);
  // The stored pitch is shown only for an existing stamp with m_bAlignBorder set; otherwise the
  // fitted spacing is. Times ten turns it into hundredths of a millimetre, which ApplyDialog
  // divides back.
  const double pitch = !fresh && m_bAlignBorder ? m_dPitch : spacing;
  dlg.m_strSpacing = plat::Format(u"%.3f", CTavikApp::HundredthMmToInch(int(pitch * 10)));
  dlg.m_strHorizontal = Inches(fresh ? 400 : WidthOf(m_rcBase));
  dlg.m_strVertical = Inches(fresh ? 200 : (long long)m_rcBase.bottom - m_rcBase.top);
  dlg.m_strSize = dlg.m_strVertical;
  // The dialog counts rotation the opposite way: a stored 90 shows as 270, and the outer remainder
  // keeps 0 from showing as 360.
  dlg.m_strRotation = plat::Format(u"%d", fresh ? 0 : (360 - m_nAngle) % 360);
  dlg.m_bFixPosition = m_nFixPosition;
  dlg.m_bCmykPrint = m_bCmykPrint;
  dlg.m_bEasyPrint = m_nExtraFlag;
  dlg.m_strEasyPrintName = m_strExtra;
  if (m_pDocument != nullptr) dlg.m_outputMode = m_pDocument->m_outputMode;
  StampTarget target(*this, view);
  dlg.m_selection = {&target};
  const bool ok = dlg.DoModal() == plat::IDOK;
  if (ok && view != nullptr) {
    view->SyncTextToolState();
    view->EndUndoStep(true);
  }
  if (result != nullptr) *result = ok ? 1 : 0;
}

// A trial writes the fields, measures, restores them and returns whether the turned frame fits the
// coordinate range. A real run also moves the frame, marks the document modified and returns true.
bool CDrawTimeBox::ApplyDialog(CTimeBoxDlg& d, CDocumentView* view, bool trial) {
  std::unique_ptr<CFrame> kept;
  // Must be taken before the first assignment below, since the trial is rolled back from it.
  if (trial) kept = CloneForUndo();
  m_nDateFormat = d.GetDateFormat();
  m_nTimeFormat = d.GetTimeFormat();
  m_nDateSource = d.m_nDateSource;
  m_nYear = d.m_nYear, m_nMonth = d.m_nMonth, m_nDay = d.m_nDay, m_nHour = d.m_nHour, m_nMinute = d.m_nMinute;
  m_nOffset = d.m_nOffset, m_nOffsetUnit = d.m_nOffsetUnit;
  m_nOffsetTime = d.m_nOffsetTime, m_nOffsetTimeUnit = d.m_nOffsetTimeUnit;
  m_strDateLayout = d.m_strDateLayout, m_strTimeLayout = d.m_strTimeLayout;
  m_bInsertSpace = d.m_bInsertSpace == 1;
  // A negative value means no alignment was given, and the present one stays.
  if (d.m_nAlign >= 0) m_nStampAlign = d.m_nAlign;
  m_bAlignBorder = d.m_nBorderSize == 1 ? 1 : 0;
  m_strFaceName = d.m_strFontName;
  m_bBold = d.m_bBold, m_bUnderline = d.m_bUnderline, m_bItalic = d.m_bItalic;
  m_nWidthRatio = plat::ParseInt(d.m_strWidthPercent);
  m_dPitch = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(d.m_strSpacing))) / 10.0;
  m_nFixPosition = d.m_bFixPosition;
  m_bCmykPrint = d.m_bCmykPrint;
  m_nExtraFlag = d.m_bEasyPrint;
  m_strExtra = d.m_strEasyPrintName;
  m_strText = d.m_strPreviewText;
  m_nAlign = kStampAlignFlag | m_nStampAlign;
  // Capped at 65535 because a longer length would wrap in the 16-bit count.
  m_nCharCount = std::uint16_t(std::min<std::size_t>(m_strText.size(), 0xFFFF));

  plat::Rect r = m_rcBase;
  r.right = r.left + CTavikApp::InchToTenthMm(float(plat::ParseDouble(d.m_strHorizontal)));
  r.bottom = r.top + CTavikApp::InchToTenthMm(float(plat::ParseDouble(d.m_strVertical)));
  m_nCharHeight = r.bottom - r.top;
  // The inner remainder accepts entries beyond a full turn: 270 gives 90, 450 gives 270, -90 gives
  // 90.
  const int angle = (360 - plat::ParseInt(d.m_strRotation) % 360) % 360;
  m_rcBase = r;
  FitRectToText(r);
  m_rcText = r;
  if (trial) {
    const plat::Point c = MiddleOf(r);
    const bool fits = IsInCoordinateRange(r, c.x, c.y, angle);
    CopyAttributes(this, kept.get());
    // The frame is put back explicitly, in addition to the attribute copy.
    m_rcBase = kept->m_rcBase;
    return fits;
  }
  m_rcBase = m_rcTrackBase = r;
  m_ptCorners = CornersOf(r);
  m_nAngle = m_nTrackAngle = angle;
  RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, angle);
  // Copied before SetRotatedPosition so that the bounding box below is taken from the corners as
  // turned here.
  const std::array<plat::Point, 4> turned = m_ptCorners;
  CFrame::SetRotatedPosition(r);
  m_rcPosition = m_rcTrackPosition = angle == 0 ? m_rcBase : CornersBox(turned, m_rcBase);
  // Colour indexes 11 to 26 are kept only while m_bCmykPrint is set; without it they fall back to
  // index 1.
  if (!m_bCmykPrint && m_nColorIndex >= 11 && m_nColorIndex <= 26) SetColorIndex(1);
  CFrame::EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
  return true;
}
