#pragma once
// Storing and reading one drawing object's record as a document of a given file version reads
// it, and the fixture files of a module's tests/data folder.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/document/tavik_doc.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"

namespace record_io {

inline std::vector<std::uint8_t> ReadData(const std::string& name) {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<std::uint8_t> Write(CFrame& f) {
  plat::MemoryFile file;
  plat::Archive ar(file, plat::Archive::Mode::store);
  f.Serialize(ar);
  return file.Detach();
}

// Reads one record as a document of the given version code; returns the bytes used.
inline std::size_t Read(CFrame& f, const std::vector<std::uint8_t>& bytes, int versionCode) {
  CTavikDoc doc;
  doc.m_versionCode = versionCode;
  doc.m_extendedRecords = versionCode >= 100;
  plat::MemoryFile file(bytes);
  plat::Archive ar(file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  f.Serialize(ar);
  f.m_pDocument = nullptr;
  return std::size_t(file.Position());
}

}  // namespace record_io
