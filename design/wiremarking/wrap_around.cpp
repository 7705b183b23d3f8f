// The wrap-around label: construction and defaults, its record with the children's records
// inline, the checks a loaded label must pass, its copies and its entry in the object-trait
// registry (what it shares with the flag label is wire_label.cpp's).
#include "design/wiremarking/wrap_around.h"

#include "design/document/document_view.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/wire_label_checks.h"
#include "platform/archive/flag_byte.h"

using plat::Rect;

namespace {

// The comma expression calls the registration while this file's globals are initialised, so
// RegisterObjectTraits must already work at that stage.
[[maybe_unused]] const bool g_wrapAroundTraitsRegistered = (RegisterWrapAroundTraits(), true);

// The kinds of the label and of its wizard's marking-preview copy.
bool IsWrapKind(std::int32_t k) { return k == 0 || k == 1 || k == 5 || k == 6 || k == 7 || k == 8 || k == 12 || k == 13; }

// The page orientation of the active view's document decides the default turn.
int DefaultRotation() {
  // Without a frame, an active view or a document the turn is 0. Orientation 1 also gives 0, any
  // other orientation 3.
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  CDocumentView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr) return 0;
  return doc->m_orientation == 1 ? 0 : 3;
}

}  // namespace

// The functions in the table cast without a check, so they may be called only with objects of this
// class, and textBox must exist.
void RegisterWrapAroundTraits() {
  RegisterObjectTraits(
      CWrapAround::runtimeClass,
      {.kinds = {ObjectKind::WrapAround},
       .lineCount = [](const CFrame* o) { return static_cast<const CWrapAround*>(o)->textBox->Lines(); },
       .textStyle =
           [](const CFrame* o) {
             const auto* w = static_cast<const CWrapAround*>(o);
             return TextStyleFlags{w->fontName, w->bold != 0, w->italic != 0, w->underline != 0, false};
           },
       // A wrap-around label offers its one text to a serial numbering.
       .numberingTexts =
           [](const CFrame* o) {
             return std::vector<std::optional<std::u16string>>{static_cast<const CWrapAround*>(o)->textBox->m_strText};
           },
       .setNumberingText = [](CFrame* o, int, const std::u16string& text) {
         static_cast<CWrapAround*>(o)->textBox->SetText(text);
       },
       // Its new number fitted again; below 1 mm the label is left out.
       .layoutNumberedTexts =
           [](CFrame* o, CDocumentView* view) {
             auto* w = static_cast<CWrapAround*>(o);
             // The layout has to run before the height is read, because fitting the new text is
             // what can make the characters smaller.
             w->EndTrack(view, 0);
             return w->textBox->m_nCharHeight >= wire_label::kSmallestNumberedTextHeight;
           }});
}

CWrapAround::CWrapAround() { ResetAttributes(); }

CWrapAround::CWrapAround(const Rect& rect, int initialKind) : CWireLabel(rect) {
  // The kind is set before the reset because the reset hands it on to the new parts.
  kind = initialKind;
  ResetAttributes();
}

CWrapAround::~CWrapAround() = default;

void CWrapAround::ResetAttributes() {
  labelBody = std::make_unique<CDrawRectWireMarking>(m_rcBase);
  // Done before the label's own kind goes back to 0 below, so the parts get the kind held on
  // entry. A kind outside the set leaves them with the one they were constructed with.
  if (IsWrapKind(kind)) labelBody->kind = kind;
  textBox = std::make_unique<CDrawText>(m_rcBase);
  cutLines = std::make_unique<CDrawCutWireMarking>(m_rcBase);
  cutLines->SetOutputMode(2);
  if (IsWrapKind(kind)) cutLines->m_nKind = kind;
  initialWizardPage = 0;
  kind = 0;
  shape = 0;
  diameter = 60.0;
  thickness = 40.0;
  width = 60.0;
  cornerRadius = {0, 0};
  circumference = 180.0;
  profileName.clear();
  tapeWidth = 200;
  tapeWidthText.clear();
  overlapLength = 50;
  overlapPercent = 25;
  laminateLength = 50;
  laminatePercent = 100;
  tackLength = 30;
  tackPercent = 0;
  labelCornerRadius = {0, 0};
  autoLabelCornerRadius = 1;
  labelColor = 0;
  textAlignment = 1;
  cmykPrint = 0;
  fontName = theApp().m_wireMarkingFont;
  textSize = 50;
  textWidthPercent = 100;
  bold = italic = underline = 0;
  textAlignmentCopy = 1;
  textColor = 1;
  repeatCode = 1;
  placedCount = 0;
  textCopies.clear();
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_nColorIndex = 0;
  m_nFixPosition = 0;
  // This default depends on the document active at the time of the reset, so two labels made under
  // different page orientations can start with different turns.
  rotation = DefaultRotation();
  // The angle runs against the rotation count: rotation 3 gives 90 degrees, rotation 1 gives 270,
  // and rotation 0 gives 360 and not 0.
  m_nAngle = m_nTrackAngle = (4 - rotation) * 90;
}

