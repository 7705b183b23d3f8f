// The text, text box with border, date/time stamp, line text and arch text tools: a box dragged
// (or, but for the line and arch texts, clicked) onto the label, its properties dialog opened at
// once (the box goes when the dialog is cancelled).

#include <type_traits>

#include "design/archtext/draw_arc_text.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/datetime/draw_time_box.h"
#include "design/linetext/draw_line_text.h"
#include "design/text/draw_text.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"

namespace {

// The remembered "Align With Border" choice of the text tools.
int AlignWithBorderSetting() {
  std::uint32_t equality = 0;
  theApp().GetRegSetting(17, &equality);
  return equality != 0 ? 1 : 0;
}

// The maker of a box of the text family, in the view's colour.
template <class Box>
ShapeMaker BoxMaker() {
  ShapeMaker maker;
  maker.clickCreate = true;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto box = std::make_unique<Box>(rect);
    box->m_nColorIndex = view.m_nCurColor;
    box->SetCmykPrint(view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0);
    // A text box takes the last "Align With Border" choice; a stamp keeps its own default.
    if constexpr (std::is_same_v<Box, CDrawText>) box->m_bAlignBorder = AlignWithBorderSetting();
    return box;
  };
  maker.edit = [](CTavikView& view, CFrame* obj, bool clickCreate) {
    int result = 0;
    static_cast<Box*>(obj)->EditProperties(&view, &result, clickCreate ? 1 : 0);
    return result == 1;
  };
  return maker;
}

}  // namespace

void RegisterTextBoxTool() { RegisterShapeMaker(1, BoxMaker<CDrawText>()); }

void RegisterTimeBoxTool() { RegisterShapeMaker(kTimeBoxShape, BoxMaker<CDrawTimeBox>()); }

void RegisterLineTextTool() {
  ShapeMaker maker;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto text = std::make_unique<CDrawLineText>(rect);
    text->m_nColorIndex = view.m_nCurColor;
    text->m_bCmykPrint = view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0;
    text->m_bAlignBorder = AlignWithBorderSetting();
    return text;
  };
  maker.edit = [](CTavikView& view, CFrame* obj, bool) {
    auto* text = static_cast<CDrawLineText*>(obj);
    int ok = 0;
    text->EditProperties(&view, &ok);
    if (ok == 1) g_strCurrentFontName = text->m_strFaceName;
    return ok == 1;
  };
  RegisterShapeMaker(kLineTextShape, std::move(maker));
}

void RegisterArcTextTool() {
  ShapeMaker maker;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto text = std::make_unique<CDrawArcText>(rect);
    text->m_nColorIndex = view.m_nCurColor;
    text->cmykPrint = view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0;
    text->textEquality = AlignWithBorderSetting();
    return text;
  };
  maker.edit = [](CTavikView& view, CFrame* obj, bool) {
    auto* text = static_cast<CDrawArcText*>(obj);
    int ok = 0;
    text->EditProperties(&view, &ok);
    if (ok == 1) g_strCurrentFontName = text->faceName;
    return ok == 1;
  };
  RegisterShapeMaker(kArcTextShape, std::move(maker));
}

void RegisterFrameTextTool() {
  ShapeMaker maker;
  maker.clickCreate = true;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto box = std::make_unique<CDrawFrameText>(rect);
    box->m_nColorIndex = view.m_nCurColor;
    box->m_bCmykPrint = view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0;
    // Setting 87 ("Wraparound"): the automatic line break new boxes take.
    std::uint32_t wrap = 0;
    theApp().GetRegSetting(87, &wrap);
    box->m_bAutoLineBreak = wrap != 0 ? 1 : 0;
    return box;
  };
  maker.edit = [](CTavikView& view, CFrame* obj, bool clickCreate) {
    auto* box = static_cast<CDrawFrameText*>(obj);
    // A box placed at a point spreads its characters as the last text did.
    if (clickCreate) box->m_bJustifyH = AlignWithBorderSetting();
    int result = 0;
    box->EditProperties(&view, &result, 1);
    if (result == 1) g_strCurrentFontName = box->m_strFaceName;
    return result == 1;
  };
  RegisterShapeMaker(kFrameTextShape, std::move(maker));
}
