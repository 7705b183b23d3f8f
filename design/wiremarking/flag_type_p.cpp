// The flag label: construction and defaults by kind, its 36-field record with the four children's
// records inline, the checks a loaded label must pass, its copies, its colour-zero body and its
// entry in the object-trait registry (what it shares with the wrap-around label is wire_label.cpp's).
#include "design/wiremarking/flag_type_p.h"

#include "design/document/document_view.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/wire_label_checks.h"
#include "platform/archive/flag_byte.h"

using plat::Rect;

namespace {

[[maybe_unused]] const bool g_flagTraitsRegistered = (RegisterFlagTypePTraits(), true);

// The three shapes and their wizard's marking-preview copies.
bool IsFlagKind(std::int32_t k) { return (k >= 2 && k <= 4) || (k >= 9 && k <= 11); }

// The turn a new label takes: along the tape for I and P, across it for T, by the page's
// orientation; none on a preview copy or without an active view.
int DefaultRotation(int kind) {
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  CDocumentView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr || kind < 2 || kind > 4) return 0;
  const bool t = kind == 4;
  if (doc->m_orientation == 1) return t ? 0 : 3;
  return t ? 3 : 0;
}

CDrawText& Box(CFrame* o, int slot) {
  auto* f = static_cast<CFlagTypeP*>(o);
  return slot == 0 ? *f->text1Box : *f->text2Box;
}

}  // namespace

void RegisterFlagTypePTraits() {
  RegisterObjectTraits(
      CFlagTypeP::runtimeClass,
      {.kinds = {ObjectKind::FlagTypeP},
       .textStyle =
           [](const CFrame* o) {
             const auto* f = static_cast<const CFlagTypeP*>(o);
             return TextStyleFlags{f->fontName, f->bold != 0, f->italic != 0, f->underline != 0, false};
           },
       // A flag label offers Text1 and Text2 to a serial numbering, in that order.
       .numberingTexts =
           [](const CFrame* o) {
             const auto* f = static_cast<const CFlagTypeP*>(o);
             return std::vector<std::optional<std::u16string>>{f->text1Box->m_strText, f->text2Box->m_strText};
           },
       .setNumberingText = [](CFrame* o, int slot, const std::u16string& text) { Box(o, slot).SetText(text); },
       .numberingFrame = [](const CFrame* o, int slot) -> const CFrame* {
         const auto* f = static_cast<const CFlagTypeP*>(o);
         return slot == 0 ? f->text1Box.get() : f->text2Box.get();
       },
       .layoutNumberedTexts =
           [](CFrame* o, CDocumentView* view) {
             auto* f = static_cast<CFlagTypeP*>(o);
             f->EndTrack(view, 0);
             return f->text1Box->m_nCharHeight >= wire_label::kSmallestNumberedTextHeight &&
                    f->text2Box->m_nCharHeight >= wire_label::kSmallestNumberedTextHeight;
           }});
}

CFlagTypeP::CFlagTypeP() {
  kind = 3;
  ResetAttributes();
}

CFlagTypeP::CFlagTypeP(const Rect& rect, int initialKind) : CWireLabel(rect) {
  kind = initialKind;
  ResetAttributes();
}

CFlagTypeP::~CFlagTypeP() = default;

