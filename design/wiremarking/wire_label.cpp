// What the two wire-marking labels share: the head of their record, their stored fields' copy and
// the editing operations on a label as a whole.
#include "design/wiremarking/wire_label.h"

#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/wiremarking/wire_label_checks.h"
#include "platform/gdi/dc.h"

using plat::Rect;

CWireLabel::~CWireLabel() = default;

// Copies plain values only: the frame's geometry, the body, the cut lines and the texts are left
// to the caller. A field not listed here keeps the target's old value.
void CWireLabel::CopyLabelFields(const CWireLabel& s) {
  kind = s.kind;
  shape = s.shape;
  diameter = s.diameter;
  thickness = s.thickness;
  width = s.width;
  cornerRadius = s.cornerRadius;
  circumference = s.circumference;
  profileName = s.profileName;
  tapeWidth = s.tapeWidth;
  tapeWidthText = s.tapeWidthText;
  overlapLength = s.overlapLength;
  labelCornerRadius = s.labelCornerRadius;
  autoLabelCornerRadius = s.autoLabelCornerRadius;
  labelColor = s.labelColor;
  rotation = s.rotation;
  cmykPrint = s.cmykPrint;
  fontName = s.fontName;
  textSize = s.textSize;
  textWidthPercent = s.textWidthPercent;
  bold = s.bold;
  italic = s.italic;
  underline = s.underline;
  textColor = s.textColor;
}

void CWireLabel::SerializeSection(plat::Archive& ar) {
  using namespace wire_label;
  if (ar.IsStoring()) {
    // What a reader would refuse is not written: a file the program writes is one it can open.
    CheckSection(shape, diameter, thickness, width, cornerRadius, circumference);
    // The order and widths here are the file format, and the reading branch below must match them:
    // kind takes 16 bits, shape 32.
    ar << std::uint16_t(kind) << std::uint32_t(shape) << diameter << thickness << width << cornerRadius
       << circumference << profileName;
    return;
  }
  std::uint16_t k = 0;
  ar >> k;
  kind = k;
  shape = ReadUnsigned(ar);
  ar >> diameter >> thickness >> width;
  ReadPair(ar, cornerRadius);
  ar >> circumference >> profileName;
  // The layout divides by these.
  CheckSection(shape, diameter, thickness, width, cornerRadius, circumference);
}

// --- moves ---

bool CWireLabel::Offset(int dx, int dy) {
  // The body, cut lines and texts hold positions of their own, so each must move by the same
  // amount as the frame or the label comes apart.
  CFrame::Offset(dx, dy);
  labelBody->Offset(dx, dy);
  cutLines->Offset(dx, dy);
  for (CDrawText* t : Texts()) t->Offset(dx, dy);
  return true;
}

void CWireLabel::TrackRect(const Rect& rect, CDocumentView* view) {
  // The pointers are borrowed from the label and gathered anew for each call, so the list must not
  // outlive it.
  std::vector<CFrame*> children{labelBody.get(), cutLines.get()};
  for (CDrawText* t : Texts()) children.push_back(t);
  wire_label::TrackLabel(*this, rect, view, children);
}

bool CWireLabel::Rotate90(const Rect& bounds) {
  // Counts quarter turns; the mask takes 3 back to 0.
  rotation = (rotation + 1) & 3;
  CFrame::Rotate90(bounds);
  wire_label::TurnChildAround(*this, *labelBody);
  for (CDrawText* t : Texts()) wire_label::TurnChildAround(*this, *t);
  wire_label::TurnChildAround(*this, *cutLines);
  return true;
}

