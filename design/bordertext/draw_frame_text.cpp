// The text box with border: construction and defaults, its file record in every version, copies,
// mirroring, the text bar's attributes, colours and its entry in the object-trait registry.
#include "design/bordertext/draw_frame_text.h"

#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/flag_byte.h"

using plat::FlagByte;
using plat::ReadFlagByte;
using plat::Rect;

namespace {

// The comma expression runs the registration while this file's globals are initialised and then
// yields true. The bool exists only to trigger that call, hence maybe_unused.
[[maybe_unused]] const bool g_frameTextTraitsRegistered = (RegisterFrameTextTraits(), true);

// Version codes from which the record carries the GHS kind and the line break.
constexpr int kGhsKindVersion = 2200;
// Both limits matter only when loading: storing writes the two groups of fields unconditionally,
// in the newest layout.
constexpr int kLineBreakVersion = 2300;

}  // namespace

// The registry hands its callbacks a plain CFrame, and each one casts it down without a check.
// They may therefore only be called on objects whose runtime class is CDrawFrameText.
void RegisterFrameTextTraits() {
  RegisterObjectTraits(
      CDrawFrameText::runtimeClass,
      {.kinds = {ObjectKind::FrameText},
       .cutOutlineFlag = [](const CFrame* o) { return static_cast<const CDrawFrameText*>(o)->m_bSquareCut != 0; },
       .clearCutOutlineFlag = [](CFrame* o) { static_cast<CDrawFrameText*>(o)->m_bSquareCut = 0; },
       .frameTextRecalcLayout =
           [](CFrame* o, const void* outside) {
             // The registry passes the result slot as a const void pointer, but CheckTextFits
             // takes it as a writable int pointer. The caller has to supply the address of a
             // non-const int.
             static_cast<CDrawFrameText*>(o)->CheckTextFits(static_cast<int*>(const_cast<void*>(outside)));
           },
       .lineCount = [](const CFrame* o) { return static_cast<const CDrawFrameText*>(o)->m_nLineCount; },
       .frameTextLayout = [](const CFrame* o) { return static_cast<const CDrawFrameText*>(o)->m_bFixedSize; },
       .refitLines =
           [](CFrame* o) {
             auto* t = static_cast<CDrawFrameText*>(o);
             // Only a fixed-size box with automatic line break has lines that depend on its width;
             // -1 makes FitText use the text rectangle's own width.
             if (t->m_bFixedSize == 1 && t->m_bAutoLineBreak == 1) t->FitText(-1);
           },
       .batchEdit =
           [](CDocumentView* view, const std::vector<CFrame*>& objects) {
             std::vector<CDrawFrameText*> boxes;
             // The cast is unchecked, so the selection handed over must consist of bordered text
             // boxes only.
             for (CFrame* o : objects) boxes.push_back(static_cast<CDrawFrameText*>(o));
             return EditFrameTextBoxes(view, boxes);
           },
       .textStyle = [](const CFrame* o) {
         const auto* t = static_cast<const CDrawFrameText*>(o);
         return TextStyleFlags{t->m_strFaceName, t->m_bBold != 0, t->m_bItalic != 0, t->m_bUnderline != 0,
                               t->m_bReverseOrder != 0};
       },
       // In a colour clipart: the frame (of "Border" and "Inverse") in its colour, then the text.
       .colorParts =
           [](CFrame* o, ColorParts& parts) {
             auto* t = static_cast<CDrawFrameText*>(o);
             const int cmyk = t->IsCmykPrint();
             // Any print flag other than 1 or 2 is passed on as 0.
             const int flag = cmyk == 1 || cmyk == 2 ? cmyk : 0;
             if (t->m_nFrameStyle == 1 || t->m_nFrameStyle == 2) {
               // The picture is a temporary that dies at the end of this statement, so the raw
               // pointer is valid only during the call.
               AppendOutlinePart(parts, t->CreateFramePict().get(), t->m_nFrameColor, flag);
             }
             AppendOutlinePart(parts, t->CreateTextPict().get(), t->m_nColorIndex, flag);
           },
       .refitText =
           [](CFrame* o) {
             // The answer comes from the out value, not from the return value of CheckTextFits.
             // Starting at 0 means "not outside" if the call leaves it untouched.
             int outside = 0;
             static_cast<CDrawFrameText*>(o)->CheckTextFits(&outside);
             return outside != 0;
           },
       .numberingTexts =
           [](const CFrame* o) {
             // The box offers exactly one numbering text, which is why the setter below ignores
             // its index argument.
             return std::vector<std::optional<std::u16string>>{static_cast<const CDrawFrameText*>(o)->m_strText};
           },
       .setNumberingText = [](CFrame* o, int, const std::u16string& text) {
         static_cast<CDrawFrameText*>(o)->SetText(text);
       },
       .layoutCutFrame = [](CFrame* o) -> const CFrame* {
         auto* t = static_cast<CDrawFrameText*>(o);
         if (t->m_bSquareCut != 1) return nullptr;
         // The cut frame is refreshed before it is handed out. The box keeps ownership, so the
         // caller only borrows the pointer.
         t->UpdateCutFrame();
         return t->m_pCutFrame.get();
       },
       .fittedTextArea = [](CFrame* o) -> std::optional<Rect> {
         auto* t = static_cast<CDrawFrameText*>(o);
         if (t->m_bJustifyH != 1) return std::nullopt;
         // m_textBox is a cached rectangle; laying out first keeps the answer from describing an
         // earlier state.
         t->RecalcLayout();
         return t->m_textBox;
       }});
}

