// Profile files come from users and other programs: any bytes must parse, and a value set in
// the parsed document must read back after writing and parsing it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/system/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto doc = plat::ProfileDocument::Parse(bytes, 932);
  for (const auto& section : doc.SectionNames()) {
    for (const auto& key : doc.KeyNames(section)) doc.FindValue(section, key);
    doc.SectionLines(section);
  }
  doc.DeleteKey(u"Sec", u"Old");
  doc.SetValue(u"Sec", u"Key", u"Value = 1");
  std::string written;
  if (!doc.Serialize(written)) return 0;  // a code page that lacks a character of the file
  const auto again = plat::ProfileDocument::Parse(written, 932);
  const std::u16string* value = again.FindValue(u"sec", u"KEY");
  if (!value || *value != u"Value = 1") std::abort();
  auto copy = again;
  copy.DeleteSection(u"Sec");
  if (copy.FindValue(u"Sec", u"Key")) std::abort();
  return 0;
}
