// The text box object: construction and defaults, its file record in every version, copying,
// cloning, the square cut frame and its entry in the object-trait registry.
#include "design/text/draw_text.h"

#include "design/document/tavik_doc.h"
#include "design/text/text_fields.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/flag_byte.h"

using plat::FlagByte;
using plat::Point;
using plat::ReadFlagByte;
using plat::Rect;

// Keeps a text box's attributes, its file record and its copies consistent, starting from this
// face, which boxes take when built or reset. A static initializer registers hooks through which
// code holding only a CFrame reaches text box data. Each box owns a separate cut frame, derived
// from its other fields, so copying and layout refresh that frame instead of sharing it. Loading
// follows the document's version settings, which must therefore be set before Serialize reads a
// box.
std::u16string g_strCurrentFontName = u"Arial";

namespace {

// The comma expression runs the registration during static initialization and yields true; the
// constant exists only to trigger that call.
[[maybe_unused]] const bool g_textTraitsRegistered = (RegisterTextObjectTraits(), true);

// The square cut frame a text box keeps ready, of the cutting subsystem's class where it is linked.
std::unique_ptr<CFrame> NewCutFrame(const Rect& base) {
  std::unique_ptr<CFrame> frame = MakeOutlineShape(ObjectKind::CutFrame, base);
  // Creation can yield null, so the output mode is set only on a real frame, and users of
  // m_pCutFrame have to expect null.
  if (frame) frame->SetOutputMode(2);
  return frame;
}

}  // namespace

void RegisterTextObjectTraits() {
  // The hooks cast without checking. They rely on being called only with objects of the class
  // registered here; another kind of frame would be read as a CDrawText.
  RegisterObjectTraits(CDrawText::runtimeClass,
                       {.kinds = {ObjectKind::Text},
                        .cutOutlineFlag = [](const CFrame* o) { return static_cast<const CDrawText*>(o)->m_bSquareCut != 0; },
                        .clearCutOutlineFlag = [](CFrame* o) { static_cast<CDrawText*>(o)->m_bSquareCut = 0; },
                        .lineCount = [](const CFrame* o) { return static_cast<const CDrawText*>(o)->Lines(); },
                        .batchEdit = [](CDocumentView* view, const std::vector<CFrame*>& objects) {
                          std::vector<CDrawText*> boxes;
                          for (CFrame* o : objects) boxes.push_back(static_cast<CDrawText*>(o));
                          return EditTextBoxes(view, boxes);
                        },
                        .textStyle = TextBoxStyle,
                        .numberingTexts =
                            [](const CFrame* o) {
                              return std::vector<std::optional<std::u16string>>{static_cast<const CDrawText*>(o)->m_strText};
                            },
                        .setNumberingText = [](CFrame* o, int, const std::u16string& text) {
                          static_cast<CDrawText*>(o)->SetText(text);
                        },
                        .layoutCutFrame = [](CFrame* o) -> const CFrame* {
                          auto* t = static_cast<CDrawText*>(o);
                          if (t->m_bSquareCut != 1) return nullptr;
                          // The frame is brought up to date before it is handed out. The pointer
                          // stays owned by the box, so the caller must not delete it.
                          t->UpdateSquareCut();
                          return t->m_pCutFrame.get();
                        },
                        .fittedTextArea = [](CFrame* o) -> std::optional<plat::Rect> {
                          auto* t = static_cast<CDrawText*>(o);
                          if (t->m_bAlignBorder != 1) return std::nullopt;
                          // The layout is recomputed first, so the rectangle returned reflects the
                          // box's present text and size.
                          t->RecalcLayout();
                          return t->m_rcText;
                        }});
}

TextStyleFlags TextBoxStyle(const CFrame* textBox) {
  const auto* t = static_cast<const CDrawText*>(textBox);
  return {t->m_strFaceName, t->m_bBold != 0, t->m_bItalic != 0, t->m_bUnderline != 0, t->m_bReverse != 0};
}

// --- construction ---

// Every text box read from a file starts here: the members' initial values are the text defaults
// but for the current face and the cut frame.
CDrawText::CDrawText() : m_strFaceName(g_strCurrentFontName), m_pCutFrame(NewCutFrame(m_rcBase)) {}

CDrawText::CDrawText(const Rect& rect) : CFrame(rect) { ResetTextAttributes(); }

CDrawText::CDrawText(const Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2, std::uint16_t lineWidth,
                     int colorIndex, int outputMode, double groupFraction)
    : CFrame(rect, angle, unused1, unused2, lineWidth, colorIndex, outputMode, groupFraction) {
  // The reset also zeroes the line width and style that the CFrame constructor has just dealt
  // with, and clears m_bCmykPrint. The colour test below must therefore come after it.
  ResetTextAttributes();
  // Both ends count: index 11 or 26 turns the print flag on, while 10 or 27 leaves it at 0.
  if (colorIndex >= 11 && colorIndex <= 26) m_bCmykPrint = 1;
}