void CFlagTypeP::ResetAttributes() {
  labelBody = std::make_unique<CDrawRectWireMarking>(m_rcBase);
  text1Box = std::make_unique<CDrawText>(m_rcBase);
  text2Box = std::make_unique<CDrawText>(m_rcBase);
  cutLines = std::make_unique<CDrawCutWireMarking>(m_rcBase);
  cutLines->SetOutputMode(2);
  if (IsFlagKind(kind)) labelBody->kind = cutLines->m_nKind = kind;
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_nColorIndex = 0;
  m_nFixPosition = 0;
  const bool t = kind == 4 || kind == 11;
  initialWizardPage = 0;
  shape = 0;
  diameter = 60.0;
  thickness = 40.0;
  width = 60.0;
  cornerRadius = {0, 0};
  circumference = 180.0;
  profileName.clear();
  bandWidth = 50;
  tapeWidth = t ? 500 : 200;
  tapeWidthText.clear();
  flagLength = t ? 200 : 500;
  distance = 50;
  overlapLength = 50;
  jointRadius = labelCornerRadius = {0, 0};
  autoLabelCornerRadius = autoJointRadius = 1;
  labelColor = 0;
  text1Alignment = text2Alignment = 1;
  upsideDown = 0;
  cmykPrint = 0;
  fontName = theApp().m_wireMarkingFont;
  textDirection = 0;
  textSize = 50;
  textWidthPercent = 100;
  bold = italic = underline = 0;
  text1AlignmentCopy = text2AlignmentCopy = 1;
  sameAsText1 = 1;
  textColor = 1;
  markingLine = 1;
  rotation = DefaultRotation(kind);
  m_nAngle = m_nTrackAngle = (4 - rotation) * 90;
}

// --- the record ---

void CFlagTypeP::CheckValues() const {
  using namespace wire_label;
  if (!IsFlagKind(kind)) Refuse();
  CheckRange(rotation, 0, 3);
  CheckRange(textDirection, 0, 3);
  CheckRange(textWidthPercent, 1, 32000);
  CheckRange(text1Alignment, 0, 2);
  CheckRange(text2Alignment, 0, 2);
  CheckColor(labelColor);
  CheckColor(textColor);
  for (std::int32_t v : {bandWidth, tapeWidth, flagLength, distance, overlapLength, textSize, jointRadius.cx,
                         labelCornerRadius.cx})
    CheckRange(v, 0, INT32_MAX);
}

void CFlagTypeP::CheckParts() const {
  for (const CFrame* part : {static_cast<CFrame*>(labelBody.get()), static_cast<CFrame*>(cutLines.get()),
                             static_cast<CFrame*>(text1Box.get()), static_cast<CFrame*>(text2Box.get())})
    wire_label::CheckPlaced(*part);
}

void CFlagTypeP::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    CheckValues();
    CheckParts();
  }
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    using U = std::uint32_t;
    using B = std::uint8_t;
    SerializeSection(ar);
    ar << U(bandWidth) << U(tapeWidth) << tapeWidthText << U(flagLength) << U(distance)
       << U(overlapLength) << jointRadius << labelCornerRadius << B(autoLabelCornerRadius) << B(autoJointRadius)
       << U(labelColor) << U(text1Alignment) << U(text2Alignment) << U(rotation) << B(upsideDown) << B(cmykPrint)
       << fontName << U(textDirection) << U(textSize) << U(textWidthPercent) << B(bold) << B(italic) << B(underline)
       << U(text1AlignmentCopy) << U(text2AlignmentCopy) << U(sameAsText1) << U(textColor) << B(markingLine);
    labelBody->Serialize(ar);
    cutLines->Serialize(ar);
    text1Box->Serialize(ar);
    text2Box->Serialize(ar);
    return;
  }
  using namespace wire_label;
  SerializeSection(ar);
  bandWidth = ReadUnsigned(ar);
  tapeWidth = ReadUnsigned(ar);
  ar >> tapeWidthText;
  flagLength = ReadUnsigned(ar);
  distance = ReadUnsigned(ar);
  overlapLength = ReadUnsigned(ar);
  ReadPair(ar, jointRadius);
  ReadPair(ar, labelCornerRadius);
  autoLabelCornerRadius = plat::ReadFlagByte(ar);
  autoJointRadius = plat::ReadFlagByte(ar);
  labelColor = ReadUnsigned(ar);
  text1Alignment = ReadUnsigned(ar);
  text2Alignment = ReadUnsigned(ar);
  rotation = ReadUnsigned(ar);
  upsideDown = plat::ReadFlagByte(ar);
  cmykPrint = plat::ReadFlagByte(ar);
  ar >> fontName;
  textDirection = ReadUnsigned(ar);
  textSize = ReadUnsigned(ar);
  textWidthPercent = ReadUnsigned(ar);
  bold = plat::ReadFlagByte(ar);
  italic = plat::ReadFlagByte(ar);
  underline = plat::ReadFlagByte(ar);
  text1AlignmentCopy = ReadUnsigned(ar);
  text2AlignmentCopy = ReadUnsigned(ar);
  sameAsText1 = ReadUnsigned(ar);
  textColor = ReadUnsigned(ar);
  markingLine = plat::ReadFlagByte(ar);
  CheckValues();
  labelBody->Serialize(ar);
  cutLines->Serialize(ar);
  text1Box->Serialize(ar);
  text2Box->Serialize(ar);
  CheckParts();
  initialWizardPage = 0;
}