// --- the record ---

void CWrapAround::CheckValues() const {
  using namespace wire_label;
  if (!IsWrapKind(kind)) Refuse();
  CheckRange(rotation, 0, 3);
  CheckRange(textWidthPercent, 1, 32000);
  CheckRange(repeatCode, 0, 100);
  CheckRange(textAlignment, 0, 2);
  CheckColor(labelColor);
  CheckColor(textColor);
  // The record stores these as unsigned 32-bit numbers, where -1 would become 4294967295, so
  // negative values are refused.
  for (std::int32_t v : {tapeWidth, overlapLength, overlapPercent, laminateLength, laminatePercent, tackLength,
                         tackPercent, textSize, labelCornerRadius.cx})
    CheckRange(v, 0, INT32_MAX);
}

void CWrapAround::CheckParts() const {
  using namespace wire_label;
  // Null entries are refused first, because the last loop dereferences each copy.
  for (const auto& copy : textCopies)
    if (copy == nullptr) Refuse();
  for (const CFrame* part : {static_cast<CFrame*>(labelBody.get()), static_cast<CFrame*>(cutLines.get()),
                             static_cast<CFrame*>(textBox.get())})
    CheckPlaced(*part);
  for (const auto& copy : textCopies) CheckPlaced(*copy);
}

void CWrapAround::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    // Both checks run before the first byte is written, so that a refused label does not leave
    // half a record in the archive.
    CheckValues();
    CheckParts();
  }
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    SerializeSection(ar);
    // Numbers go out as 32 bits and flags as one byte. The loading branch below has to read the
    // same fields in the same order and width; a change on one side alone shifts everything after
    // it.
    ar << std::uint32_t(tapeWidth) << tapeWidthText << std::uint32_t(overlapLength)
       << std::uint32_t(overlapPercent) << std::uint32_t(laminateLength) << std::uint32_t(laminatePercent)
       << std::uint32_t(tackLength) << std::uint32_t(tackPercent) << labelCornerRadius
       << std::uint8_t(autoLabelCornerRadius) << std::uint32_t(labelColor) << std::uint32_t(textAlignment)
       << std::uint32_t(rotation) << std::uint8_t(cmykPrint) << fontName << std::uint32_t(textSize)
       << std::uint32_t(textWidthPercent) << std::uint8_t(bold) << std::uint8_t(italic) << std::uint8_t(underline)
       << std::uint32_t(textAlignmentCopy) << std::uint32_t(repeatCode) << std::uint32_t(textColor);
    labelBody->Serialize(ar);
    cutLines->Serialize(ar);
    textBox->Serialize(ar);
    ar.WriteObjectList(textCopies);
    return;
  }
  using namespace wire_label;
  SerializeSection(ar);
  tapeWidth = ReadUnsigned(ar);
  ar >> tapeWidthText;
  overlapLength = ReadUnsigned(ar);
  overlapPercent = ReadUnsigned(ar);
  laminateLength = ReadUnsigned(ar);
  laminatePercent = ReadUnsigned(ar);
  tackLength = ReadUnsigned(ar);
  tackPercent = ReadUnsigned(ar);
  ReadPair(ar, labelCornerRadius);
  autoLabelCornerRadius = plat::ReadFlagByte(ar);
  labelColor = ReadUnsigned(ar);
  textAlignment = ReadUnsigned(ar);
  rotation = ReadUnsigned(ar);
  cmykPrint = plat::ReadFlagByte(ar);
  ar >> fontName;
  textSize = ReadUnsigned(ar);
  textWidthPercent = ReadUnsigned(ar);
  bold = plat::ReadFlagByte(ar);
  italic = plat::ReadFlagByte(ar);
  underline = plat::ReadFlagByte(ar);
  textAlignmentCopy = ReadUnsigned(ar);
  // On disk the repeat code comes before the text colour.
  repeatCode = ReadUnsigned(ar);
  textColor = ReadUnsigned(ar);
  // The label's own values are checked before its parts are read; the parts and text copies can be
  // checked only once they are loaded.
  CheckValues();
  labelBody->Serialize(ar);
  cutLines->Serialize(ar);
  textBox->Serialize(ar);
  // Emptied first so that loading into a label already in use keeps none of its old copies.
  textCopies.clear();
  ar.ReadObjectList(textCopies);
  CheckParts();
  // The wizard page is not among the fields written above, so a loaded label starts at the first
  // page.
  initialWizardPage = 0;
}