CDrawText::~CDrawText() = default;

void CDrawText::ResetAttributes() { ResetTextAttributes(); }

void CDrawText::ResetTextAttributes() {
  m_dPitch = 30.0;
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_bAlignBorder = m_bItalic = m_bMirror = m_bVertical = m_bReverse = 0;
  m_nCharHeight = 100;
  m_nWidthRatio = 100;
  m_strFaceName = g_strCurrentFontName;
  m_strText.clear();
  m_glyphs.clear();
  m_dLineSpacing = 10.0;
  m_nCharCount = 0;
  m_nAlign = 0;
  m_nExtraFlag = 0;
  m_strExtra.clear();
  m_bSquareCut = 0;
  m_dCutMarginX = m_dCutMarginY = 20.0;
  // Assigning destroys the previous cut frame, so a pointer obtained earlier through
  // layoutCutFrame must not be used after a reset.
  m_pCutFrame = NewCutFrame(m_rcBase);
  m_nFixPosition = 0;
  m_bCmykPrint = 0;
  // The stored lines, their glyphs and their count are emptied together, so no line data survives
  // from the text cleared above.
  m_nLineCount = 0;
  m_aLines.clear();
  m_lineGlyphs.clear();
  m_nRefLineChars = 0;
  m_nRefLine = 0;
  m_bNoSquareCut = 0;
  m_nNominalHeight = 100;
  m_bBold = m_bUnderline = 0;
  m_rcMargin = {};
  m_nMarginAlign = 1;
}

// --- the record ---

void CDrawText::Serialize(plat::Archive& ar) {
  // The base part comes first in both directions. Below it, the order and width of the fields are
  // the file format: a change to the writing half needs the matching change in the reading half.
  // Storing writes every field whatever the document's version; only loading is selective.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteFields(m_rcText, m_dPitch, FlagByte(m_bAlignBorder), FlagByte(m_bItalic), FlagByte(m_bMirror),
                   std::uint32_t(m_bVertical), std::uint32_t(m_nCharHeight), std::uint32_t(m_nWidthRatio),
                   FlagByte(m_bReverse));
    ar << std::u16string_view(m_strFaceName) << std::u16string_view(m_strText);
    ar.WriteFields(m_nCharCount, std::uint32_t(m_nAlign), m_dLineSpacing, FlagByte(m_nExtraFlag));
    ar << std::u16string_view(m_strExtra);
    // The count written is the size of m_aLines, not m_nLineCount, so it matches the strings that
    // follow it.
    ar.WriteFields(FlagByte(m_bSquareCut), m_dCutMarginX, m_dCutMarginY, std::uint32_t(m_aLines.size()));
    for (const std::u16string& line : m_aLines) ar << std::u16string_view(line);
    ar.WriteFields(FlagByte(m_bCmykPrint), FlagByte(m_bBold), FlagByte(m_bUnderline), std::uint32_t(m_nMarginAlign), m_rcMargin);
    return;
  }
  // Without a document the record is read as an extended one of the current version, matching the
  // full layout that storing writes.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  std::uint8_t alignBorder, italic, mirror, reverse;
  // The one-byte flags go through local bytes because the members are wider or of another type;
  // m_bVertical is read directly, as it is stored in 32 bits.
  ar.ReadFields(m_rcText, m_dPitch, alignBorder, italic, mirror, m_bVertical, m_nCharHeight, m_nWidthRatio, reverse);
  m_bAlignBorder = alignBorder;
  m_bItalic = italic;
  m_bMirror = mirror;
  m_bReverse = reverse;
  ar.ReadString(m_strFaceName);
  ar.ReadString(m_strText);
  ar >> m_nCharCount;
  // Layout takes the first count characters of the text. A count beyond the text is cut to it:
  // the writers of old files may have stored the byte count of 8-bit text, and the record is
  // otherwise whole.
  if (m_nCharCount > m_strText.size()) m_nCharCount = std::uint16_t(m_strText.size());
  if (extended) {
    std::uint8_t extraFlag;
    ar.ReadFields(m_nAlign, m_dLineSpacing, extraFlag);
    m_nExtraFlag = extraFlag;
    ar.ReadString(m_strExtra);
    m_bSquareCut = ReadFlagByte(ar);
    // Records older than 101 hold no cut margins, so the box keeps the values it had before
    // loading.
    if (versionCode >= 101) ar.ReadFields(m_dCutMarginX, m_dCutMarginY);
    std::uint32_t lines;
    ar >> lines;
    // Every line takes at least one byte: more lines than bytes left is a damaged record (most
    // boxes have none, and need not ask for the bytes left).
    if (lines != 0 && (lines > 0x7FFFFFFF || lines > ar.BytesLeft()))
      throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
    // The check above limits the count to 0x7FFFFFFF, so this conversion cannot turn it negative.
    m_nLineCount = std::int32_t(lines);
    m_aLines.clear();
    for (std::uint32_t i = 0; i < lines; ++i) m_aLines.push_back(ar.ReadString());
  }
  // These later fields depend on the version alone, not on the extended flag. A version 1100
  // record, for example, supplies the CMYK, bold and underline flags but stops before the margins,
  // which keep their earlier values.
  if (versionCode >= 1000) m_bCmykPrint = ReadFlagByte(ar);
  if (versionCode >= 1100) {
    std::uint8_t bold, underline;
    ar.ReadFields(bold, underline);
    m_bBold = bold;
    m_bUnderline = underline;
  }
  if (versionCode >= 2000) ar.ReadFields(m_nMarginAlign, m_rcMargin);
}

