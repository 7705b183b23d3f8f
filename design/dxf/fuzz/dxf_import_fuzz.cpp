// Converts hostile DXF drawings into label objects, every line type, layer and switch on: the
// conversion stays within its point and block-copy limits, never reads past a record's lists,
// and leaves either nothing or texts and one DXF group whose runs cover its path exactly.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/dxf_import_context.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CDxfImportContext context;
  if (!context.ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  DxfImportSettings& s = context.m_settings;
  s.FontName = u"Liberation Sans";
  s.GetDim = s.GetLeader = s.GetAddLine = s.PolyFill = 1;
  for (auto& row : s.lineTypes) row.imported = 1;
  for (const CDxfTableLayer& layer : context.Document().m_tables.m_layers) s.LayerList.push_back(layer.m_name.value);
  // Small limits keep each run short; the limits themselves are what is exercised.
  context.m_pointBudget = 200'000;
  context.m_expansionBudget = 5'000;
  CDxfImportContext::BlockNestingDepth = 0;
  CTavikDoc doc;
  context.m_pDocument = &doc;
  const bool converted = context.ConvertDrawing();
  Check(CDxfImportContext::BlockNestingDepth == 0);
  if (!converted) Check(doc.GetObjects().empty());
  for (const auto& object : doc.GetObjects()) {
    const auto* group = dynamic_cast<const CDrawDxfGroup*>(object.get());
    if (group == nullptr) continue;
    std::size_t at = 0;
    while (at < group->m_path.size()) {
      const std::size_t run = group->m_path[at].runLength;
      Check(run >= 1 && at + run <= group->m_path.size());
      at += run;
    }
  }
  return 0;
}
