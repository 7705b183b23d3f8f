/*
 * Keeps a bitmap's pixels in one block shared by the handles copied from one another, as 32-bit
 * values for colour or packed bits for monochrome. The factories fill that block or give back an
 * empty handle, on which reading yields zero, nothing or an invalid colour and writing does
 * nothing. WidthBytes sets the row stride that both the byte exchange and the monochrome row
 * access build on, so they must agree on it. Clone makes a separate block.
 */
#include "platform/gdi/bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace plat {

void ReservePixels(std::vector<std::uint32_t>& pixels, std::size_t count) {
  pixels.reserve(count);
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(pixels.data() + pixels.size());
  // Only whole 2 MiB pages can be advised: the start is rounded up and the end down, so 5 to 13
  // MiB becomes 6 to 12. A buffer without a whole page gets no call, and a refused call is
  // ignored.
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(pixels.data() + pixels.capacity()) & ~(kLargePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

ColorRef ToMonochrome(ColorRef c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const int toBlack = r * r + g * g + b * b;
  const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
  // White wins when r + g + b is at least 383: grey 128 (sum 384) turns white, grey 127 (sum 381)
  // black.
  return toWhite < toBlack ? Rgb(255, 255, 255) : 0;
}

Bitmap Bitmap::Create(int width, int height, int bitsPerPixel, std::span<const std::uint8_t> bits) {
  Bitmap bmp;
  // The product is taken in 64 bits so that it cannot overflow before the limit of 2^28 pixels is
  // checked.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 28)) return bmp;
  bmp.data_ = std::make_shared<Data>();
  bmp.data_->width = width;
  bmp.data_->height = height;
  // Must be set before the next line, as WidthBytes reads it.
  bmp.data_->bitsPerPixel = bitsPerPixel == 1 ? 1 : 32;
  if (bitsPerPixel == 1) bmp.data_->bits.assign(static_cast<std::size_t>(bmp.WidthBytes()) * height, 0);  // black
  else bmp.data_->pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  if (!bits.empty()) bmp.SetBits(bits);
  return bmp;
}

Bitmap Bitmap::FromPixels(int width, int height, std::vector<std::uint32_t>&& pixels) {
  Bitmap bmp;
  // Checked before the move, so a mismatch leaves the caller's vector as it was.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return bmp;
  bmp.data_ = std::make_shared<Data>();
  bmp.data_->width = width;
  bmp.data_->height = height;
  bmp.data_->pixels = std::move(pixels);
  return bmp;
}

int Bitmap::Width() const { return data_ ? data_->width : 0; }
int Bitmap::Height() const { return data_ ? data_->height : 0; }
int Bitmap::BitsPerPixel() const { return data_ ? data_->bitsPerPixel : 0; }

int Bitmap::WidthBytes() const {
  if (!data_) return 0;
  // A monochrome row of 17 pixels takes (17 + 15) / 16 * 2 = 4 bytes; a colour row of 5 pixels has
  // 160 bits and takes 20 bytes.
  const int bitsPerRow = data_->width * data_->bitsPerPixel;
  return ((bitsPerRow + 15) / 16) * 2;
}

std::vector<std::uint8_t> Bitmap::GetBits() const {
  std::vector<std::uint8_t> out;
  if (!data_) return out;
  if (data_->bitsPerPixel == 1) return data_->bits;
  const int stride = WidthBytes();
  out.assign(static_cast<std::size_t>(stride) * data_->height, 0);
  for (int y = 0; y < data_->height; ++y) {
    const std::uint32_t* row = &data_->pixels[static_cast<std::size_t>(y) * data_->width];
    std::uint8_t* dst = &out[static_cast<std::size_t>(y) * stride];
    for (int x = 0; x < data_->width; ++x) {  // blue, green, red, unused
      dst[x * 4] = static_cast<std::uint8_t>(row[x]);
      dst[x * 4 + 1] = static_cast<std::uint8_t>(row[x] >> 8);
      dst[x * 4 + 2] = static_cast<std::uint8_t>(row[x] >> 16);
    }
  }
  return out;
}

bool Bitmap::SetBits(std::span<const std::uint8_t> bits) {
  if (!data_) return false;
  const int stride = WidthBytes();
  // Nothing is written when bytes are missing; surplus bytes are ignored.
  if (bits.size() < static_cast<std::size_t>(stride) * data_->height) return false;
  if (data_->bitsPerPixel == 1) {
    std::copy_n(bits.begin(), data_->bits.size(), data_->bits.begin());
    // Bits past the width are no pixels: they stay clear, as GetBits gives them.
    const int width = data_->width, full = width / 8;
    // For a width of 13 the shift by 5 gives 0x07F8, whose low byte 0xF8 keeps the five leftmost
    // bits.
    const auto last = static_cast<std::uint8_t>(0xFF00u >> (width % 8));
    for (int y = 0; y < data_->height; ++y) {
      std::uint8_t* row = MonoRow(y);
      // With a width that is a multiple of 8 there is no partial byte, and at 16 row[full] would
      // already belong to the next row.
      if (width % 8) row[full] &= last;
      std::fill(row + (width + 7) / 8, row + stride, std::uint8_t{0});
    }
    return true;
  }
  for (int y = 0; y < data_->height; ++y) {
    std::uint32_t* row = &data_->pixels[static_cast<std::size_t>(y) * data_->width];
    const std::uint8_t* src = &bits[static_cast<std::size_t>(y) * stride];
    for (int x = 0; x < data_->width; ++x) row[x] = 0xFF000000u | src[x * 4] | (src[x * 4 + 1] << 8) | (src[x * 4 + 2] << 16);
  }
  return true;
}

ColorRef Bitmap::GetPixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return kClrInvalid;
  if (data_->bitsPerPixel == 1) return (MonoRow(y)[x / 8] & (0x80 >> (x % 8))) ? Rgb(255, 255, 255) : 0;
  return FromPixel(data_->pixels[static_cast<std::size_t>(y) * data_->width + x]);
}

void Bitmap::SetPixel(int x, int y, ColorRef color) {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return;
  if (data_->bitsPerPixel == 1) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    std::uint8_t& b = MonoRow(y)[x / 8];
    b = ToMonochrome(DrawnRgb(color)) ? b | bit : b & ~bit;
    return;
  }
  data_->pixels[static_cast<std::size_t>(y) * data_->width + x] = ToPixel(DrawnRgb(color));
}

Bitmap Bitmap::Clone() const {
  Bitmap copy;
  if (data_) {
    copy.data_ = std::make_shared<Data>(*data_);
    copy.data_->frozen = false;  // a copy is its holder's to draw on
  }
  return copy;
}

std::uint32_t* Bitmap::Pixels() { return data_ && data_->bitsPerPixel != 1 ? data_->pixels.data() : nullptr; }
const std::uint32_t* Bitmap::Pixels() const {
  return data_ && data_->bitsPerPixel != 1 ? data_->pixels.data() : nullptr;
}

// y is not checked, so it must lie within the height. The stride is in bytes.
std::uint8_t* Bitmap::MonoRow(int y) {
  return data_ && data_->bitsPerPixel == 1 ? data_->bits.data() + static_cast<std::size_t>(y) * WidthBytes() : nullptr;
}
const std::uint8_t* Bitmap::MonoRow(int y) const {
  return data_ && data_->bitsPerPixel == 1 ? data_->bits.data() + static_cast<std::size_t>(y) * WidthBytes() : nullptr;
}

}  // namespace plat
