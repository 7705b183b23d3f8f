#include "design/cut/cut_tools.h"

#include <cstdint>
#include <memory>

#include "design/cut/draw_cut_frame.h"
#include "design/cut/senbun_cut.h"
#include "design/document/draw_tool.h"
#include "design/shapes/draw_arrow.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"

namespace {

constexpr std::uint32_t kCutShapeName = 34096;  // "Cut-shape"

// A cut shape of `kind` with corners of `corner` units and the name of `nameId` (none for 0).
ShapeMaker CutFrameMaker(int kind, int corner, std::uint32_t nameId) {
  ShapeMaker maker;
  maker.isLine = kind == CDrawCutFrame::kLine;
  maker.make = [kind, corner, nameId](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto shape = std::make_unique<CDrawCutFrame>(rect);
    shape->m_nKind = kind;
    shape->m_nCornerWidth = shape->m_nCornerHeight = corner;
    shape->m_nColorIndex = view.m_nCurColor;
    if (nameId != 0) shape->m_strName = CTavikApp::LoadStringRes(nameId);
    // The right arrow's head stands on the right: its base is a quarter of the width from there.
    if (kind == CDrawCutFrame::kRightArrow) shape->m_dHeadPosition = 100.0 - 25.0;
    if (kind == CDrawCutFrame::kLine) {
      shape->m_strName = u"Line Segment";
      shape->m_ptLineStart = rect.TopLeft();
    }
    return shape;
  };
  return maker;
}

// The line segment cut starts where the button went down: the drag of handle 5 anchors it there.
ShapeMaker SenbunCutMaker() {
  ShapeMaker maker;
  maker.isLine = true;
  maker.make = [](CTavikView&, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    return std::make_unique<CSenbunCut>(rect);
  };
  return maker;
}

ShapeMaker WakuCutMaker() {
  ShapeMaker maker;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto frame = std::make_unique<CDrawWakuCut>(rect);
    frame->m_nColorIndex = view.m_nCurColor;
    return frame;
  };
  return maker;
}

}  // namespace

void RegisterCutTools() {
  RegisterShapeMaker(9, WakuCutMaker());
  RegisterShapeMaker(28, SenbunCutMaker());
  RegisterShapeMaker(14, CutFrameMaker(CDrawCutFrame::kRectangle, 0, kCutShapeName));
  RegisterShapeMaker(15, CutFrameMaker(CDrawCutFrame::kRoundRect, 100, kCutShapeName));
  RegisterShapeMaker(16, CutFrameMaker(CDrawCutFrame::kEllipse, 0, kCutShapeName));
  RegisterShapeMaker(17, CutFrameMaker(CDrawCutFrame::kRoundTriangle, 100, 0));
  RegisterShapeMaker(23, CutFrameMaker(CDrawCutFrame::kRightArrow, 100, CDrawArrow::IDS_RIGHT_ARROW));
  RegisterShapeMaker(24, CutFrameMaker(CDrawCutFrame::kLeftArrow, 100, CDrawArrow::IDS_LEFT_ARROW));
  RegisterShapeMaker(26, CutFrameMaker(CDrawCutFrame::kLine, 0, 0));
}