CDrawFrameText::CDrawFrameText() { ResetFrameTextAttributes(); }

CDrawFrameText::CDrawFrameText(const Rect& rect) : CFrame(rect) { ResetFrameTextAttributes(); }

CDrawFrameText::CDrawFrameText(const Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2,
                               std::uint16_t lineWidth, int colorIndex, int outputMode, double groupFraction)
    : CFrame(rect, angle, unused1, unused2, lineWidth, colorIndex, outputMode, groupFraction) {
  ResetFrameTextAttributes();
  // Tests the argument, because the reset has already set m_nColorIndex to 1. It must also follow
  // the reset, which clears m_bCmykPrint: colour 15 ends as colour index 1 with CMYK print on.
  if (colorIndex >= 11 && colorIndex <= 26) m_bCmykPrint = 1;
}

CDrawFrameText::~CDrawFrameText() = default;

void CDrawFrameText::ResetAttributes() { ResetFrameTextAttributes(); }

// Shared by the constructors and ResetAttributes, so resetting an existing box also empties its
// text and lines and replaces its cut frame.
void CDrawFrameText::ResetFrameTextAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_nColorIndex = 1;
  m_nFixPosition = 0;
  m_strText.clear();
  m_strFaceName = g_strCurrentFontName;
  m_bVertical = 0;
  m_nCharHeight = 30;
  m_bItalic = 0;
  m_nWidthPercent = 100;
  m_dCharSpacing = 0.0;
  m_bReverseOrder = m_bMirrored = m_bJustifyH = m_bJustifyV = 0;
  m_bFixedSize = 1;
  m_nTextLength = 0;
  // All three rectangles start as the base rectangle, so the base part has to be constructed
  // before this runs.
  m_textBox = m_frameInner = m_textRect = m_rcBase;
  m_nAlignH = 0;
  m_nAlignV = 1;
  m_bSquareCut = 0;
  m_dCutSpacingX = m_dCutSpacingY = 20.0;
  m_bCmykPrint = m_bBold = m_bUnderline = 0;
  m_dLineSpacing = 0.0;
  m_nLineCount = 0;
  m_lines.clear();
  m_dMarginV = m_dMarginH = 5.0;
  m_nFrameStyle = 1;
  m_nFrameColor = 100;
  m_dBorderWidth = 2.0;
  m_nLineCharHeight = 30;
  m_nGhsTextKind = 0;
  m_lineWidths.clear();
  m_lineWidthPercents.clear();
  m_lineSlack.clear();
  m_nLongestLineLength = 0;
  m_nLongestLineIndex = 0;
  // Reads m_dLineSpacing, so it has to stay below the assignment of that field.
  m_dEffectiveLineSpacing = m_dLineSpacing;
  m_glyphs.clear();
  m_lineGlyphs.clear();
  m_bAutoLineBreak = 0;
  m_nLineBreakMode = 0;
  // The shape comes from a factory that may yield nothing, hence the test before the output mode
  // is set.
  m_pCutFrame = MakeOutlineShape(ObjectKind::CutFrame, m_rcBase);
  if (m_pCutFrame) m_pCutFrame->SetOutputMode(2);
}