CFrame* CWireLabel::Clone(CTavikDoc* doc) {
  // Taken first, so the corner rebuild and the tracking reset below act on this label and its
  // children, not on the copy.
  std::unique_ptr<CFrame> copy = CloneForUndo();
  RebuildCorners();
  std::vector<CFrame*> children{labelBody.get(), cutLines.get()};
  for (CDrawText* t : Texts()) children.push_back(t);
  for (CFrame* child : children) {
    // Brings each child's tracking state back to its resting place, so no leftover drag values
    // remain.
    child->m_rcTrackPosition = child->m_rcPosition;
    child->m_rcTrackBase = child->m_rcBase;
    child->m_ptTrackCenter = child->m_ptCenter;
  }
  return HandOverClone(std::move(copy), doc);
}

bool CWireLabel::ScaleToRect(CDocumentView* view, const Rect& n, const Rect& o) {
  if (n == o && m_nAngle == m_nTrackAngle) return false;
  // 64 bits keep the products further down from overflowing an int.
  const std::int64_t ow = std::int64_t(o.right) - o.left, oh = std::int64_t(o.bottom) - o.top;
  // An old rectangle without width or height gives no scale and would mean dividing by zero, so
  // the label simply takes the new rectangle.
  if (ow < 1 || oh < 1) {
    SetPosition(n.left, n.top, n.right, n.bottom);
    return true;
  }
  auto invalidate = [&] {
    if (view != nullptr) view->InvalObj(this);
    else Invalidate();
  };
  // Called here for the old place and again after the move for the new one, so both are repainted.
  invalidate();
  // The anchor corner goes where the scale takes it; the label keeps its size.
  const bool quarter = m_nAngle == 90 || m_nAngle == 180 || m_nAngle == 270;
  const plat::Point anchor = quarter ? plat::Point{m_rcPosition.left, m_rcPosition.top}
                                     : plat::Point{m_rcBase.left, m_rcBase.top};
  const std::int64_t nw = std::int64_t(n.right) - n.left, nh = std::int64_t(n.bottom) - n.top;
  // With the old rectangle from 100 to 300, the new one from 200 to 600 and the anchor at 150, x
  // is 200 + 50 * 400 / 200 = 300. Multiplying before dividing keeps the fraction from being lost
  // early.
  const int x = int(n.left + (anchor.x - std::int64_t(o.left)) * nw / ow);
  const int y = int(n.top + (anchor.y - std::int64_t(o.top)) * nh / oh);
  const Rect p = m_rcPosition.Normalized();
  // Width and height come from the present position: a label 80 wide placed at x = 300 ends at
  // 380, whatever the scale.
  SetPosition(x, y, x + (p.right - p.left), y + (p.bottom - p.top));
  EndTrack(view, 0);
  invalidate();
  SetDocumentModified();
  return true;
}

int CWireLabel::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  return handle == RotationHandle ? kCursorRotation : kCursorCross;
}

bool CWireLabel::Mirror(const Rect& bounds) {
  // Only the place is mirrored: the angle stays, so the text still reads.
  RebuildInBounds(bounds);
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  // Without a main frame the tracking is ended with a null view.
  EndTrack(frame != nullptr ? frame->GetActiveView() : nullptr, 0);
  return true;
}

// --- drawing ---

void CWireLabel::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  // Both early returns stand before the raster mode is changed, so they have nothing to restore.
  if (m_nOutputMode == 2 || !wire_label::ModelDrawsLabels()) return;
  const int rop = dc.SetROP2(plat::R2_COPYPEN);
  if (g_nPrintPass == 1) {
    // The body goes first so that the texts lie on top of it.
    labelBody->Draw(dc);
    for (CDrawText* t : Texts()) t->Draw(dc);
  }
  // On screen the cut lines are drawn whatever the pass. In print they wait for pass 2, which
  // draws nothing else, unless the print kind is 9.
  if (!dc.IsPrinting() || g_nPrintKind == 9 || g_nPrintPass == 2) cutLines->Draw(dc);
  dc.SetROP2(rop);
}

// --- colours ---

namespace {

bool In(int c, int low, int high) { return c >= low && c <= high; }

}  // namespace

