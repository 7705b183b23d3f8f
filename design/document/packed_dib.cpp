/*
 * Reads sizes, colour counts and palettes straight from the bytes of a packed DIB and paints it on
 * a device context. The queries first settle which of two header forms the block has, and give 0
 * when it is too short for either. The colour count is the base of the rest: the table size, the
 * pixel offset and the palette follow from it.
 */
#include "design/document/packed_dib.h"

#include "platform/base/le_bytes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/palette.h"

namespace {

// The length is tested before the size field is read. A block that fails this test is read as a
// core header if it has 12 bytes.
bool IsInfoHeader(std::span<const std::uint8_t> dib) { return dib.size() >= 40 && plat::GetU32(dib, 0) == 40; }
bool HasCoreHeader(std::span<const std::uint8_t> dib) { return dib.size() >= 12; }

}  // namespace

int DIBWidth(std::span<const std::uint8_t> dib) {
  if (IsInfoHeader(dib)) return plat::GetI32(dib, 4);
  return HasCoreHeader(dib) ? plat::GetU16(dib, 4) : 0;
}

int DIBHeight(std::span<const std::uint8_t> dib) {
  if (IsInfoHeader(dib)) return plat::GetI32(dib, 8);
  return HasCoreHeader(dib) ? plat::GetU16(dib, 6) : 0;
}

int DibColorCount(std::span<const std::uint8_t> dib) {
  // A count stored in the header wins over the bit depth: an 8-bit DIB storing 16 has 16 colours,
  // one storing 0 has 256.
  if (IsInfoHeader(dib) && plat::GetU32(dib, 32) != 0) return int(plat::GetU32(dib, 32));
  if (!HasCoreHeader(dib)) return 0;
  switch (plat::GetU16(dib, IsInfoHeader(dib) ? 14 : 10)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

std::uint16_t DibPaletteSize(std::span<const std::uint8_t> dib) {
  // A WORD, as the size was kept; multiplied unsigned, as a damaged count can be any 32-bit value.
  return std::uint16_t(std::uint32_t(DibColorCount(dib)) * (IsInfoHeader(dib) ? 4u : 3u));
}

std::size_t DibBitsOffset(std::span<const std::uint8_t> dib) {
  if (!HasCoreHeader(dib)) return 0;
  // An 8-bit DIB with 256 colours starts its pixels at 40 + 1024 = 1064, or at 12 + 768 = 780 with
  // a core header.
  return plat::GetU32(dib, 0) + DibPaletteSize(dib);
}

bool CreateDIBPalette(const DibHandle& dib, plat::Palette& palette) {
  if (!dib) return false;
  const std::span<const std::uint8_t> bytes(*dib);
  const int n = DibColorCount(bytes);
  if (n == 0) return false;
  const bool info = IsInfoHeader(bytes);
  const std::size_t table = info ? 40 : 12;
  const std::size_t entry = info ? 4 : 3;
  // The whole table must lie inside the block, as the loop below reads its entries unchecked.
  if (table + entry * std::size_t(n) > bytes.size()) return false;
  plat::Palette built;
  built.version = 0x300;
  for (int i = 0; i < n; ++i) {
    const std::size_t at = table + entry * std::size_t(i);
    // The table stores blue, green, red; the palette entry takes red first.
    built.entries.push_back({bytes[at + 2], bytes[at + 1], bytes[at], 0});
  }
  // Moved in only at the end, so the caller's palette is unchanged when the function returns
  // false.
  palette = std::move(built);
  return true;
}

int PaintDIB(plat::Dc& dc, const plat::Rect& dest, const DibHandle& dib, const plat::Rect& src, const plat::Palette* palette) {
  if (!dib) return 0;
  const auto parsed = plat::Dib::FromPacked(*dib);
  if (!parsed) return 0;
  plat::Palette previous;
  if (palette) previous = dc.SelectPalette(*palette, true);
  dc.SetStretchBltMode(plat::COLORONCOLOR);
  int result;
  if (dest.Width() == src.Width() && dest.Height() == src.Height()) {
    // This call counts the source's y from the bottom row: in a DIB 100 high, a src.bottom of 30
    // becomes 70.
    result = dc.SetDIBitsToDevice(dest.left, dest.top, dest.Width(), dest.Height(), src.left,
                                  DIBHeight(*dib) - src.bottom, 0, DIBHeight(*dib) & 0xFFFF, *parsed);
  } else {
    result = dc.StretchDIBits(dest.left, dest.top, dest.Width(), dest.Height(), src.left, src.top, src.Width(),
                              src.Height(), *parsed, plat::SRCCOPY);
  }
  if (palette) dc.SelectPalette(previous, true);
  return result;
}