// --- the record ---

void CDrawFrameText::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // The stored lines are the wrapped lines the box shows at its current width.
    if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) FitText(-1);
    ar << m_textBox << m_dCharSpacing << FlagByte(m_bJustifyH) << FlagByte(m_bFixedSize) << FlagByte(m_bItalic)
       << FlagByte(m_bMirrored) << m_bVertical << m_nCharHeight << m_nWidthPercent << FlagByte(m_bReverseOrder)
       << std::u16string_view(m_strFaceName) << std::u16string_view(m_strText) << m_nTextLength << m_nAlignH
       << m_nAlignV << FlagByte(m_bSquareCut) << m_dCutSpacingX << m_dCutSpacingY
       << std::int32_t(m_lines.size());
    for (const std::u16string& line : m_lines) ar << std::u16string_view(line);
    // No version is consulted when storing. The order here must match the reads below field by
    // field, since the record carries no tags to resynchronise on.
    ar << FlagByte(m_bCmykPrint) << FlagByte(m_bBold) << FlagByte(m_bUnderline) << m_nFrameColor << m_dLineSpacing
       << FlagByte(m_bJustifyV) << m_dMarginV << m_dMarginH << m_nFrameStyle << m_dBorderWidth << m_frameInner
       << m_textRect << FlagByte(m_nRecordOnlyFlag) << m_nGhsTextKind << FlagByte(m_bAutoLineBreak) << m_nLineBreakMode;
    return;
  }
  // A box without a document is read as the current version, which matches what storing writes.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  ar >> m_textBox >> m_dCharSpacing;
  m_bJustifyH = ReadFlagByte(ar);
  m_bFixedSize = ReadFlagByte(ar);
  m_bItalic = ReadFlagByte(ar);
  m_bMirrored = ReadFlagByte(ar);
  ar >> m_bVertical >> m_nCharHeight >> m_nWidthPercent;
  m_bReverseOrder = ReadFlagByte(ar);
  m_strFaceName = ar.ReadString();
  m_strText = ar.ReadString();
  ar >> m_nTextLength;
  // Layout takes the first textLength characters; a count past the text is cut to it, as the text
  // box's record does (writers of old files stored the byte count of 8-bit text).
  if (m_nTextLength > m_strText.size()) m_nTextLength = std::uint16_t(m_strText.size());
  ar >> m_nAlignH >> m_nAlignV;
  m_bSquareCut = ReadFlagByte(ar);
  ar >> m_dCutSpacingX >> m_dCutSpacingY;
  std::int32_t lineCount = 0;
  ar >> lineCount;
  // Each line takes at least its length byte: a count beyond what is left is a damaged record,
  // refused before anything is reserved for it.
  if (lineCount < 0 || std::uint64_t(lineCount) > ar.BytesLeft())
    throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  // Loading into a box that already holds lines must replace them, not append to them.
  m_lines.clear();
  for (std::int32_t i = 0; i < lineCount; ++i) m_lines.push_back(ar.ReadString());
  m_nLineCount = lineCount;
  m_bCmykPrint = ReadFlagByte(ar);
  m_bBold = ReadFlagByte(ar);
  m_bUnderline = ReadFlagByte(ar);
  ar >> m_nFrameColor >> m_dLineSpacing;
  m_bJustifyV = ReadFlagByte(ar);
  ar >> m_dMarginV >> m_dMarginH >> m_nFrameStyle >> m_dBorderWidth >> m_frameInner >> m_textRect;
  m_nRecordOnlyFlag = ReadFlagByte(ar);
  // Defaults are set before each version test so that an older record does not keep the object's
  // previous values. A record of version 2250, for example, reads the GHS kind but leaves the line
  // break off with mode 0.
  m_nGhsTextKind = 0;
  if (versionCode >= kGhsKindVersion) ar >> m_nGhsTextKind;
  m_bAutoLineBreak = 0;
  m_nLineBreakMode = 0;
  if (versionCode >= kLineBreakVersion) {
    m_bAutoLineBreak = ReadFlagByte(ar);
    std::int32_t mode = 0;
    ar >> mode;
    // Goes through the range check: a stored mode other than 0 or 1 is dropped and the 0 set above
    // stays.
    SetLineBreakMode(mode);
  }
  // Wrapping again has to come last, since it depends on the face, sizes, margins and line break
  // mode read above.
  if (m_bFixedSize == 1 && m_bAutoLineBreak == 1) FitText(-1);
}

