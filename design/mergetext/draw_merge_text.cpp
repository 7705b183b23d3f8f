// The linked text: construction and defaults, its file record in every version, copies, the
// field lookup and the text it shows, the frame following the text, the text bar's styles, the
// automatic bordering cut frame and the object's entry in the trait registry.
#include "design/mergetext/draw_merge_text.h"

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "design/text/text_fields.h"
#include "platform/archive/flag_byte.h"

using plat::FlagByte;
using plat::ReadFlagByte;
using plat::Rect;

namespace {

// Ties one line of text to a named field of the document's link data and keeps its frame, layout
// rectangle and cut frame in step with it. A new value enters through ApplyLinkData or SetText,
// passes TakeText, which settles spacing and character count, and ends in UpdateRegion, which
// refits the frame. Style changes go through ApplyTextStyle and CommitFrame instead, which finish
// by way of the tracking geometry. Other modules reach the object through the callbacks in its
// traits entry, and this initialiser makes that entry before main code asks for it.
[[maybe_unused]] const bool g_mergeTextTraitsRegistered = (RegisterMergeTextTraits(), true);

// The count member has 16 bits, so the length is capped rather than wrapped: a text of 70000
// characters counts as 65535, not 4464.
std::uint16_t CountOf(const std::u16string& text) { return std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF)); }

// The cast is unchecked. It holds because the callbacks below are registered for this class's
// runtimeClass; passing another kind of frame would be undefined behaviour.
CDrawMergeText* Merge(CFrame* o) { return static_cast<CDrawMergeText*>(o); }
const CDrawMergeText* Merge(const CFrame* o) { return static_cast<const CDrawMergeText*>(o); }

}  // namespace

void RegisterMergeTextTraits() {
  RegisterObjectTraits(
      CDrawMergeText::runtimeClass,
      {.kinds = {ObjectKind::MergeText},
       .cutOutlineFlag = [](const CFrame* o) { return Merge(o)->m_bAutoBorderCut != 0; },
       .clearCutOutlineFlag = [](CFrame* o) { Merge(o)->m_bAutoBorderCut = 0; },
       .linkedField = [](const CFrame* o) { return Merge(o)->HasLinkedField(); },
       .batchEdit = [](CDocumentView* view, const std::vector<CFrame*>& objects) {
         std::vector<CDrawMergeText*> texts;
         for (CFrame* o : objects) texts.push_back(Merge(o));
         return EditLinkedTexts(view, texts);
       },
       .textStyle = [](const CFrame* o) -> TextStyleFlags {
         const auto* t = Merge(o);
         return {t->m_strFaceName, t->m_bBold != 0, t->m_bItalic != 0, t->m_bUnderline != 0, t->m_bReverse != 0};
       },
       // A text bound to a field that holds data is not numbered: the data replaces its text.
       .numberingTexts = [](const CFrame* o) {
         const auto* t = Merge(o);
         return std::vector<std::optional<std::u16string>>{
             t->HasLinkedField() ? std::nullopt : std::optional<std::u16string>(t->m_strText)};
       },
       .setNumberingText = [](CFrame* o, int, const std::u16string& text) { Merge(o)->SetText(text); },
       .layoutCutFrame = [](CFrame* o) -> const CFrame* {
         auto* t = Merge(o);
         // The cut frame is refreshed before it is handed out, so the caller sees the current
         // geometry. The object keeps ownership, and the pointer can be null even when the flag is
         // 1.
         if (t->m_bAutoBorderCut != 1) return nullptr;
         t->UpdateCutFrame();
         return t->m_pCutFrame.get();
       },
       .fittedTextArea = [](CFrame* o) -> std::optional<Rect> {
         auto* t = Merge(o);
         // Only a fixed-size text reports an area. RecalcLayout has to run first, since m_rcLayout
         // is read straight after it.
         if (t->m_bFixedSize != 1) return std::nullopt;
         t->RecalcLayout();
         return t->m_rcLayout;
       }});
}

// --- construction ---

CDrawMergeText::CDrawMergeText() { ResetMergeAttributes(); }

CDrawMergeText::CDrawMergeText(const Rect& rect) : CFrame(rect) { ResetMergeAttributes(); }

CDrawMergeText::~CDrawMergeText() = default;

void CDrawMergeText::ResetAttributes() { ResetMergeAttributes(); }

