// The makers of the sign-making shapes: a drag makes one in the view's colour (a click makes
// none), with the line width new shapes take in the document's output mode.
#include "design/shapes/shape_tools.h"

#include <algorithm>

#include "design/document/draw_tool.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"

namespace {

int OutputModeOf(const CTavikView& view) {
  return view.GetDocument() != nullptr ? view.GetDocument()->m_outputMode : 1;
}

// A shape in the view's colour, printing in process colours when that colour is one.
template <class Shape>
std::unique_ptr<Shape> ShapeInViewColor(const CTavikView& view, const plat::Rect& rect) {
  auto shape = std::make_unique<Shape>(rect);
  shape->m_nColorIndex = view.m_nCurColor;
  shape->m_bCmykPrint = IsProcessColor(view.m_nCurColor) ? 1 : 0;
  return shape;
}

ShapeMaker ArrowMaker(int kind) {
  ShapeMaker maker;
  maker.make = [kind](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto arrow = ShapeInViewColor<CDrawArrow>(view, rect);
    arrow->m_nKind = kind;
    arrow->m_dHeadPosition = kind == CDrawArrow::kRight ? 100.0 - 25.0 : 25.0;
    arrow->m_strName =
        CTavikApp::LoadStringRes(kind == CDrawArrow::kRight ? CDrawArrow::IDS_RIGHT_ARROW : CDrawArrow::IDS_LEFT_ARROW);
    arrow->m_nLineWidth = DefaultShapeLineWidth(OutputModeOf(view));
    return arrow;
  };
  return maker;
}

template <class Shape>
ShapeMaker FramedShapeMaker() {
  ShapeMaker maker;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto shape = ShapeInViewColor<Shape>(view, rect);
    shape->m_nLineWidth = std::max<std::uint16_t>(DefaultShapeLineWidth(OutputModeOf(view)), 10);
    return shape;
  };
  return maker;
}

ShapeMaker BalloonMaker(int kind, unsigned nameId) {
  ShapeMaker maker;
  maker.make = [kind, nameId](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto balloon = ShapeInViewColor<CDrawCloud>(view, rect);
    balloon->m_nKind = kind;
    balloon->m_strKindName = CTavikApp::LoadStringRes(nameId);
    return balloon;
  };
  return maker;
}

std::uint32_t Setting(int id, std::uint32_t fallback) {
  std::uint32_t value = fallback;
  theApp().GetRegSetting(id, &value);
  return value;
}

// A stripe repeats the last edited one: its width, pattern and colours are settings.
ShapeMaker StripeMaker() {
  ShapeMaker maker;
  maker.make = [](CTavikView&, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto stripe = std::make_unique<CDrawTora>(rect);
    stripe->m_nColorIndex = 1;
    // Cut to 16 bits before the lower limit, so that no stored value gives a width of 0.
    stripe->m_nStripeWidth = std::max(int(Setting(42, 300) & 0xFFFF), 10);
    const std::uint32_t pattern = Setting(43, 0);
    stripe->m_nPattern = pattern <= 2 ? int(pattern) : CDrawTora::kDiagonal;
    auto ink = [](std::uint32_t c, int fallback) { return c > 10 && (c < 38 || c > 40) ? fallback : int(c); };
    stripe->m_nColor1 = ink(Setting(44, 1), 1);
    stripe->m_nColor2 = ink(Setting(45, 8), 8);
    stripe->AdjustColorIndexForModel(1, theApp().m_modelFlags);
    return stripe;
  };
  return maker;
}

}  // namespace

void RegisterShapeTools() {
  RegisterShapeMaker(29, StripeMaker());
  RegisterShapeMaker(5, FramedShapeMaker<CDrawPoly>());
  RegisterShapeMaker(6, FramedShapeMaker<CDrawBomb>());
  RegisterShapeMaker(7, ArrowMaker(CDrawArrow::kRight));
  RegisterShapeMaker(8, ArrowMaker(CDrawArrow::kLeft));
  RegisterShapeMaker(12, BalloonMaker(0, CDrawCloud::IDS_THIN));
  RegisterShapeMaker(11, BalloonMaker(1, CDrawCloud::IDS_MEDIUM));
  RegisterShapeMaker(10, BalloonMaker(2, CDrawCloud::IDS_BOLD));
}
