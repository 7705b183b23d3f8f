// Hostile template files read for the wizards' thumbnails: a file is read (1) or refused (0),
// the document that lends the read its version and form keeps them either way, a refused file
// adds no object, and a read one adds objects that are all there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "design/document/fuzz/fuzz_objects.h"
#include "design/wizards/ghs/ghs_label_builder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareFuzzObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "template_objects_fuzz";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "template.lgb";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  CTavikDoc doc;
  doc.m_versionCode = 1200;
  doc.m_extendedRecords = false;
  COLORREF sheet = 0x123456;
  CTavikDoc::ObjectList objects;
  const int read = ReadTemplateObjects(&doc, file, &sheet, &objects);
  if (read != 0 && read != 1) std::abort();
  if (doc.m_versionCode != 1200 || doc.m_extendedRecords || !doc.m_objects.empty()) std::abort();
  if (read == 0 && !objects.empty()) std::abort();
  for (const auto& obj : objects)
    if (!obj) std::abort();
  DeleteObjectList(&objects);
  return 0;
}
