// Lays out hostile text box with border records: whatever a label file holds (sizes, spacings,
// percents, margins, angles, texts), measuring, fitting, wrapping, the frame following the text,
// the shapes made from it and the fit check must end, neither crash nor overflow. (Drawing is left
// out: the device layer takes only coordinates a page can hold.)

#include <cstdint>
#include <vector>

#include "design/bordertext/draw_frame_text.h"
#include "design/document/fuzz/record_round_trip.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CDrawFrameText t;
  if (!LoadRecord(t, std::vector<std::uint8_t>(data, data + size), 2300)) return 0;
  // Long texts only cost time: the layout of each character is the same.
  if (t.m_nTextLength > 8 || t.m_lines.size() > 4) return 0;
  for (const auto& line : t.m_lines)
    if (line.size() > 8) return 0;
  int percent = 0;
  double spacing = 0;
  t.GetTextBox(&percent, &spacing);
  int outside = 0;
  t.CheckTextFits(&outside);
  t.CreatePictObject();
  t.CreateCutShape();
  t.CreateBorderingShape();
  t.FitFrameToText();
  return 0;
}
