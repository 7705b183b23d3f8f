// The scan document's undo stack.
#include "scan/editor/doc_undo.h"

#include <new>

#include "scan/editor/scan_doc.h"

namespace scan {

bool CDocUndo::Push(const CTavikScanDoc& d) {
  try {
    // The step is built as a local and joins the stack last, so a failed allocation in a copy
    // leaves m_steps as it was.
    Tag_UnDoData step;
    // Picture operations exist only before an outline is made: only they need the pictures.
    if (d.outline.empty()) {
      step.sourcePicture = IKCopyImage(d.sourcePicture.get());
      step.workPicture = IKCopyImage(d.workPicture.get());
      step.monoPicture = IKCopyImage(d.monoPicture.get());
    }
    step.outline = d.outline;
    step.threshold = d.threshold;
    step.dpi = d.dpi;
    step.tilted = d.tilted;
    step.pictureModified = d.pictureModified;
    step.outlineModified = d.outlineModified;
    step.marginX = d.marginX;
    step.marginY = d.marginY;
    m_steps.push_back(std::move(step));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The new step is already in, so a sixth push holds six for a moment and then drops the oldest,
  // at the front.
  if (m_steps.size() > kMaxSteps) {
    FreeStep(m_steps.front());
    m_steps.erase(m_steps.begin());
  }
  return true;
}

void CDocUndo::Pop(CTavikScanDoc& d) {
  if (m_steps.empty()) return;
  Tag_UnDoData& step = m_steps.back();
  // A step taken with an outline has empty handles, so these moves leave the document without
  // pictures unless the caller kept its own.
  d.sourcePicture = std::move(step.sourcePicture);
  d.workPicture = std::move(step.workPicture);
  d.monoPicture = std::move(step.monoPicture);
  d.outline.insert(d.outline.end(), step.outline.begin(), step.outline.end());
  d.tilted = step.tilted;
  d.pictureModified = step.pictureModified;
  d.outlineModified = step.outlineModified;
  d.dpi = step.dpi;
  d.threshold = step.threshold;
  d.marginX = step.marginX;
  d.marginY = step.marginY;
  // Last, because step refers to this element.
  m_steps.pop_back();
}

void CDocUndo::Clear() {
  for (Tag_UnDoData& step : m_steps) FreeStep(step);
  m_steps.clear();
}

// Empties the pictures and outline but leaves the step in the vector; Push and Clear remove it
// afterwards.
void CDocUndo::FreeStep(Tag_UnDoData& step) {
  IKFreeMemory(step.sourcePicture);
  IKFreeMemory(step.workPicture);
  IKFreeMemory(step.monoPicture);
  step.outline.clear();
}

}  // namespace scan
