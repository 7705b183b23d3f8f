#pragma once
// Device-independent bitmaps (DIBs) of 1, 4, 8, 24 and 32 bits per pixel with their colour tables,
// bottom-up (positive height) or top-down (negative height), and the packed-DIB byte layout: a
// 40-byte information header or a 12-byte core header, the colour table (4-byte entries after the
// 40-byte header, 3-byte entries after the core header) and the pixel rows padded to 32 bits.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace plat {

struct RgbQuad {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;
  static RgbQuad FromColor(ColorRef c) {
    return {static_cast<std::uint8_t>(GetBValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
            static_cast<std::uint8_t>(GetRValue(c)), 0};
  }
  ColorRef Color() const { return Rgb(red, green, blue); }
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

enum class DibHeaderKind { Info40, Core12 };
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;

// The header fields of a packed DIB, from either header form.
struct DibHeader {
  std::uint32_t headerSize = kInfoHeaderSize;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
};

// Reads the header at the start of a packed DIB. A header size of 40 (or more) is the information
// header, anything else the core header. Empty when the bytes are too few.
std::optional<DibHeader> ReadDibHeader(std::span<const std::uint8_t> packed);
// Colour-table entries: clrUsed when the information header gives it, else 2, 16 or 256 for
// 1, 4 or 8 bits per pixel and 0 for true colour.
int DibColorCount(const DibHeader& header);
// Bytes of the colour table: 4 per entry after the information header, 3 after the core header.
int DibPaletteSize(const DibHeader& header);
// Offset of the first pixel byte from the start of the packed DIB.
std::size_t DibBitsOffset(const DibHeader& header);
// Bytes per pixel row, padded to 32 bits.
int DibStride(int width, int bitCount);
// The header of a packed DIB that Dib::FromPacked takes, for readers of its rows in place; empty
// with the error text otherwise.
std::optional<DibHeader> CheckPackedDib(std::span<const std::uint8_t> packed, std::string* error = nullptr);
// The colour table of a packed DIB that CheckPackedDib took.
std::vector<RgbQuad> ReadDibColors(std::span<const std::uint8_t> packed, const DibHeader& header);
// The colour table of Dib::Create: shades from black to white for 1, 4 and 8 bits, none deeper.
std::vector<RgbQuad> GreyColors(int bitCount);
// The information header and colour table that Dib::ToPacked writes for a bottom-up or top-down
// DIB of this size and depth, with room reserved for its rows, which the caller appends.
std::vector<std::uint8_t> PackedDibHeader(int width, int height, int bitCount, const std::vector<RgbQuad>& colors);

struct Dib {
  int width = 0;
  int height = 0;  // positive: bottom row first; negative: top row first
  int bitCount = 24;
  std::vector<RgbQuad> colors;
  std::vector<std::uint8_t> bits;  // rows of Stride() bytes in storage order

  int AbsHeight() const { return height < 0 ? -height : height; }
  bool TopDown() const { return height < 0; }
  int Stride() const { return DibStride(width, bitCount); }

  // A blank DIB; colour tables of paletted depths start as shades from black to white.
  static Dib Create(int width, int height, int bitCount);

  // The colour at (x, y) with y counted from the top of the picture.
  ColorRef PixelAt(int x, int y) const;
  // The stored value (colour index or 0x00RRGGBB) at (x, y), y counted from the top.
  std::uint32_t IndexAt(int x, int y) const;
  void SetIndexAt(int x, int y, std::uint32_t value);

  // Parses a packed DIB. Uncompressed 1, 4, 8, 24 and 32 bits per pixel only; an error text
  // says what is wrong otherwise.
  static std::optional<Dib> FromPacked(std::span<const std::uint8_t> packed, std::string* error = nullptr);
  std::vector<std::uint8_t> ToPacked(DibHeaderKind kind = DibHeaderKind::Info40) const;

  // The picture as a colour bitmap (top row first).
  Bitmap ToBitmap() const;
};

// The pixels of a bitmap as a DIB of the given depth. Paletted depths use `colors` when given
// (the nearest entry for each pixel), else black and white for 1 bit, the 16 standard colours
// for 4 bits and a 256-colour table for 8 bits.
Dib GetDIBits(const Bitmap& bitmap, int bitCount, bool topDown = false,
              const std::vector<RgbQuad>* colors = nullptr);
// Copies a DIB's picture into a bitmap of the same size (the overlapping part otherwise).
bool SetDIBits(Bitmap& bitmap, const Dib& dib);

}  // namespace plat