// --- copies ---

std::vector<CDrawText*> CWrapAround::Texts() const {
  // The main text is always the first entry, the copies follow in their stored order. The pointers
  // are borrowed: the label still owns the texts, and they are valid only as long as it keeps
  // them.
  std::vector<CDrawText*> texts{textBox.get()};
  for (const auto& t : textCopies) texts.push_back(t.get());
  return texts;
}

// The body and the cut lines hold their own copies of these values, so this must run again after
// the label's values change. The cut lines keep the same values under other names: tackPercent
// becomes m_nTackShare.
void CWrapAround::CopyParametersToChildren() {
  CDrawRectWireMarking& b = *labelBody;
  CDrawCutWireMarking& c = *cutLines;
  wire_label::CopySectionToChildren(*this, b, c);
  b.overlapPercent = overlapPercent;
  b.laminateLength = laminateLength;
  b.laminatePercent = laminatePercent;
  b.tackLength = tackLength;
  b.tackPercent = tackPercent;
  c.m_nOverlapShare = overlapPercent;
  c.m_nLaminateLength = laminateLength;
  c.m_nLaminateTurns = laminatePercent;
  c.m_nTackLength = tackLength;
  c.m_nTackShare = tackPercent;
}

void CWrapAround::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CWrapAround*>(dst);
  const auto* s = dynamic_cast<const CWrapAround*>(src);
  // If either object is of another class, only the base attributes are copied.
  if (d == nullptr || s == nullptr) return;
  d->CopyLabelFields(*s);
  d->overlapPercent = s->overlapPercent;
  d->laminateLength = s->laminateLength;
  d->laminatePercent = s->laminatePercent;
  d->tackLength = s->tackLength;
  d->tackPercent = s->tackPercent;
  d->textAlignment = s->textAlignment;
  d->textAlignmentCopy = s->textAlignmentCopy;
  d->repeatCode = s->repeatCode;
  // The target's old copies go first, or each further copy would add to them. The loop appends to
  // the target while it walks the source, so the two must be different labels.
  d->RemoveTextCopies();
  // CloneForUndo returns a CFrame pointer; release hands the ownership on to the list, and the
  // cast relies on a text's clone being a text.
  for (const auto& copy : s->textCopies)
    d->textCopies.emplace_back(static_cast<CDrawText*>(copy->CloneForUndo().release()));
  s->labelBody->CopyAttributes(d->labelBody.get(), s->labelBody.get());
  s->textBox->CopyAttributes(d->textBox.get(), s->textBox.get());
  s->cutLines->CopyAttributes(d->cutLines.get(), s->cutLines.get());
  // Set after the cut lines' own attributes are copied, so that this rectangle is the one that
  // stays: a base of 0,0,200,100 gives 3,3,197,97.
  Rect inner = s->m_rcBase;
  inner.Deflate(3, 3);
  d->cutLines->m_rcBase = inner;
  // Comes last so that the parts end up with the label's values, whatever the source's parts held.
  d->CopyParametersToChildren();
}

std::unique_ptr<CFrame> CWrapAround::CloneForUndo() const {
  // The constructor creates the copy's own parts with default values; CopyAttributes needs them in
  // place, as it fills them and does not create them.
  auto copy = std::make_unique<CWrapAround>(m_rcTrackPosition, kind);
  CopyAttributes(copy.get(), this);
  return copy;
}