// --- copies ---

bool CDrawFrameText::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  return true;
}

// Copies from src to dst, not from this object. If either one is not a bordered text box, only the
// base attributes are copied.
void CDrawFrameText::CopyAttributes(CFrame* dst, const CFrame* src) const {
  if (dst == nullptr || src == nullptr) return;
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawFrameText*>(dst);
  // The const is cast away because the re-wrap below updates the source's own lines.
  auto* s = const_cast<CDrawFrameText*>(dynamic_cast<const CDrawFrameText*>(src));
  if (d == nullptr || s == nullptr) return;
  // The copy takes the lines the source shows at its current width.
  if (s->m_bFixedSize == 1 && s->m_bAutoLineBreak == 1) s->FitText(-1);
  d->m_strText = s->m_strText;
  d->m_strFaceName = s->m_strFaceName;
  d->m_bVertical = s->m_bVertical;
  d->m_nCharHeight = s->m_nCharHeight;
  d->m_bItalic = s->m_bItalic;
  d->m_nWidthPercent = s->m_nWidthPercent;
  d->m_dCharSpacing = s->m_dCharSpacing;
  d->m_bReverseOrder = s->m_bReverseOrder;
  d->m_bMirrored = s->m_bMirrored;
  d->m_bJustifyH = s->m_bJustifyH;
  d->m_bJustifyV = s->m_bJustifyV;
  d->m_bFixedSize = s->m_bFixedSize;
  d->m_nTextLength = s->m_nTextLength;
  d->m_textBox = s->m_textBox;
  d->m_nAlignH = s->m_nAlignH;
  d->m_nAlignV = s->m_nAlignV;
  d->m_bSquareCut = s->m_bSquareCut;
  d->m_dCutSpacingX = s->m_dCutSpacingX;
  d->m_dCutSpacingY = s->m_dCutSpacingY;
  d->m_bCmykPrint = s->m_bCmykPrint;
  d->m_bBold = s->m_bBold;
  d->m_bUnderline = s->m_bUnderline;
  d->m_dLineSpacing = s->m_dLineSpacing;
  d->m_nLineCount = s->m_nLineCount;
  d->m_lines = s->m_lines;
  d->m_dMarginV = s->m_dMarginV;
  d->m_dMarginH = s->m_dMarginH;
  d->m_nFrameStyle = s->m_nFrameStyle;
  d->m_nFrameColor = s->m_nFrameColor;
  d->m_dBorderWidth = s->m_dBorderWidth;
  d->m_lineWidths = s->m_lineWidths;
  d->m_lineWidthPercents = s->m_lineWidthPercents;
  d->m_lineSlack = s->m_lineSlack;
  d->m_nLongestLineLength = s->m_nLongestLineLength;
  d->m_nLongestLineIndex = s->m_nLongestLineIndex;
  d->m_nColorIndex = s->m_nColorIndex;
  // The cut frame is owned by its box and is not copied. The destination updates its own, after
  // the cut flag, spacings and text box have arrived.
  d->UpdateCutFrame();
  d->m_nGhsTextKind = s->m_nGhsTextKind;
  d->m_bAutoLineBreak = s->m_bAutoLineBreak;
  d->SetLineBreakMode(s->m_nLineBreakMode);
}