// Runs from both constructors as well as from ResetAttributes. The layout and the cut frame are
// derived from m_rcBase, so the base part must hold its rectangle before this is called. A reset
// replaces the cut frame object, so pointers to the earlier one must not be kept across it.
void CDrawMergeText::ResetMergeAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_nFixPosition = 0;
  m_strText.clear();
  m_strFaceName = g_strCurrentFontName;
  m_nDirection = 0;
  m_nCharHeight = 60;
  m_bItalic = 0;
  m_nWidthPercent = 100;
  m_dPitch = 0.0;
  m_bReverse = m_bMirror = m_bFixedSize = 0;
  m_nCharCount = 0;
  m_rcLayout = m_rcBase;
  m_strFieldName.clear();
  m_nAlign = 0;
  m_bAutoBorderCut = 0;
  m_pCutFrame = MakeOutlineShape(ObjectKind::CutFrame, m_rcBase);
  if (m_pCutFrame) m_pCutFrame->SetOutputMode(2);
  m_dBorderMarginX = m_dBorderMarginY = 20.0;
  m_bCmykPrint = m_bBold = m_bUnderline = 0;
  m_glyphs.clear();
}

// --- the record ---

void CDrawMergeText::Serialize(plat::Archive& ar) {
  // The base record comes first in both directions, and the reads below must keep the exact order
  // of the writes. Storing writes the full set of fields without looking at a version; only
  // loading has version gates.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_rcLayout << m_dPitch << FlagByte(m_bFixedSize) << FlagByte(m_bItalic) << FlagByte(m_bMirror)
       << std::uint32_t(m_nDirection) << std::uint32_t(m_nCharHeight) << std::uint32_t(m_nWidthPercent)
       << FlagByte(m_bReverse) << std::u16string_view(m_strFaceName) << std::u16string_view(m_strText) << m_nCharCount
       << std::u16string_view(m_strFieldName) << std::uint32_t(m_nAlign) << FlagByte(m_bAutoBorderCut) << m_dBorderMarginX
       << m_dBorderMarginY << FlagByte(m_bCmykPrint) << FlagByte(m_bBold) << FlagByte(m_bUnderline);
    return;
  }
  // An object without a document is read as a record of the current version with the extended
  // fields.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  ar >> m_rcLayout >> m_dPitch;
  m_bFixedSize = ReadFlagByte(ar);
  m_bItalic = ReadFlagByte(ar);
  m_bMirror = ReadFlagByte(ar);
  ar >> m_nDirection >> m_nCharHeight >> m_nWidthPercent;
  m_bReverse = ReadFlagByte(ar);
  m_strFaceName = ar.ReadString();
  m_strText = ar.ReadString();
  ar >> m_nCharCount;
  // Layout takes the first count characters: a count beyond the text is cut to it, so that a
  // damaged record never lays out characters it does not hold.
  if (m_nCharCount > m_strText.size()) m_nCharCount = CountOf(m_strText);
  m_strFieldName = ar.ReadString();
  ar >> m_nAlign;
  // A field that the version lacks is not touched and keeps the value the object had before
  // loading, which is the default for a new one. An extended record of version 100 therefore
  // brings the border flag but leaves both margins at 20.0. The two later gates do not depend on
  // the extended flag.
  if (extended) {
    m_bAutoBorderCut = ReadFlagByte(ar);
    if (versionCode >= 101) ar >> m_dBorderMarginX >> m_dBorderMarginY;
  }
  if (versionCode >= 1000) m_bCmykPrint = ReadFlagByte(ar);
  if (versionCode >= 1100) {
    m_bBold = ReadFlagByte(ar);
    m_bUnderline = ReadFlagByte(ar);
  }
}

// --- copies ---

bool CDrawMergeText::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  return true;
}

// Works on the two arguments, not on this object. The base attributes are copied even when one
// side is another kind of frame; the text members follow only when both are linked texts and
// differ from each other.
void CDrawMergeText::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawMergeText*>(dst);
  const auto* s = dynamic_cast<const CDrawMergeText*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  d->m_rcLayout = s->m_rcLayout;
  CopyTextFields(*d, *s);
  d->m_bFixedSize = s->m_bFixedSize;
  d->m_nDirection = s->m_nDirection;
  d->m_nWidthPercent = s->m_nWidthPercent;
  d->m_strFieldName = s->m_strFieldName;
  d->m_nAlign = s->m_nAlign;
  d->m_bAutoBorderCut = s->m_bAutoBorderCut;
  // Attributes are copied between the two cut frames instead of sharing a pointer, so each text
  // stays the sole owner of its own.
  if (d->m_pCutFrame && s->m_pCutFrame) d->m_pCutFrame->CopyAttributes(d->m_pCutFrame.get(), s->m_pCutFrame.get());
  d->m_dBorderMarginX = s->m_dBorderMarginX;
  d->m_dBorderMarginY = s->m_dBorderMarginY;
  d->m_bUnderline = s->m_bUnderline;
}

CFrame* CDrawMergeText::Clone(CTavikDoc* doc) { return CloneAs<CDrawMergeText>(doc); }

std::unique_ptr<CFrame> CDrawMergeText::CloneForUndo() const { return CopyOf<CDrawMergeText>(); }

bool CDrawMergeText::Mirror(const Rect& bounds) {
  m_bMirror = !m_bMirror;
  return CFrame::Mirror(bounds);
}