// --- copies ---

bool CDrawText::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  return true;
}

// Copies from src to dst; the object it is called on supplies no values. The base fields are
// copied even when the checks below end the call early.
void CDrawText::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawText*>(dst);
  const auto* s = dynamic_cast<const CDrawText*>(src);
  if (d == nullptr || s == nullptr) return;
  // A date/time box is not a kind of text box: the two share only the base fields.
  const bool texts = IsObjectKind(d, ObjectKind::Text) && IsObjectKind(s, ObjectKind::Text);
  const bool stamps = IsObjectKind(d, ObjectKind::TimeBox) && IsObjectKind(s, ObjectKind::TimeBox);
  if (!texts && !stamps) return;
  d->m_rcText = s->m_rcText;
  CopyTextFields(*d, *s);
  d->m_bAlignBorder = s->m_bAlignBorder;
  d->m_bVertical = s->m_bVertical;
  d->m_nWidthRatio = s->m_nWidthRatio;
  d->m_nAlign = s->m_nAlign;
  d->m_dLineSpacing = s->m_dLineSpacing;
  d->m_nExtraFlag = s->m_nExtraFlag;
  d->m_strExtra = s->m_strExtra;
  d->m_bSquareCut = s->m_bSquareCut;
  d->m_dCutMarginX = s->m_dCutMarginX;
  d->m_dCutMarginY = s->m_dCutMarginY;
  d->m_nLineCount = s->m_nLineCount;
  d->m_aLines = s->m_aLines;
  d->m_aLineWidth = s->m_aLineWidth;
  d->m_aLineFit = s->m_aLineFit;
  d->m_aLineSlack = s->m_aLineSlack;
  d->m_nRefLineChars = s->m_nRefLineChars;
  d->m_nRefLine = s->m_nRefLine;
  d->m_bNoSquareCut = s->m_bNoSquareCut;
  d->m_bUnderline = s->m_bUnderline;
  d->m_rcMargin = s->m_rcMargin;
  d->m_nMarginAlign = s->m_nMarginAlign;
  // The cut frame pointer is not copied, since each box owns its frame. The destination updates
  // its own, and does so last because the cut flag, margins and text rectangle must already be in
  // place.
  d->UpdateSquareCut();
}

CFrame* CDrawText::Clone(CTavikDoc* doc) { return CloneAs<CDrawText>(doc); }

std::unique_ptr<CFrame> CDrawText::CloneForUndo() const { return CopyOf<CDrawText>(); }

bool CDrawText::Mirror(const Rect& bounds) {
  // Toggling means that mirroring twice brings the flag back to its first state.
  m_bMirror = !m_bMirror;
  return CFrame::Mirror(bounds);
}

void CDrawText::RecalcLayout() {
  CFrame::RecalcLayout();
  // Runs after the base layout so that the cut frame follows the new geometry; with the cut off,
  // the frame is left as it was.
  if (m_bSquareCut) UpdateSquareCut();
}

// Puts the box at a new base rectangle, setting the tracking copies and the text area to the same
// place so that none of them keeps the old position.
void CDrawText::PlaceBase(const Rect& base) {
  m_rcBase = m_rcTrackBase = m_rcText = base;
  m_ptCenter = m_ptTrackCenter = MiddleOf(base);
  // The corners are rebuilt from the members set above and must be current before the next line,
  // which reads them for a turned box. At angle 0 the position is simply the base rectangle.
  RebuildCorners();
  m_rcPosition = m_nAngle != 0 ? CornersBox(m_ptCorners, m_rcBase) : m_rcBase;
  m_rcTrackPosition = m_rcPosition;
}
