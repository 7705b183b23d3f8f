#pragma once
// The scan document's undo stack: up to five snapshots of the document, the oldest first. A
// snapshot taken before any outline exists carries copies of the three pictures; one taken
// with an outline carries the outline alone. There is no redo.

#include <cstdint>
#include <vector>

#include "scan/editor/edit_bezier.h"
#include "scan/editor/imaging_kit.h"

namespace scan {

class CTavikScanDoc;

struct Tag_UnDoData {
  std::uint8_t threshold = 128;
  PictureHandle sourcePicture;
  PictureHandle workPicture;
  PictureHandle monoPicture;
  std::uint16_t dpi = 400;
  std::int32_t tilted = 0;
  Outline outline;
  std::int32_t pictureModified = 0;
  std::int32_t outlineModified = 0;
  std::int32_t marginX = 0;
  std::int32_t marginY = 0;
};

class CDocUndo {
 public:
  static constexpr std::size_t kMaxSteps = 5;

  virtual ~CDocUndo() = default;
  // Takes a snapshot of the document; false when memory ran out, the stack then as it was.
  bool Push(const CTavikScanDoc& document);
  // Moves the top snapshot into the document (which has set its own pictures aside) and drops it.
  void Pop(CTavikScanDoc& document);
  void Clear();
  int CanUndo() const { return m_steps.empty() ? 0 : 1; }
  static void FreeStep(Tag_UnDoData& step);
  // Whether the top step carries pictures (it was taken before an outline existed).
  bool TopHasPictures() const { return !m_steps.empty() && m_steps.back().sourcePicture != nullptr; }
  std::size_t Size() const { return m_steps.size(); }

 private:
  std::vector<Tag_UnDoData> m_steps;
};

}  // namespace scan
