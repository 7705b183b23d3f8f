// Writing and reading the clipboard format of drawing objects through the archive.

#include "design/document/clip_format.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"

unsigned DrawObjectClipFormat = 0;

std::vector<std::uint8_t> WriteClipObjects(std::span<CFrame* const> objects) {
  plat::MemoryFile file(plat::MemoryFile::kDefaultGrowBy);
  plat::Archive ar(file, plat::Archive::Mode::store);
  ar.WriteObjectList(objects);
  ar.Flush();
  return file.Detach();
}

CTavikDoc::ObjectList ReadClipObjects(std::span<const std::uint8_t> data, CTavikDoc& doc) {
  plat::MemoryFile file(std::vector<std::uint8_t>(data.begin(), data.end()));
  plat::Archive ar(file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  ar.SetCodePage(theApp().m_ansiCodePage);
  doc.m_extendedRecords = true;
  CTavikDoc::ObjectList objects;
  ar.ReadObjectList(objects);
  // A null entry would be taken for an object by everything that walks the list.
  if (std::any_of(objects.begin(), objects.end(), [](const auto& obj) { return !obj; })) {
    throw plat::ArchiveException(plat::ArchiveCause::badIndex);
  }
  return objects;
}
