// The text tool: a text box dragged or clicked onto the label, its properties dialog opened at
// once (the box goes when the dialog is cancelled).

#include "design/text/draw_text.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"

void RegisterTextBoxTool() {
  ShapeMaker maker;
  maker.clickCreate = true;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto box = std::make_unique<CDrawText>(rect);
    box->m_nColorIndex = view.m_nCurColor;
    box->SetCmykPrint(view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0);
    return box;
  };
  maker.edit = [](CTavikView& view, CFrame* obj, bool clickCreate) {
    int result = 0;
    static_cast<CDrawText*>(obj)->EditProperties(&view, &result, clickCreate ? 1 : 0);
    return result == 1;
  };
  RegisterShapeMaker(1, std::move(maker));
}
