// Packed DIBs come from files and the clipboard: parsing any bytes must fail cleanly or give a
// picture that can be drawn and packed again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto header = plat::ReadDibHeader(bytes)) {
    (void)plat::DibColorCount(*header);
    (void)plat::DibBitsOffset(*header);
  }
  const auto dib = plat::Dib::FromPacked(bytes);
  if (!dib) return 0;
  if (static_cast<long long>(dib->width) * dib->AbsHeight() > (1 << 20)) return 0;
  for (int y = 0; y < dib->AbsHeight(); ++y)
    for (int x = 0; x < dib->width; ++x) (void)dib->PixelAt(x, y);
  const auto again = plat::Dib::FromPacked(dib->ToPacked(plat::DibHeaderKind::Core12));
  if (!again) __builtin_trap();
  return 0;
}
