// The system-generation code, number parsing and the build text.

#include "driver/ui/system_helpers.h"

#include <cstdint>

int GetOsVersionCode() { return kOsVersionCodeThisPlatform; }

long ParseSignedDecimal(const char16_t* text) {
  if (text == nullptr) return 0;
  while (*text == u' ') ++text;
  bool negative = false;
  if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
  unsigned long value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) value = value * 10 + static_cast<unsigned long>(*text - u'0');
  // Wraps like the platform's 32-bit arithmetic instead of overflowing.
  auto v = static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  return negative ? static_cast<long>(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v))) : v;
}

const char16_t* GetDriverBuildText() { return u"Ver9.00.00"; }
