// Hostile cable profile files: whatever the file holds, every listed profile reads, a delete of
// one counts one less but never below none, and a new profile is stored and read back or refused
// as one too many; a change that cannot be written (a file whose text its code page cannot carry
// back) leaves the file as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/wiremarking/wire_shape_profile.h"
#include "platform/system/tests/test_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, removed with what it holds when the input is done.
  const plat::testing::TempFolder scratch;
  const fs::path file = scratch.path() / kWireMarkingProfileFile;
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  const auto names = ListWireShapeProfiles(file);
  for (const std::u16string& name : names)
    if (!ReadWireShapeProfile(file, name)) std::abort();
  int count = WireShapeProfileCount(file);
  if (!names.empty()) {
    const std::string before = plat::testing::ReadFile(file);
    const ProfileChange deleted = DeleteWireShapeProfile(file, names.front());
    if (deleted == ProfileChange::WriteFailed) {
      if (plat::testing::ReadFile(file) != before) std::abort();
    } else {
      if (deleted != ProfileChange::Done || WireShapeProfileCount(file) != (count > 0 ? count - 1 : 0)) std::abort();
      count = WireShapeProfileCount(file);
    }
  }
  WireShapeProfile profile;
  profile.shape = 2;
  profile.diameter = 4.5;
  profile.width = 7.25;
  profile.cornerRadius = 0.5f;
  const bool isNew = !ReadWireShapeProfile(file, u"fuzz cable");
  const std::string before = plat::testing::ReadFile(file);
  switch (StoreWireShapeProfile(file, u"fuzz cable", profile)) {
    case ProfileChange::Done:
      if (ReadWireShapeProfile(file, u"fuzz cable") != profile) std::abort();
      if (isNew && WireShapeProfileCount(file) != count + 1) std::abort();
      break;
    case ProfileChange::Full:
      if (!isNew || count < kMaxWireShapeProfiles) std::abort();
      break;
    case ProfileChange::WriteFailed:
      if (plat::testing::ReadFile(file) != before) std::abort();
      break;
    default: std::abort();
  }
  return 0;
}
