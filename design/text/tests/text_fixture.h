#pragma once
// What the text tests share: a clean application for each test, the record helpers that store
// and load one object as a document of a given file version, and the fixture files.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tests/app_environment.h"
#include "design/text/draw_text.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"

namespace text_test {

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("text_");
    RegisterTextObjectTraits();
    g_strCurrentFontName = u"Liberation Sans";
  }
};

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

}  // namespace text_test
