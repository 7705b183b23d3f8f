#pragma once
// What the wrap-around and flag labels share: the label body and cut lines they own, the fields of
// the cross-section, tape and text format, the head of their record, and the editing operations
// that act on a label as a whole (mirror, scale, handle cursors, model colours, the colour-zero
// pass). Each label keeps its own layout, texts and further fields.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/frame.h"
#include "design/wiremarking/draw_rect_wire_marking.h"

class CDrawText;

class CWireLabel : public CFrame {
 public:
  using CFrame::CFrame;
  ~CWireLabel() override;

  // Body, cut lines and texts go along.
  bool Offset(int dx, int dy) override;
  // A drag carries the body, texts and cut lines along; the layout follows at the drop.
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  // A quarter turn within `bounds`: the marker rotation one more, the children carried round.
  bool Rotate90(const plat::Rect& bounds) override;
  // Body and texts in the print pass, the cut lines on screen, in preview and in the cut pass.
  void Draw(plat::Dc& dc) override;
  CFrame* Clone(CTavikDoc* doc) override;
  // The label keeps its size and moves its anchor corner as a group's frame is scaled; it is laid
  // out again there.
  bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  // The size cursors turn with the label.
  int GetHandleCursor(int handle) const override;
  // The label moves to its mirrored place inside `bounds` and is laid out again there; its text
  // stays readable.
  bool Mirror(const plat::Rect& bounds) override;
  // Label and text colours the model cannot print are replaced, on the label and its children.
  bool AdjustColorIndexForModel(int keep, ModelFlags flags) override;
  // A copy's body and texts drawn with the colours outside the pass's share set to 0; a body of
  // colour 27 (none) is never drawn, nor are the cut lines.
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  // The label's size follows from its parameters alone.
  void MoveHandleTo(int, int, int, CDocumentView*, std::uint32_t) override {}
  void MarkUsedColor(UsedColorRecord* used) const override;

  // The label's text boxes and text copies, in drawing order.
  virtual std::vector<CDrawText*> Texts() const = 0;

  std::unique_ptr<CDrawCutWireMarking> cutLines;
  std::unique_ptr<CDrawRectWireMarking> labelBody;
  std::int32_t initialWizardPage = 0;
  std::int32_t kind = 0;
  std::int32_t shape = 0;
  double diameter = 60.0;
  double thickness = 40.0;
  double width = 60.0;
  plat::Size cornerRadius{0, 0};
  double circumference = 180.0;
  std::u16string profileName;
  std::int32_t tapeWidth = 200;
  std::u16string tapeWidthText;
  std::int32_t overlapLength = 50;
  plat::Size labelCornerRadius{0, 0};
  std::int32_t autoLabelCornerRadius = 1;
  std::int32_t labelColor = 0;
  std::int32_t rotation = 0;
  std::int32_t cmykPrint = 0;
  std::u16string fontName;
  std::int32_t textSize = 50;
  std::int32_t textWidthPercent = 100;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t textColor = 1;

 protected:
  // The fields above that the record holds, from `from`.
  void CopyLabelFields(const CWireLabel& from);
  // The head both records start with: kind, cross-section and profile name; a loaded section is
  // checked as a damaged file would need.
  void SerializeSection(plat::Archive& ar);
  // The label colour that replaces one the model cannot print.
  virtual int ReplacementLabelColor() const { return 27; }
  // The text colour 1 into the children that carry it.
  virtual void ReplaceTextColor();
  // The copy's body in the colour-zero pass, `colour` mapping each colour to the one it is drawn in.
  virtual void DrawBodyInColorZero(plat::Dc& dc, const std::function<int(int)>& colour);
};
