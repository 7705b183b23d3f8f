#pragma once
// What the record fuzz targets of the drawing objects share: an object's record stored alone, and
// read as a document of a given file version would read it (false when the archive refuses it);
// the round trip every record that reads must make, and the printer page the targets draw on.

#include <cstdint>
#include <vector>

#include "design/document/frame.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/gdi/dc.h"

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

// A record that was read stores and reads back (as the current version) to the same bytes; the
// run stops at once where it does not.
template <class T>
void CheckRoundTrip(T& obj) {
  const std::vector<std::uint8_t> first = StoreRecord(obj);
  T again;
  if (!LoadRecord(again, first, 2300) || StoreRecord(again) != first) __builtin_trap();
}

// LoadRecord, then the round trip of a record that reads.
template <class T>
bool LoadRoundTripped(T& obj, std::vector<std::uint8_t> bytes, int version) {
  if (!LoadRecord(obj, std::move(bytes), version)) return false;
  CheckRoundTrip(obj);
  return true;
}

// A small printer page (64 x 64 pixels, recorded) that the targets draw what they read on.
inline plat::Dc PrinterPage() {
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(64, 64);
  caps.technology = plat::DT_RASPRINTER;
  return plat::Dc::CreateRecording(caps);
}
