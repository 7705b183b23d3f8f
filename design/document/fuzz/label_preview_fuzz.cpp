// Hostile label files read for a preview (the template dialogs' page pictures): a file is read
// or refused with an archive or file error, and a preview that is read holds a document whose
// objects are all there and belong to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "design/document/fuzz/fuzz_objects.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareFuzzObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "label_preview_fuzz";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "label.lpb";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  try {
    const CTavikDoc::Preview preview = CTavikDoc::ReadPreview(file);
    if (!preview.doc) std::abort();
    for (const auto& obj : preview.doc->m_objects)
      if (!obj || obj->m_pDocument != preview.doc.get()) std::abort();
  } catch (const plat::ArchiveException&) {
  } catch (const plat::FileException&) {
  }
  return 0;
}