// The base recalculates first because the cut frame is then built from this object's frame.
void CDrawMergeText::RecalcLayout() {
  CFrame::RecalcLayout();
  if (m_bAutoBorderCut) UpdateCutFrame();
}

// --- the link ---

std::u16string CDrawMergeText::LookUpValue() const {
  if (m_pDocument == nullptr) return {};
  return m_pDocument->GetLinkDataValue(m_strFieldName);
}

// A stored name is not enough: the lookup must return text at this moment, so the answer can
// change with the current data while the name stays the same.
bool CDrawMergeText::HasLinkedField() const {
  if (m_strFieldName.empty() || m_strFieldName == kNoConnectedField) return false;
  return !LookUpValue().empty();
}

void CDrawMergeText::DisconnectLink() { m_strFieldName = kNoConnectedField; }

int CDrawMergeText::ApplyLinkData() {
  // An empty value means there is nothing to show, so the old text stays and 0 is returned, as it
  // is for an unchanged value.
  const std::u16string value = LookUpValue();
  if (value.empty() || value == m_strText) return 0;
  TakeText(value);
  return 1;
}

void CDrawMergeText::SetText(const std::u16string& text) {
  if (text == m_strText) return;
  TakeText(text);
}

void CDrawMergeText::TakeText(const std::u16string& text) {
  if (!m_bFixedSize) {
    int percent;
    double pitch;
    // Must run before m_strText is replaced, because it measures the text on show. Afterwards the
    // same call would squeeze the new text into the old frame instead of keeping the old look.
    LayoutText(&percent, &pitch);
    m_nWidthPercent = percent;
    m_dPitch = pitch;
  }
  m_nCharHeight = HeightOf(m_rcBase);
  m_strText = text;
  // Text and count change together before UpdateRegion, which fits the frame to the members.
  m_nCharCount = CountOf(text);
  UpdateRegion();
}

void CDrawMergeText::UpdateRegion() {
  Rect r = m_rcBase;
  FitRectToText(&r);
  if (!(r == m_rcLayout)) m_rcLayout = r;
  // When the fitted rectangle equals the frame there is nothing to move, and the layout already
  // matches it.
  if (r == m_rcBase) return;
  m_rcLayout = FollowTextFrame(r, EmptyFrameAt::TopLeft);
}

// --- the text bar ---

void CDrawMergeText::SetFontName(int kind, int value, int, const std::u16string& text) {
  SetTextBarStyle(*this, kind, value, text);
}

// Width and pitch are taken under the old style, before m_bItalic changes, so that only the slant
// alters the look. Unlike TakeText, this is done for fixed-size texts too.
void CDrawMergeText::ApplyTextStyle(CDocumentView* view, bool italic) {
  int percent;
  double pitch;
  LayoutText(&percent, &pitch);
  m_nWidthPercent = percent;
  m_dPitch = pitch;
  m_bItalic = italic;
  m_nCharHeight = HeightOf(m_rcBase);
  m_nCharCount = CountOf(m_strText);
  Rect r = m_rcBase;
  FitRectToText(&r);
  m_rcLayout = r;
  CommitFrame(r, m_nAngle, view);
}

// Rebuilds the corners from `r`, turned about m_ptTrackCenter. The comparisons come before the
// members are overwritten, because `changed` decides which corners need work.
void CDrawMergeText::CommitFrame(const Rect& r, int angle, CDocumentView* view) {
  bool changed = !(r == m_rcTrackBase);
  m_rcTrackBase = r;
  if (m_nTrackAngle != angle) {
    m_nTrackAngle = angle;
    changed = true;
  }
  m_ptCorners[1] = {r.right, r.top};
  m_ptCorners[2] = {r.right, r.bottom};
  if (changed) {
    m_ptCorners[0] = {r.left, r.top};
    m_ptCorners[3] = {r.left, r.bottom};
  }
  if (angle == 0) {
    m_rcTrackPosition = r;
  } else {
    if (changed) {
      RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, angle);
    } else {
      // The left corners were not rewritten, so they still hold turned positions and a second turn
      // would displace them. Only corners 1 and 2, freshly set from `r`, are rotated.
      RotatePoints(m_ptCorners.data() + 1, 2, m_ptTrackCenter.x, m_ptTrackCenter.y, angle);
    }
    m_rcTrackPosition = CornersBox(m_ptCorners, r);
  }
  // The tracking members must be complete here, since ending the track works from them.
  EndTrack(view, 0);
  SetDocumentModified();
  if (view != nullptr) view->InvalidateAll();
}

// --- the automatic bordering cut frame ---

void CDrawMergeText::UpdateCutFrame() {
  if (m_pCutFrame) UpdateSquareCutFrame(*m_pCutFrame, *this, m_dBorderMarginX, m_dBorderMarginY);
}
