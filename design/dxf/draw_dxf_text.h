#pragma once
// A TEXT or MTEXT of a DXF drawing on the label: a text box in the import's face that keeps the
// entity's lines; it makes no bordering or cut shape.

#include <memory>

#include "design/text/draw_text.h"

class CDrawDxfText : public CDrawText {
  PLAT_SERIAL(CDrawDxfText, CDrawText, 0)

 public:
  CDrawDxfText() = default;
  explicit CDrawDxfText(const plat::Rect& rect) : CDrawText(rect) {}
  CDrawDxfText(const plat::Rect& rect, int angle, std::uint16_t lineWidth, int colorIndex, int outputMode,
               double transform)
      : CDrawText(rect, angle, 0, 0, lineWidth, colorIndex, outputMode, transform) {}

  CFrame* Clone(CTavikDoc* doc) override { return CloneAs<CDrawDxfText>(doc); }
  std::unique_ptr<CFrame> CreateBorderingShape() override { return nullptr; }
  std::unique_ptr<CFrame> CreateCutShape() override { return nullptr; }
  std::unique_ptr<CFrame> CloneForUndo() const override { return CopyOf<CDrawDxfText>(); }
};
