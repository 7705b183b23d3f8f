// Reads hostile clipboard data of drawing objects. Data that is read must write back to bytes
// that read again to the same bytes; data that is refused leaves nothing behind.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "design/document/clip_format.h"
#include "design/document/fuzz/fuzz_objects.h"
#include "platform/archive/archive_exception.h"

namespace {

std::vector<std::uint8_t> Write(const CTavikDoc::ObjectList& objects) {
  std::vector<CFrame*> list;
  for (const auto& obj : objects) list.push_back(obj.get());
  return WriteClipObjects(list);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareFuzzObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CTavikDoc doc;
  CTavikDoc::ObjectList objects;
  try {
    objects = ReadClipObjects({data, size}, doc);
  } catch (const plat::ArchiveException&) {
    return 0;
  }
  for (const auto& obj : objects) {
    if (obj == nullptr || obj->m_pDocument != &doc) abort();
  }
  if (!doc.GetObjects().empty()) abort();
  const auto first = Write(objects);
  CTavikDoc again;
  if (Write(ReadClipObjects(first, again)) != first) abort();
  return 0;
}
