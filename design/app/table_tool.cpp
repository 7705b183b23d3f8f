// The table tool: the new table takes the view's colour for its lines; the properties dialog
// builds its rows and columns and closes the undo step on OK.
#include "design/app/table_tool.h"

#include "design/document/draw_tool.h"
#include "design/table/draw_table.h"
#include "design/view/tavik_view.h"

void RegisterTableTool() {
  ShapeMaker maker;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto table = std::make_unique<CDrawTable>(rect);
    table->m_nOutputMode = view.GetDocument() != nullptr ? view.GetDocument()->m_outputMode : 1;
    table->SetColorIndex(view.m_nCurColor);
    return table;
  };
  maker.edit = [](CTavikView& view, CFrame* obj, bool) {
    bool changed = false;
    static_cast<CDrawTable*>(obj)->EditProperties(&view, &changed);
    return changed;
  };
  RegisterShapeMaker(18, std::move(maker));
}
