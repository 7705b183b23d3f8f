// The date/time stamp: its record after the text box's, its defaults, and the text refresh of
// drawing, printing and loading.

#include "design/datetime/draw_time_box.h"

#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"

namespace {

[[maybe_unused]] const bool g_timeBoxTraitsRegistered = (RegisterTimeBoxTraits(), true);

// The text box aligns a stamp's line with the codes 0x80 to 0x83.
constexpr std::int32_t kStampAlignFlag = 0x80;

}  // namespace

void RegisterTimeBoxTraits() { RegisterObjectTraits(CDrawTimeBox::runtimeClass, {.kinds = {ObjectKind::TimeBox}}); }

CDrawTimeBox::CDrawTimeBox() { ResetAttributes(); }

CDrawTimeBox::CDrawTimeBox(const plat::Rect& rect) : CDrawText(rect) { ResetAttributes(); }

void CDrawTimeBox::ResetAttributes() {
  CDrawText::ResetAttributes();
  static_cast<TimeStampFields&>(*this) = TimeStampFields{};
  m_nDateFormat = FirstOfferedDateFormat();
  m_bAlignBorder = 1;
  m_bCmykPrint = 0;
  m_nFixPosition = 0;
}

void CDrawTimeBox::Serialize(plat::Archive& ar) {
  CDrawText::Serialize(ar);
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  TimeStampFields::Serialize(ar, versionCode);
  m_nAlign = kStampAlignFlag | m_nStampAlign;
  if (ar.IsStoring()) return;
  ReplaceUnofferedFormats(*this);
  if (m_nDateSource == kStampSourceFuture) RefreshFutureText();
  else RefreshText();
}

void CDrawTimeBox::RefreshText() {
  if (RefreshStampText(*this, m_strText)) m_nCharCount = std::uint16_t(m_strText.size());
}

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
  if (d && s) static_cast<TimeStampFields&>(*d) = static_cast<const TimeStampFields&>(*s);
}

CFrame* CDrawTimeBox::Clone(CTavikDoc* doc) {
  auto copy = std::make_unique<CDrawTimeBox>(m_rcTrackPosition);
  CopyAttributes(copy.get(), this);
  RebuildCorners();
  return HandOverClone(std::move(copy), doc);
}

std::unique_ptr<CFrame> CDrawTimeBox::CloneForUndo() const {
  auto copy = std::make_unique<CDrawTimeBox>(m_rcTrackPosition);
  CopyAttributes(copy.get(), this);
  return copy;
}
