// Packed DIBs: header fields of both header forms, colour counts and table sizes, the palette of
// the colour table, and painting copied or stretched into a raster device context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "design/document/packed_dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/ui/ui_types.h"

namespace {

// Stores the value low byte first whatever the host's byte order, so 40 becomes 28 00 00 00 in
// hex. The index is unchecked: the vector must already hold at + 4 bytes.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + std::size_t(k)] = std::uint8_t(v >> (8 * k));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}

// A 40-byte-header DIB: `colors` table entries (entry i = blue i, green 2i, red 3i), rows of
// `bits` per pixel filled with `pixel`.
std::vector<std::uint8_t> InfoDib(int width, int height, int bits, std::uint32_t colorsUsed, int tableEntries,
                                  std::uint8_t pixel = 0) {
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes for 9 bytes of colour.
  const int stride = ((width * bits + 31) / 32) * 4;
  // A negative height marks a top-down bitmap, so only its magnitude counts towards the size.
  std::vector<std::uint8_t> b(40 + 4 * std::size_t(tableEntries) + std::size_t(stride * std::abs(height)), pixel);
  // The constructor filled the whole block with `pixel`; header and table are cleared again so
  // that fields not set below, such as the compression, read as 0.
  std::memset(b.data(), 0, 40 + 4 * std::size_t(tableEntries));
  Put32(b, 0, 40);
  Put32(b, 4, std::uint32_t(width));
  Put32(b, 8, std::uint32_t(height));
  Put16(b, 12, 1);
  Put16(b, 14, std::uint16_t(bits));
  // Kept apart from `tableEntries` so that a header can say 0, meaning the full table of its bit
  // depth, while 256 entries follow.
  Put32(b, 32, colorsUsed);
  for (int i = 0; i < tableEntries; ++i) {
    // Table entries are stored blue, green, red, then a reserved byte left at 0. Red wraps from
    // entry 86 on, since 3 * 86 = 258 is stored as 2.
    b[40 + 4 * std::size_t(i)] = std::uint8_t(i);
    b[41 + 4 * std::size_t(i)] = std::uint8_t(2 * i);
    b[42 + 4 * std::size_t(i)] = std::uint8_t(3 * i);
  }
  return b;
}

// The older 12-byte header has 16-bit sizes and 3-byte table entries. The table always has 16
// entries and 64 bytes are left for pixels: enough for 5 x 7 at 4 bits, which takes 7 rows of 4
// bytes. Only red is set, to ten times the index.
std::vector<std::uint8_t> CoreDib(int width, int height, int bits) {
  std::vector<std::uint8_t> b(12 + 3 * 16 + 64, 0);
  Put32(b, 0, 12);
  Put16(b, 4, std::uint16_t(width));
  Put16(b, 6, std::uint16_t(height));
  Put16(b, 8, 1);
  Put16(b, 10, std::uint16_t(bits));
  for (int i = 0; i < 16; ++i) b[12 + 3 * std::size_t(i) + 2] = std::uint8_t(10 * i);
  return b;
}

// The bits offset is header plus table, 40 + 4 * 256 = 1064 for the first case. A top-down height
// keeps its sign, and a block shorter than a header gives 0 everywhere.
TEST(PackedDib, HeaderFieldsAndTables) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> dib;
    int width, height, colors, paletteSize;
    std::size_t bits;
  } cases[] = {
      {"8-bit, colours used 0", InfoDib(4, 2, 8, 0, 256), 4, 2, 256, 1024, 40 + 1024},
      {"8-bit, colours used 20", InfoDib(4, 2, 8, 20, 20), 4, 2, 20, 80, 40 + 80},
      {"1-bit", InfoDib(8, 1, 1, 0, 2), 8, 1, 2, 8, 48},
      {"24-bit", InfoDib(3, 3, 24, 0, 0), 3, 3, 0, 0, 40},
      {"4-bit core", CoreDib(5, 7, 4), 5, 7, 16, 48, 12 + 48},
      {"top-down height", InfoDib(2, -2, 24, 0, 0), 2, -2, 0, 0, 40},
      {"too short for a header", std::vector<std::uint8_t>(8, 0), 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DIBWidth(c.dib), c.width) << c.what;
    EXPECT_EQ(DIBHeight(c.dib), c.height) << c.what;
    EXPECT_EQ(DibColorCount(c.dib), c.colors) << c.what;
    EXPECT_EQ(DibPaletteSize(c.dib), c.paletteSize) << c.what;
    EXPECT_EQ(DibBitsOffset(c.dib), c.bits) << c.what;
  }
}