CFrame* CDrawFrameText::Clone(CTavikDoc* doc) { return CloneAs<CDrawFrameText>(doc); }

std::unique_ptr<CFrame> CDrawFrameText::CloneForUndo() const { return CopyOf<CDrawFrameText>(); }

bool CDrawFrameText::Mirror(const Rect& bounds) {
  // A toggle, so mirroring twice restores the reading direction; the base call handles the
  // geometry.
  m_bMirrored = !m_bMirrored;
  return CFrame::Mirror(bounds);
}

void CDrawFrameText::RecalcLayout() {
  CFrame::RecalcLayout();
  // The cut frame follows the box only while square cut is on.
  if (m_bSquareCut) UpdateCutFrame();
}

// `text` is used only for kind 0 and `value` only for kinds 1 to 4; an unknown kind changes
// nothing.
void CDrawFrameText::SetFontName(int kind, int value, int, const std::u16string& text) {
  switch (kind) {
    case 0: m_strFaceName = text; break;
    case 1: m_bBold = value; break;
    case 2: SetItalic(nullptr, value); break;
    case 3: m_bUnderline = value; break;
    case 4: m_bReverseOrder = value; break;
    default: break;
  }
}

bool CDrawFrameText::SetLineBreakMode(int value) {
  // The unsigned conversion rejects negatives in the same test, as -1 becomes a huge value. A
  // refused value leaves the old mode in place.
  if (unsigned(value) > 1) return false;
  m_nLineBreakMode = value;
  return true;
}

// --- colours ---

bool CDrawFrameText::IsCmykColor(int c) const {
  // Colour 15 always counts, colour 5 only with CMYK print set, and 0, 27 to 37 or the default
  // frame colour 100 never do.
  return (c >= 11 && c <= 26) || (m_bCmykPrint && ((c >= 1 && c <= 10) || (c >= 38 && c <= 40)));
}

// The base rule works on m_nColorIndex alone. The frame colour is swapped into that field for one
// pass and swapped back, then the text colour gets its own pass.
bool CDrawFrameText::AdjustColorIndexForModel(int replacement, ModelFlags flags) {
  // The frame colour follows the base's rule for the colour index.
  std::swap(m_nColorIndex, m_nFrameColor);
  bool changed = CFrame::AdjustColorIndexForModel(replacement, flags);
  std::swap(m_nColorIndex, m_nFrameColor);
  // The call stands left of the || on purpose: the other way round, a changed frame colour would
  // short-circuit it and leave the text colour unadjusted.
  changed = CFrame::AdjustColorIndexForModel(replacement, flags) || changed;
  return changed;
}

void CDrawFrameText::MarkUsedColor(UsedColorRecord* used) const {
  for (int c : {m_nFrameColor, m_nColorIndex}) {
    if (used == nullptr || !((c >= 0 && c <= 10) || (c >= 38 && c <= 40))) continue;
    // Colours 0 to 10 use their own slot and 38 to 40 follow directly as slots 11 to 13 (38 - 27 =
    // 11). Other colours, such as 100, are skipped above and never index the array.
    used->flags[std::size_t(c < 38 ? c : c - 27)] = 1;
  }
}