// --- copies ---

void CFlagTypeP::CopyParametersToChildren() {
  CDrawRectWireMarking& b = *labelBody;
  CDrawCutWireMarking& c = *cutLines;
  wire_label::CopySectionToChildren(*this, b, c);
  b.bandWidth = bandWidth;
  b.distance = distance;
  b.flagLength = flagLength;
  b.jointRadius = {jointRadius.cx, jointRadius.cx};
  b.autoJointRadius = autoJointRadius;
  b.markingLine = markingLine;
  b.markingLineColor = textColor;
  c.m_nFlagBandWidth = bandWidth;
  c.m_nFlagDistance = distance;
  c.m_nFlagLength = flagLength;
  c.m_nSecondRadius = c.m_nSecondRadius2 = jointRadius.cx;
  c.m_bAutoSecondRadius = autoJointRadius;
}

void CFlagTypeP::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CFlagTypeP*>(dst);
  const auto* s = dynamic_cast<const CFlagTypeP*>(src);
  if (d == nullptr || s == nullptr) return;
  d->CopyLabelFields(*s);
  d->bandWidth = s->bandWidth;
  d->flagLength = s->flagLength;
  d->distance = s->distance;
  d->jointRadius = s->jointRadius;
  d->autoJointRadius = s->autoJointRadius;
  d->text1Alignment = s->text1Alignment;
  d->text2Alignment = s->text2Alignment;
  d->upsideDown = s->upsideDown;
  d->textDirection = s->textDirection;
  d->text1AlignmentCopy = s->text1AlignmentCopy;
  d->text2AlignmentCopy = s->text2AlignmentCopy;
  d->sameAsText1 = s->sameAsText1;
  d->markingLine = s->markingLine;
  s->labelBody->CopyAttributes(d->labelBody.get(), s->labelBody.get());
  s->cutLines->CopyAttributes(d->cutLines.get(), s->cutLines.get());
  s->text1Box->CopyAttributes(d->text1Box.get(), s->text1Box.get());
  s->text2Box->CopyAttributes(d->text2Box.get(), s->text2Box.get());
  d->CopyParametersToChildren();
}

std::unique_ptr<CFrame> CFlagTypeP::CloneForUndo() const {
  auto copy = std::make_unique<CFlagTypeP>(m_rcTrackPosition, kind);
  CopyAttributes(copy.get(), this);
  return copy;
}

// --- colours ---

void CFlagTypeP::ReplaceTextColor() {
  CWireLabel::ReplaceTextColor();
  labelBody->markingLineColor = 1;
}

void CFlagTypeP::DrawBodyInColorZero(plat::Dc& dc, const std::function<int(int)>& colour) {
  const int line = labelBody->markingLineColor;
  labelBody->markingLineColor = 0;
  CWireLabel::DrawBodyInColorZero(dc, colour);
  // 27 fills nothing: the marking line alone.
  labelBody->m_nColorIndex = 27;
  labelBody->markingLineColor = colour(line);
  labelBody->Draw(dc);
}