TEST(PackedDib, PaletteOfTheColourTable) {
  plat::Palette palette;
  EXPECT_FALSE(CreateDIBPalette(nullptr, palette));
  EXPECT_FALSE(CreateDIBPalette(std::make_shared<std::vector<std::uint8_t>>(InfoDib(3, 3, 24, 0, 0)), palette));
  // A table that the block does not hold is refused rather than read past.
  auto cut = InfoDib(4, 2, 8, 0, 256);
  // 200 bytes leave room for 40 of the 256 entries that the header still announces.
  cut.resize(200);
  EXPECT_FALSE(CreateDIBPalette(std::make_shared<std::vector<std::uint8_t>>(cut), palette));

  ASSERT_TRUE(CreateDIBPalette(std::make_shared<std::vector<std::uint8_t>>(InfoDib(4, 2, 8, 20, 20)), palette));
  EXPECT_EQ(palette.version, 0x300);
  ASSERT_EQ(palette.entries.size(), 20u);
  // Entry 7 is stored as blue 7, green 14, red 21; the palette lists red first.
  EXPECT_EQ(palette.entries[7], (plat::PaletteEntry{21, 14, 7, 0}));
  ASSERT_TRUE(CreateDIBPalette(std::make_shared<std::vector<std::uint8_t>>(CoreDib(5, 7, 4)), palette));
  // The same palette object held 20 entries before, so 16 shows that they are replaced, not added
  // to.
  ASSERT_EQ(palette.entries.size(), 16u);
  EXPECT_EQ(palette.entries[3], (plat::PaletteEntry{30, 0, 0, 0}));
}

TEST(PackedDib, PaintsCopiedOrStretched) {
  plat::Bitmap target = plat::Bitmap::Create(40, 40, 32);
  plat::Dc dc = plat::Dc::CreateOnBitmap(target);
  dc.FillSolidRect({0, 0, 40, 40}, plat::RgbColor(255, 255, 255));
  EXPECT_EQ(PaintDIB(dc, {0, 0, 4, 4}, nullptr, {0, 0, 4, 4}, nullptr), 0);

  // A 4 x 4 24-bit DIB of one colour (blue 10, green 20, red 30).
  auto dib = InfoDib(4, 4, 24, 0, 0);
  // Stepping by 3 through all the rows works only because 4 pixels take exactly 12 bytes, leaving
  // no padding; a width of 3 would shift the colours from the second row on.
  for (std::size_t i = 40; i < dib.size(); i += 3) dib[i] = 10, dib[i + 1] = 20, dib[i + 2] = 30;
  auto handle = std::make_shared<std::vector<std::uint8_t>>(dib);
  // Same size: copied, 4 rows set.
  EXPECT_EQ(PaintDIB(dc, {2, 2, 6, 6}, handle, {0, 0, 4, 4}, nullptr), 4);
  EXPECT_EQ(dc.GetPixel(2, 2), plat::RgbColor(30, 20, 10));
  EXPECT_EQ(dc.GetPixel(5, 5), plat::RgbColor(30, 20, 10));
  // Right and bottom edges are exclusive: the target 2 to 6 covers pixels 2 to 5, so this one
  // keeps the white background.
  EXPECT_EQ(dc.GetPixel(6, 6), plat::RgbColor(255, 255, 255));
  // Twice the size: stretched.
  EXPECT_GT(PaintDIB(dc, {10, 10, 18, 18}, handle, {0, 0, 4, 4}, nullptr), 0);
  // 8 pixels from 10 end at 17. With a single colour this checks the extent of the stretch, not
  // the order of rows or columns.
  EXPECT_EQ(dc.GetPixel(17, 17), plat::RgbColor(30, 20, 10));
  EXPECT_EQ(dc.GetPixel(18, 18), plat::RgbColor(255, 255, 255));
}

}  // namespace