bool CWireLabel::AdjustColorIndexForModel(int keep, ModelFlags flags) {
  // Both rules only collect verdicts on the original colours. Replacement comes at the end, so a
  // substitute is not tested again.
  bool labelOut = false, textOut = false;
  // Rule 1 spares the colour the caller keeps; rule 2 does not.
  auto spare = [&](bool (*refused)(int)) {
    labelOut = labelOut || (refused(labelColor) && labelColor != keep);
    textOut = textOut || (refused(textColor) && textColor != keep);
  };
  if (IsCustomColorModel(flags)) {
    // With keep = 5, a label colour of 5 survives here, yet the QLPW1 and QLPW4 test below still
    // refuses it. The tests must stay free of captures, since they are passed as plain function
    // pointers.
    spare([](int c) { return c == 5 || c == 6 || c == 9; });
    if (!IsCmykModel(flags)) spare([](int c) { return In(c, 11, 26) || In(c, 28, 37); });
  } else {
    spare([](int c) { return In(c, 38, 40); });
  }
  auto refuse = [&](bool (*refused)(int)) {
    labelOut = labelOut || refused(labelColor);
    textOut = textOut || refused(textColor);
  };
  // Only the first matching branch applies, so the QLPY4 list is not consulted when a QLPW1 or
  // QLPW4 bit is set.
  if (flags & Flags(ModelBit::QLPW1, ModelBit::QLPW4)) {
    refuse([](int c) { return c == 5 || c == 9; });
  } else if (flags & Flag(ModelBit::QLPY4)) {
    refuse([](int c) { return c == 6 || c == 9 || c == 10 || In(c, 28, 37); });
  } else if (!IsCmykModel(theApp().m_modelFlags)) {
    refuse([](int c) { return In(c, 28, 37); });
  }
  if (labelOut) {
    labelColor = ReplacementLabelColor();
    // The body draws with its own colour index, so it must follow the label's field.
    labelBody->m_nColorIndex = labelColor;
  }
  if (textOut) ReplaceTextColor();
  return labelOut || textOut;
}

void CWireLabel::ReplaceTextColor() {
  // The field and the index held by each text change together; otherwise the drawn text would
  // differ from the stored colour.
  textColor = 1;
  for (CDrawText* t : Texts()) t->m_nColorIndex = 1;
}

void CWireLabel::MarkUsedColor(UsedColorRecord* used) const {
  wire_label::MarkLabelColors(used, labelColor, textColor);
}

void CWireLabel::DrawBodyInColorZero(plat::Dc& dc, const std::function<int(int)>& colour) {
  if (labelColor == 27) return;
  // This overwrites the body's colour without putting it back, which is why DrawInColorZero calls
  // it on a copy.
  labelBody->m_nColorIndex = colour(labelColor);
  labelBody->Draw(dc);
}

void CWireLabel::DrawInColorZero(plat::Dc& dc, std::int32_t pass) {
  std::unique_ptr<CFrame> copy = CloneForUndo();
  if (m_nOutputMode != 1 && m_nOutputMode != 4) return;
  auto& c = static_cast<CWireLabel&>(*copy);
  // The colours this pass shares; pass 0 draws them and blanks the rest, any other the reverse.
  const bool full = cmykPrint == 1;
  const auto shared = [full](int k) { return In(k, 28, 36) || (full && (In(k, 1, 10) || In(k, 38, 40))); };
  // Colour 30 is shared: pass 0 keeps it and pass 1 turns it into 0. Colour 12 is not: pass 0
  // gives 0 and pass 1 keeps 12. Colour 5 behaves like 30 when cmykPrint is 1, otherwise like 12.
  const std::function<int(int)> colour = [&](int k) { return shared(k) == (pass != 0) ? 0 : k; };
  c.DrawBodyInColorZero(dc, colour);
  for (CDrawText* t : c.Texts()) {
    // Mapped from the label's text colour, not from the index the text already holds. A blanked
    // text is still drawn, in colour 0.
    t->m_nColorIndex = colour(textColor);
    t->Draw(dc);
  }
}
