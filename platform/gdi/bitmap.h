#pragma once
// Device-dependent bitmaps: colour bitmaps of 32 bits per pixel and monochrome bitmaps of one bit
// per pixel. A Bitmap is a shared handle, like the platform's bitmap objects: copies refer to the
// same pixels, so a bitmap selected into a memory device context shows what was drawn on it.
// Monochrome bitmaps keep and exchange their bits as rows padded to 16 bits, most significant bit
// leftmost, bit 1 white and 0 black, rows top to bottom: a printer page of them is a thirty-second
// of its colour size, small enough to stay in the processor's cache while it is drawn on.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace plat {

// Gives `pixels` room for `count` pixels in all, asking for the memory of a large picture in
// large pages: tens of megabytes written once then cost a few page faults rather than
// thousands. Only a wish: without large pages the pixels work all the same.
void ReservePixels(std::vector<std::uint32_t>& pixels, std::size_t count);

class Bitmap {
 public:
  Bitmap() = default;  // no bitmap
  // bitsPerPixel 1 gives a monochrome bitmap, anything else a colour one; `bits`, when given,
  // holds the initial pixels in the layout of GetBits. A size that is not positive gives no bitmap.
  static Bitmap Create(int width, int height, int bitsPerPixel, std::span<const std::uint8_t> bits = {});
  // A colour bitmap taking over `pixels` (0xFFRRGGBB, top row first, width x height of them)
  // without a copy; no bitmap when the count does not match or the size is not positive.
  static Bitmap FromPixels(int width, int height, std::vector<std::uint32_t>&& pixels);

  bool IsNull() const { return !data_; }
  explicit operator bool() const { return !IsNull(); }
  int Width() const;
  int Height() const;
  int BitsPerPixel() const;  // 1 or 32; 0 for no bitmap
  bool IsMonochrome() const { return BitsPerPixel() == 1; }
  // Bytes per row of GetBits: the row padded to 16 bits.
  int WidthBytes() const;

  std::vector<std::uint8_t> GetBits() const;
  // Sets the pixels from bytes in the GetBits layout; false when too few bytes are given.
  bool SetBits(std::span<const std::uint8_t> bits);

  ColorRef GetPixel(int x, int y) const;  // kClrInvalid outside
  void SetPixel(int x, int y, ColorRef color);

  // A new bitmap with a copy of the pixels.
  Bitmap Clone() const;
  bool SameAs(const Bitmap& other) const { return data_ == other.data_; }
  // True when another handle reaches the same pixels (so they may change through it).
  bool HasOtherHandles() const { return data_ && data_.use_count() > 1; }
  // Promises that the pixels never change again through any handle: a recorded page keeps such a
  // bitmap as it is rather than a copy, even while its owner holds on to it.
  void Freeze() {
    if (data_) data_->frozen = true;
  }
  bool IsFrozen() const { return data_ && data_->frozen; }

  // Colour pixels as 0xFFRRGGBB, top row first, Width() values a row; none for a monochrome
  // bitmap, which has MonoRow instead.
  std::uint32_t* Pixels();
  const std::uint32_t* Pixels() const;
  // Row `y` of a monochrome bitmap's bits in the GetBits layout; none for a colour bitmap. The
  // bits past the width stay clear.
  std::uint8_t* MonoRow(int y);
  const std::uint8_t* MonoRow(int y) const;

 private:
  struct Data {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    std::vector<std::uint32_t> pixels;  // colour
    std::vector<std::uint8_t> bits;     // monochrome, WidthBytes() a row
    bool frozen = false;
  };
  std::shared_ptr<Data> data_;
};

// 0xFFRRGGBB of a colour reference, and back.
constexpr std::uint32_t ToPixel(ColorRef c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr ColorRef FromPixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// The nearer of black and white, as a monochrome surface draws a colour.
ColorRef ToMonochrome(ColorRef c);

}  // namespace plat
