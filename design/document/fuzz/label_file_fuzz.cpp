// Opens hostile label files. A file that opens must save, open again and save to the same bytes;
// one that is refused must leave the open document as it was.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "design/document/fuzz/fuzz_objects.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"

namespace {

std::vector<std::uint8_t> Save(CTavikDoc& doc) {
  plat::MemoryFile file;
  doc.Store(file);
  return file.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Opening files writes colour settings.
  PrepareFuzzObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CTavikDoc doc;
  doc.AddObject(std::make_unique<CFrame>(plat::Rect{1, 2, 3, 4}));
  const CFrame* before = doc.m_objects.front().get();
  try {
    plat::MemoryFile file(std::vector<std::uint8_t>(data, data + size));
    doc.Load(file);
  } catch (const plat::ArchiveException&) {
    if (doc.m_objects.size() != 1 || doc.m_objects.front().get() != before || doc.m_versionCode != 2300) abort();
    return 0;
  }
  for (const auto& obj : doc.m_objects) {
    if (obj->m_pDocument != &doc) abort();
  }
  const auto first = Save(doc);
  CTavikDoc again;
  plat::MemoryFile file(first);
  again.Load(file);
  if (Save(again) != first) abort();
  return 0;
}
