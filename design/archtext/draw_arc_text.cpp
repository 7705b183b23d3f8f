// The arch text object: construction and defaults, its file record in every version, copying,
// cloning, mirroring, scaling into a new frame, committing a drag, and its object-trait entry.
#include "design/archtext/draw_arc_text.h"

#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "platform/archive/flag_byte.h"

using plat::FlagByte;
using plat::ReadFlagByte;
using plat::Rect;

namespace {

// Initialising this otherwise unread constant is what makes the registration run, with no explicit
// call from elsewhere.
[[maybe_unused]] const bool g_arcTextTraitsRegistered = (RegisterArcTextTraits(), true);

}  // namespace

void RegisterArcTextTraits() {
  // The entry is made under CDrawArcText's runtime class, which is what the static_cast in the
  // style callback relies on.
  RegisterObjectTraits(CDrawArcText::runtimeClass,
                       {.kinds = {ObjectKind::ArcText}, .textStyle = [](const CFrame* o) {
                          // An arch text is never italic on the text bar, and has no underline.
                          const auto* t = static_cast<const CDrawArcText*>(o);
                          return TextStyleFlags{t->faceName, t->bold != 0, false, false, t->reverseOrder != 0};
                        }});
}

CDrawArcText::CDrawArcText() { ResetAttributes(); }

CDrawArcText::CDrawArcText(const Rect& rect) : CFrame(rect) { ResetAttributes(); }

CDrawArcText::~CDrawArcText() { ClearGlyphs(); }

// Also serves both constructors, so a new object starts with the current font name and no text.
// The angles are whole degrees: from 180 to 0, Sweep gives 180, a half ellipse. arcRect is not
// touched here.
void CDrawArcText::ResetAttributes() {
  text.clear();
  faceName = g_strCurrentFontName;
  vertical = 0;
  charHeight = trackCharHeight = 150;
  italic = 0;
  widthPercent = 100;
  charSpacing = 30.0;
  reverseOrder = 0;
  mirrored = 0;
  textEquality = 1;
  startAngle = 180;
  endAngle = 0;
  outward = 0;
  textOffset = 0;
  cmykPrint = 0;
  bold = 0;
  textLength = 0;
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  ClearGlyphs();
}

// --- the record ---

void CDrawArcText::Serialize(plat::Archive& ar) {
  // Writing and reading must keep the same field order. Glyphs and their turns are not part of the
  // record.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << arcRect << charSpacing << FlagByte(textEquality) << FlagByte(italic) << FlagByte(mirrored) << vertical << charHeight
       << widthPercent << FlagByte(reverseOrder) << std::u16string_view(faceName) << std::u16string_view(text)
       << textLength << trackCharHeight << startAngle << endAngle << outward << textOffset << FlagByte(cmykPrint)
       << FlagByte(bold);
    return;
  }
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  ar >> arcRect >> charSpacing;
  textEquality = ReadFlagByte(ar);
  italic = ReadFlagByte(ar);
  mirrored = ReadFlagByte(ar);
  ar >> vertical >> charHeight >> widthPercent;
  reverseOrder = ReadFlagByte(ar);
  faceName = ar.ReadString();
  text = ar.ReadString();
  ar >> textLength >> trackCharHeight >> startAngle >> endAngle >> outward >> textOffset;
  // Layout takes the first textLength characters: a count beyond the text is cut to it (old
  // writers may have counted the bytes of 8-bit text; the record is otherwise whole).
  if (textLength > text.size()) textLength = std::uint16_t(text.size());
  // Each flag is read only from the version that introduced it: a record of version 1050 supplies
  // cmykPrint but leaves bold as it was, which is 0 in a new object.
  if (versionCode >= 1000) cmykPrint = ReadFlagByte(ar);
  if (versionCode >= 1100) bold = ReadFlagByte(ar);
}

// --- copies ---

bool CDrawArcText::Offset(int dx, int dy) {
  // The base's answer is dropped, so every move reports true.
  CFrame::Offset(dx, dy);
  return true;
}

