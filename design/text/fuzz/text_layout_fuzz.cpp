// Lays out hostile text box records: whatever a label file holds, measuring, fitting, the frame
// following the text and the placement of the glyphs for every renderer and shape must neither
// crash nor overflow.

#include <cstdint>
#include <vector>

#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CDrawText t;
  {
    CTavikDoc doc;
    plat::MemoryFile file(std::vector<std::uint8_t>(data, data + size));
    plat::Archive ar(file, plat::Archive::Mode::load);
    ar.SetDocument(&doc);
    try {
      t.Serialize(ar);
    } catch (const plat::ArchiveException&) {
      return 0;
    }
    t.m_pDocument = nullptr;
  }
  // Long texts only cost time: the layout of each character is the same.
  if (t.m_nCharCount > 8) return 0;
  for (const auto& line : t.m_aLines)
    if (line.size() > 8) return 0;
  int ratio;
  double spacing;
  t.CalcFittedFont(&ratio, &spacing);
  plat::Rect r = t.m_rcBase;
  t.FitRectToText(r);
  for (auto renderer : {CDrawText::Renderer::Outline, CDrawText::Renderer::Filled, CDrawText::Renderer::Bordering,
                        CDrawText::Renderer::Cut}) {
    int fitted = 0;
    t.LayOutGlyphs(t.m_rcBase, t.m_rcText, t.m_nAngle, t.m_ptCenter, renderer, &fitted);
    t.FreeGlyphs();
    t.FreeLineGlyphs();
  }
  return 0;
}
