// Hive files can be edited by hand or damaged on disk: parsing must never crash, and whatever
// parses must write back to a form that parses to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto root = plat::ParseSettingsFile(text)) {
    const std::string written = plat::WriteSettingsFile(*root);
    auto again = plat::ParseSettingsFile(written);
    if (!again || plat::WriteSettingsFile(*again) != written) std::abort();
  }
  return 0;
}
