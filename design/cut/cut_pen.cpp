// The cut pen and the models that cut free lines.
#include "design/cut/cut_pen.h"

#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/shell/tavik_app.h"

namespace {

// The last screen draw found a display of 4 bits a pixel; printing keeps its colour choice.
bool g_lowColorDisplay = false;

}  // namespace

void SelectCutPen(plat::Dc& dc) {
  int width = 0;
  if (!dc.IsPrinting()) g_lowColorDisplay = dc.GetDeviceCaps(plat::BITSPIXEL) == 4;
  else width = CutOutlineWidth(dc);
  const std::uint32_t color = g_lowColorDisplay ? RGB(128, 0, 128) : RGB(51, 204, 204);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, color));
  dc.SetROP2(plat::R2_COPYPEN);
}

bool CutsFreeLines() {
  const CTavikApp& app = theApp();
  const ModelFlags f = app.m_modelFlags;
  if (f == Flag(ModelBit::QLPA13) && app.m_modelInfo.GetMD16() == 0) return false;
  return (f & Flags(ModelBit::VN1AJ, ModelBit::VN1AJ2)) == 0;
}
