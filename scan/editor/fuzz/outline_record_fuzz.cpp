// Hostile outline records (clipboard data any program may offer): reading them throws or
// gives points, and pasting what was read keeps every loop whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/archive/memory_file.h"
#include "scan/editor/edit_bezier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scan::CEditBezier editor;
  try {
    plat::MemoryFile file(std::vector<std::uint8_t>(data, data + size));
    plat::Archive ar(file, plat::Archive::Mode::load);
    editor.Serialize(ar);
  } catch (const plat::ArchiveException&) {
    return 0;
  }
  if (editor.PasteLoops(-1, -1, 1 << 30, 1 << 30) && !scan::LoopsWellFormed(editor.m_points)) __builtin_trap();
  return 0;
}
