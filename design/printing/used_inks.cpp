// The inks a label uses.

#include "design/printing/used_inks.h"

#include "design/document/frame.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

void FindUsedInkColors(const CTavikDoc& doc) { FindUsedInkColors(doc, theApp()); }

void FindUsedInkColors(const CTavikDoc& doc, CTavikApp& app) {
  UsedColorRecord used;
  int hasCmyk = 0;
  for (const auto& obj : doc.GetObjects()) {
    if (IsObjectKind(obj.get(), {ObjectKind::CutFrame, ObjectKind::CutFuchidore})) continue;
    const int cmyk = obj->IsCmykPrint();
    if (cmyk > 0) hasCmyk = 1;
    // Only the exact value 1 skips the marking; an object with a larger value counts as full
    // colour and still marks its slots.
    if (cmyk == 1 && !IsObjectKind(obj.get(), ObjectKind::Group)) continue;
    obj->MarkUsedColor(&used);
  }
  // Full colour counts as one ink. Slot 0 is copied to the application but not counted: full
  // colour plus slot 2 gives 2 and sets m_multiColor, while slots 0 and 3 give 1 and do not.
  int inks = hasCmyk;
  for (int slot = 0; slot < CTavikApp::kUsedColorFlags; ++slot) {
    app.m_usedColor[std::size_t(slot)] = used.flags[std::size_t(slot)] != 0 ? 1 : 0;
    if (slot >= 1) inks += app.m_usedColor[std::size_t(slot)];
  }
  app.m_processColor = hasCmyk;
  // The tube printers have a single ink.
  const bool tube = (app.m_modelFlags & Flags(ModelBit::VN8A, ModelBit::VN6B)) != 0;
  app.m_multiColor = inks > 1 && !tube ? 1 : 0;
}

bool IsColorPrintable(const CTavikDoc& doc) {
  // Reads flags left on the application, so FindUsedInkColors has to have run for this document
  // first.
  const CTavikApp& app = theApp();
  const bool prints = doc.m_outputMode == 1 || doc.m_outputMode == 4;
  return prints && doc.m_layoutMode != 1 && (app.m_multiColor != 0 || app.m_processColor != 0);
}