void CDrawArcText::CopyAttributes(CFrame* dst, const CFrame* src) const {
  // For a target or source of another class only this base part is copied. The glyphs and
  // glyphTurns are not among the fields below, so the target keeps its own.
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawArcText*>(dst);
  const auto* s = dynamic_cast<const CDrawArcText*>(src);
  if (d == nullptr || s == nullptr) return;
  d->arcRect = s->arcRect;
  d->charSpacing = s->charSpacing;
  d->textEquality = s->textEquality;
  d->italic = s->italic;
  d->mirrored = s->mirrored;
  d->vertical = s->vertical;
  d->charHeight = s->charHeight;
  d->widthPercent = s->widthPercent;
  d->reverseOrder = s->reverseOrder;
  d->faceName = s->faceName;
  d->text = s->text;
  d->textLength = s->textLength;
  d->trackCharHeight = s->trackCharHeight;
  d->startAngle = s->startAngle;
  d->endAngle = s->endAngle;
  d->outward = s->outward;
  d->textOffset = s->textOffset;
  d->cmykPrint = s->cmykPrint;
  d->bold = s->bold;
}

CFrame* CDrawArcText::Clone(CTavikDoc* doc) {
  // The copy is taken first; the two steps after it act on this object, whose tracked size falls
  // back to the committed one.
  std::unique_ptr<CFrame> copy = CopyOf<CDrawArcText>();
  RebuildCorners();
  trackCharHeight = charHeight;
  return HandOverClone(std::move(copy), doc);
}

std::unique_ptr<CFrame> CDrawArcText::CloneForUndo() const { return CopyOf<CDrawArcText>(); }

bool CDrawArcText::Mirror(const Rect& bounds) {
  mirrored = !mirrored;
  return CFrame::Mirror(bounds);
}

// --- scaling and committing ---

bool CDrawArcText::ScaleToRect(CDocumentView* view, const Rect& A, const Rect& B) {
  // A is the new frame and B the old one. An empty side in either is refused, which also keeps the
  // divisions in mapX and mapY from dividing by zero.
  const long long aw = WidthOf(A), ah = HeightOf(A), bw = WidthOf(B), bh = HeightOf(B);
  if (A == B || aw == 0 || ah == 0 || bw == 0 || bh == 0) return false;
  // At these three turns the box that gets scaled is the position rectangle; at any other angle it
  // is the base rectangle.
  const bool quarter = m_nAngle == 90 || m_nAngle == 180 || m_nAngle == 270;
  const Rect s = quarter ? m_rcPosition : m_rcBase;
  // Multiplying before dividing, in 64 bits, keeps the precision without overflowing int. With B
  // from 0 to 100 and A from 0 to 200, x = 25 maps to 50.
  auto mapX = [&](int x) { return WrapInt(A.left + ((long long)x - B.left) * aw / bw); };
  auto mapY = [&](int y) { return WrapInt(A.top + ((long long)y - B.top) * ah / bh); };
  Rect r = Rect{mapX(s.left), mapY(s.top), mapX(s.right), mapY(s.bottom)}.Normalized();
  auto invalidate = [&] {
    if (view != nullptr) view->InvalObj(this);
    else Invalidate();
  };
  // Called before and after the change, so that both the old and the new area are repainted.
  invalidate();
  const long long w = WidthOf(r), h = HeightOf(r);
  // The characters must fit into half the shorter side with 20 to spare. In a 400 by 300 box half
  // is 150, so a tracked height of 150 shrinks to 130. The result is never below 10, and it is
  // raised above twice the text offset: an offset of 70 makes it 141.
  const long long half = h <= w ? h / 2 : w / 2;
  long long size = half >= (long long)trackCharHeight + 20 ? trackCharHeight : half - 20;
  size = std::max(size, 10LL);
  if (size <= 2LL * textOffset) size = 2LL * textOffset + 1;
  // Where the size was raised, the box grows to suit it, with its left and top edges fixed. A 40
  // by 40 box gives half 20 and size 10, so both sides become 60; the 400 by 300 box at size 130
  // needs 300 and stays as it is.
  const long long minSide = 2 * std::max(half, size + 20);
  if (w < minSide) r.right = WrapInt(r.left + minSide);
  if (h < minSide) r.bottom = WrapInt(r.top + minSide);
  SetPosition(r.left, r.top, r.right, r.bottom);
  // Both heights are set together, so a later EndTrack finds no pending size to commit.
  charHeight = trackCharHeight = WrapInt(size);
  invalidate();
  SetDocumentModified();
  return true;
}

void CDrawArcText::EndTrack(CDocumentView* view, int dragKind) {
  m_rcBase.Normalize();
  // A tracked height is committed only if there is text: 150 dragged to 200 becomes 200, but with
  // a textLength of 0 charHeight stays 150.
  if (textLength != 0 && charHeight != trackCharHeight) charHeight = trackCharHeight;
  CFrame::EndTrack(view, dragKind);
}
