/*
 * Converts a printer selection between three strings and one block of 16-bit units. Header offsets
 * count characters, so both directions double them to reach bytes.
 */
#include "platform/spool/dev_names.h"

namespace plat {
namespace {

constexpr std::size_t kHeaderChars = 4;

std::optional<std::u16string> NameAt(ConstByteSpan b, std::uint16_t offsetChars) {
  // An offset below 4 would point into the header words.
  if (offsetChars < kHeaderChars) return std::nullopt;
  std::u16string name;
  // The bound is checked for each character, so a missing terminator ends in nullopt.
  for (std::size_t at = std::size_t{offsetChars} * 2; FieldFits(b.size(), at, 2); at += 2) {
    const char16_t c = GetU16(b, at);
    if (c == 0) return name;
    name.push_back(c);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> DevNames::ToBytes() const {
  // With driver "ab", device "c" and an empty output, the offsets are 4, 7 and 9 and the block is
  // 10 characters, 20 bytes. The zero-filled buffer supplies the terminators.
  const std::size_t deviceAt = kHeaderChars + driver.size() + 1;
  const std::size_t outputAt = deviceAt + device.size() + 1;
  const std::size_t total = outputAt + output.size() + 1;
  std::vector<std::uint8_t> b(total * 2, 0);
  PutU16(b, 0, static_cast<std::uint16_t>(kHeaderChars));
  PutU16(b, 2, static_cast<std::uint16_t>(deviceAt));
  PutU16(b, 4, static_cast<std::uint16_t>(outputAt));
  PutU16(b, 6, defaultFlag);
  auto put = [&](std::size_t at, const std::u16string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) PutU16(b, (at + i) * 2, s[i]);
  };
  put(kHeaderChars, driver);
  put(deviceAt, device);
  put(outputAt, output);
  return b;
}

std::optional<DevNames> DevNames::Parse(ConstByteSpan b) {
  if (b.size() < kHeaderChars * 2) return std::nullopt;
  auto driver = NameAt(b, GetU16(b, 0));
  auto device = NameAt(b, GetU16(b, 2));
  auto output = NameAt(b, GetU16(b, 4));
  if (!driver || !device || !output) return std::nullopt;
  return DevNames{std::move(*driver), std::move(*device), std::move(*output), GetU16(b, 6)};
}

}  // namespace plat
