// Reads hostile archive data: the first byte picks the code page of 8-bit strings, the rest is
// a document (title, owned object list with groups and links, selection of references,
// trailer). Whatever reads without error must write, read and write again to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/archive/fuzz/fuzz_document.h"
#include "platform/archive/memory_file.h"

namespace {

using namespace plat;
using namespace plat::fuzz;

// Visits every object the document can reach, so that a dangling pointer shows under the
// address sanitizer.
std::size_t Touch(const Object* object, int depth = 0) {
  if (object == nullptr || depth > Archive::kMaxObjectDepth + 1) return 0;
  std::size_t n = object->GetRuntimeClass()->name[0] != '\0';
  if (auto* group = dynamic_cast<const FuzzGroup*>(object)) {
    for (const auto& member : group->members) n += Touch(member.get(), depth + 1);
  } else if (auto* link = dynamic_cast<const FuzzLink*>(object)) {
    if (link->target != nullptr) n += link->target->IsKindOf(&FuzzItem::runtimeClass);
    n += Touch(link->owned.get(), depth + 1);
  } else if (auto* tolerant = dynamic_cast<const FuzzTolerant*>(object)) {
    n += Touch(tolerant->child.get(), depth + 1);
  }
  return n;
}

std::size_t Touch(const FuzzDocument& doc) {
  std::size_t n = 0;
  for (const auto& item : doc.items) n += Touch(item.get());
  for (const Object* selected : doc.selection) n += selected ? selected->IsKindOf(&FuzzItem::runtimeClass) : 0;
  for (const auto& extra : doc.extras) n += Touch(extra.get());
  return n;
}

std::vector<std::uint8_t> Write(const FuzzDocument& doc) {
  MemoryFile file;
  Archive ar(file, Archive::Mode::store);
  doc.Write(ar);
  return file.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int codePage = (data[0] & 1) ? kCodePageJapanese : kCodePageWestern;

  std::vector<std::uint8_t> first;
  {
    MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
    Archive ar(file, Archive::Mode::load);
    ar.SetCodePage(codePage);
    FuzzDocument doc;
    try {
      doc.Read(ar);
    } catch (const ArchiveException&) {
      Touch(doc);  // what was read before the error stays usable
      return 0;
    }
    Touch(doc);
    first = Write(doc);
  }

  MemoryFile file(first);
  Archive ar(file, Archive::Mode::load);
  FuzzDocument doc;
  doc.Read(ar);  // an exception here escapes and stops the fuzzer: our own output must read
  if (ar.BytesLeft() != 0 || Write(doc) != first) std::abort();
  return 0;
}
