// Reads hostile text box records. The first byte picks the file version the record is read as;
// a record that reads must store and read back to the same bytes, one that is refused must be
// refused with the archive's error, never read past its data.

#include <cstdint>
#include <vector>

#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"

namespace {

constexpr int kVersions[] = {1, 6, 100, 101, 102, 1000, 1100, 2000, 2300};

std::vector<std::uint8_t> Store(CDrawText& t) {
  plat::MemoryFile file;
  plat::Archive ar(file, plat::Archive::Mode::store);
  t.Serialize(ar);
  ar.Flush();
  return file.Detach();
}

bool Load(CDrawText& t, std::vector<std::uint8_t> bytes, int version) {
  CTavikDoc doc;
  doc.m_versionCode = version;
  doc.m_extendedRecords = version >= 100;
  plat::MemoryFile file(std::move(bytes));
  plat::Archive ar(file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  try {
    t.Serialize(ar);
  } catch (const plat::ArchiveException&) {
    t.m_pDocument = nullptr;
    return false;
  }
  t.m_pDocument = nullptr;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int version = kVersions[data[0] % std::size(kVersions)];
  CDrawText t;
  if (!Load(t, std::vector<std::uint8_t>(data + 1, data + size), version)) return 0;
  if (t.m_nCharCount > t.m_strText.size()) __builtin_trap();
  const std::vector<std::uint8_t> first = Store(t);
  CDrawText again;
  if (!Load(again, first, 2300) || Store(again) != first) __builtin_trap();
  return 0;
}
