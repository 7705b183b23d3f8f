#include "libs/modelinfo/model_definition.h"

#include <cstring>

namespace modelinfo {
namespace {

// Mixed into the byte sum so that a definition whose MD0 is a plain sum (or all zero) fails.
constexpr std::uint16_t kCheckConstant = 0x4B54;

std::uint16_t AddBytes(std::uint16_t sum, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) sum = std::uint16_t(sum + bytes[i]);
  return sum;
}

std::size_t TextBytes(const std::uint8_t* field, std::size_t readLength) {
  // The text's UTF-16 units up to and including the NUL, within the read length.
  for (std::size_t i = 0; i + 1 < readLength; i += 2)
    if (field[i] == 0 && field[i + 1] == 0) return i + 2;
  return readLength;
}

}  // namespace

std::uint16_t CheckValue(std::uint16_t byteSum) { return std::uint16_t(byteSum ^ kCheckConstant); }

plat::RegStatus WriteModelDefinition(const std::array<std::uint8_t, kRecordSize>& record) {
  plat::RegKey key;
  plat::RegStatus status = plat::RegKey::Create(plat::Hive::LocalMachine, kModelDefinitionKey, key);
  if (status != plat::RegStatus::Success) return status;
  std::uint16_t sum = 0;
  for (const ValueLayout& v : kValueLayouts) {
    const std::uint8_t* field = record.data() + v.offset;
    const std::size_t size = v.text ? TextBytes(field, v.readLength) : v.readLength;
    const std::uint32_t type = v.text ? 1 /* string */ : v.readLength == 4 ? 4 /* number */ : 3 /* binary */;
    status = key.SetValue(v.name, type, field, size);
    if (status != plat::RegStatus::Success) return status;
    sum = AddBytes(sum, field, size);
  }
  const std::uint16_t check = CheckValue(sum);
  const std::uint8_t md0[2] = {std::uint8_t(check & 0xFF), std::uint8_t(check >> 8)};
  return key.SetValue(u"MD0", 3, md0, sizeof md0);
}

int ReadModelDefinition(std::uint8_t* record) {
  if (record == nullptr) return kResultOk;
  std::memset(record, 0, kRecordSize);
  plat::RegKey key;
  if (plat::RegKey::Open(plat::Hive::LocalMachine, kModelDefinitionKey, plat::KeyAccess::Read, key) !=
      plat::RegStatus::Success)
    return kResultNoKey;

  std::uint8_t buffer[256];
  std::uint16_t sum = 0;
  for (const ValueLayout& v : kValueLayouts) {
    std::memset(buffer, 0, sizeof buffer);
    std::uint32_t size = v.readLength;
    if (key.QueryValue(v.name, nullptr, buffer, &size) != plat::RegStatus::Success) return kResultValueMissing;
    std::memcpy(record + v.offset, buffer, v.fieldSize);
    // Numbers count with their full width (missing bytes as zero), texts with what was stored.
    sum = AddBytes(sum, buffer, v.text ? size : v.readLength);
  }
  std::memset(buffer, 0, sizeof buffer);
  std::uint32_t size = 2;
  if (key.QueryValue(u"MD0", nullptr, buffer, &size) != plat::RegStatus::Success) return kResultValueMissing;
  const std::uint16_t md0 = std::uint16_t(buffer[0] | buffer[1] << 8);
  return md0 == CheckValue(sum) ? kResultOk : kResultCheckMismatch;
}

}  // namespace modelinfo
