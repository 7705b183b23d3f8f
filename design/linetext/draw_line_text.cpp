// The line text object: construction and defaults, its file record in every version, copying,
// cloning, mirroring, the text bar's attributes and its entry in the object-trait registry.
#include "design/linetext/draw_line_text.h"

#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "design/text/text_fields.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/flag_byte.h"

using plat::FlagByte;
using plat::ReadFlagByte;
using plat::Rect;

namespace {

// Gives a line text its starting state, moves it to and from the archive and copies its
// attributes. Initialising this constant enters the class into the trait registry before any
// caller asks for it by name. Both constructors end in ResetAttributes, and Serialize then
// overwrites those defaults with what the record holds, so fields absent from an older record keep
// them. The glyphs are not part of the record.
[[maybe_unused]] const bool g_lineTextTraitsRegistered = (RegisterLineTextTraits(), true);

}  // namespace

// The cast in the lambda is unchecked: it relies on the registry handing over only objects of the
// class registered here.
void RegisterLineTextTraits() {
  RegisterObjectTraits(CDrawLineText::runtimeClass,
                       {.kinds = {ObjectKind::LineText}, .textStyle = [](const CFrame* o) {
                          // A line text has no underline.
                          const auto* t = static_cast<const CDrawLineText*>(o);
                          return TextStyleFlags{t->m_strFaceName, t->m_bBold != 0, t->m_bItalic != 0, false,
                                                t->m_bReverse != 0};
                        }});
}

CDrawLineText::CDrawLineText() { ResetAttributes(); }

CDrawLineText::CDrawLineText(const Rect& rect) : CFrame(rect) { ResetAttributes(); }

CDrawLineText::~CDrawLineText() = default;

// Called from the constructors, where the virtual call resolves to this class's own version.
// m_rcLayout is not touched, so a reset keeps the layout box.
void CDrawLineText::ResetAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_strText.clear();
  // The face is taken from the application's current font at the moment of the reset, so it can
  // differ from one new object to the next.
  m_strFaceName = g_strCurrentFontName;
  m_bVertical = 0;
  m_nCharHeight = 100;
  m_bItalic = 0;
  m_nWidthPercent = 100;
  m_dPitch = 30.0;
  m_bReverse = 0;
  m_bMirror = 0;
  m_bAlignBorder = 1;
  m_nCharCount = 0;
  m_ptPattern = kDefaultLinePattern;
  m_bSquareText = 1;
  m_bCmykPrint = 0;
  m_bBold = 0;
  m_glyphs.clear();
}

// --- the record ---

void CDrawLineText::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // The order and width of these fields are the file format, and the reading half below must
    // mirror them. Most flags take a flag byte, but m_bVertical is written as 32 bits.
    ar << m_rcLayout << m_dPitch << FlagByte(m_bAlignBorder) << FlagByte(m_bItalic) << FlagByte(m_bMirror)
       << std::uint32_t(m_bVertical) << m_nCharHeight << m_nWidthPercent << FlagByte(m_bReverse)
       << std::u16string_view(m_strFaceName) << std::u16string_view(m_strText) << m_nCharCount;
    for (const PatternPoint& p : m_ptPattern) ar << p.x << p.y;
    ar << FlagByte(m_bSquareText) << FlagByte(m_bCmykPrint) << FlagByte(m_bBold);
    return;
  }
  // An object without a document has no version to ask, so its record is read as the newest one,
  // which is also the only form written above.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  ar >> m_rcLayout >> m_dPitch;
  m_bAlignBorder = ReadFlagByte(ar);
  m_bItalic = ReadFlagByte(ar);
  m_bMirror = ReadFlagByte(ar);
  ar >> m_bVertical >> m_nCharHeight >> m_nWidthPercent;
  m_bReverse = ReadFlagByte(ar);
  m_strFaceName = ar.ReadString();
  m_strText = ar.ReadString();
  ar >> m_nCharCount;
  // Layout takes the first count characters of the text. A count beyond the text is cut to it:
  // the writers of old files may have stored the byte count of 8-bit text, and the record is
  // otherwise whole.
  if (m_nCharCount > m_strText.size()) m_nCharCount = std::uint16_t(m_strText.size());
  for (PatternPoint& p : m_ptPattern) ar >> p.x >> p.y;
  m_bSquareText = ReadFlagByte(ar);
  // Each test skips bytes the older writer never stored. Version 999 ends with the square text
  // flag, 1000 adds the CMYK flag and 1100 the bold flag; reading one too many would run into
  // whatever follows the record.
  if (versionCode >= 1000) m_bCmykPrint = ReadFlagByte(ar);
  if (versionCode >= 1100) m_bBold = ReadFlagByte(ar);
}

// --- copies ---

bool CDrawLineText::Offset(int dx, int dy) {
  // The guide line ends are percentages of the box, so they need no shift of their own.
  CFrame::Offset(dx, dy);
  return true;
}

void CDrawLineText::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawLineText*>(dst);
  const auto* s = dynamic_cast<const CDrawLineText*>(src);
  // The base attributes are already copied by now, so a frame of another kind still receives
  // those; only the line text fields need both sides to be line texts.
  if (d == nullptr || s == nullptr) return;
  d->m_rcLayout = s->m_rcLayout;
  CopyTextFields(*d, *s);
  d->m_bAlignBorder = s->m_bAlignBorder;
  d->m_bVertical = s->m_bVertical;
  d->m_nWidthPercent = s->m_nWidthPercent;
  d->m_ptPattern = s->m_ptPattern;
  d->m_bSquareText = s->m_bSquareText;
}

CFrame* CDrawLineText::Clone(CTavikDoc* doc) { return CloneAs<CDrawLineText>(doc); }

std::unique_ptr<CFrame> CDrawLineText::CloneForUndo() const { return CopyOf<CDrawLineText>(); }

bool CDrawLineText::Mirror(const Rect& bounds) {
  // The flag is toggled, not set, so mirroring twice brings back the first state.
  m_bMirror = !m_bMirror;
  return CFrame::Mirror(bounds);
}

void CDrawLineText::SetFontName(int kind, int value, int, const std::u16string& text) {
  switch (kind) {
    case 0: m_strFaceName = text; break;
    case 1: m_bBold = value; break;
    // Italic goes through ApplyTextStyle because the switch also affects the stored width and
    // spacing; the other kinds just store their value.
    case 2: ApplyTextStyle(nullptr, value != 0); break;
    case 4: m_bReverse = value; break;
    default: break;
  }
}
