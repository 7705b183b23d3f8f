#pragma once
// What the record fuzz targets of the drawing objects share: an object's record stored alone, and
// read as a document of a given file version would read it (false when the archive refuses it).

#include <cstdint>
#include <vector>

#include "design/document/frame.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"

inline std::vector<std::uint8_t> StoreRecord(CFrame& obj) {
  plat::MemoryFile file;
  plat::Archive ar(file, plat::Archive::Mode::store);
  obj.Serialize(ar);
  ar.Flush();
  return file.Detach();
}

inline bool LoadRecord(CFrame& obj, std::vector<std::uint8_t> bytes, int version) {
  CTavikDoc doc;
  doc.m_versionCode = version;
  doc.m_extendedRecords = version >= 100;
  plat::MemoryFile file(std::move(bytes));
  plat::Archive ar(file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  bool read = true;
  try {
    obj.Serialize(ar);
  } catch (const plat::ArchiveException&) {
    read = false;
  }
  // The document lives only for the read.
  obj.m_pDocument = nullptr;
  return read;
}
