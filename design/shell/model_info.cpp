/*
 * Fetches the model record from the library in one call and decodes numbers and texts from its raw
 * bytes on each request. Until a load succeeds the record is all zeros, so the getters read zeros
 * and empty texts.
 */
#include "design/shell/model_info.h"

#include "platform/system/library.h"

CModelInfo::CModelInfo() = default;

bool CModelInfo::Load(const std::filesystem::path& folder) {
  const auto library = plat::Library::Load(u"tavikmodelinfo.dll", nullptr, folder);
  if (!library) return false;
  return LoadFrom(library->Function<int(void*)>("fnModelInfoDLL_GetInfo"));
}

bool CModelInfo::LoadFrom(GetInfoFunction getInfo) {
  if (!getInfo) return false;
  // The library writes into a scratch copy so that a failed call leaves the zeroed record.
  std::array<std::uint8_t, kRecordSize> scratch{};
  if (getInfo(scratch.data()) < 0) return false;
  m_record = scratch;
  return true;
}

// Little-endian whatever the host; the offset is not checked and must leave four bytes.
std::uint32_t CModelInfo::U32(std::size_t offset) const {
  return std::uint32_t(m_record[offset]) | std::uint32_t(m_record[offset + 1]) << 8 |
         std::uint32_t(m_record[offset + 2]) << 16 | std::uint32_t(m_record[offset + 3]) << 24;
}

// A field filled to its last unit needs no terminator.
std::u16string CModelInfo::Text(std::size_t offset, std::size_t units) const {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t c = char16_t(m_record[offset + 2 * i] | m_record[offset + 2 * i + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

bool CModelInfo::IsCharsetAllowed(std::uint8_t charset) const {
  const std::int32_t mask = GetCharsetMask();
  // Bit 31 allows even charsets outside the table. Otherwise charset 238, at index 4, needs mask
  // bit 4 (value 16).
  if (mask < 0) return true;
  for (std::size_t i = 0; i < MODEL_CHARSET_TABLE.size(); ++i)
    if (MODEL_CHARSET_TABLE[i] == charset) return (std::uint32_t(mask) >> i) & 1;
  return false;
}
