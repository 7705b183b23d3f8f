/*
 * Turns packed DIB bytes into Dib values and back, and moves pictures between a Dib and a Bitmap.
 * Packed input passes through CheckPackedDib before its colours and rows are copied out, because
 * the code after that check indexes the bytes with no tests of its own. A Dib holds its rows in
 * storage order, so the code that takes y from the top of the picture converts it with TopDown()
 * first. Reading and writing share DibStride for the row length, so a change there alters both
 * directions together. Nothing is kept from one call to the next.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/pixel_rows.h"

namespace plat {

namespace {

// Assembles the value low byte first whatever the byte order of the machine. The caller must have
// checked that the bytes are there.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  // The bytes are widened before shifting because a byte of 128 or more shifted left by 24 would
  // not fit a signed int.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Only the low 16 bits are written, low byte first, which lets Put32 pass its two halves through
// here.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The 32-bit pixel of each colour of a DIB of 8 bits or fewer (none for deeper ones).
std::vector<std::uint32_t> PixelPalette(const Dib& dib) {
  std::vector<std::uint32_t> palette;
  if (dib.bitCount <= 8) {
    // The table gets the full size for the depth whatever the DIB carries, so that a stored index
    // is always in range. With 10 colours at 8 bits, indices 10 to 255 come out black; colours
    // beyond the depth's range are ignored.
    palette.resize(std::size_t(1) << dib.bitCount, ToPixel(0));
    for (std::size_t i = 0; i < palette.size() && i < dib.colors.size(); ++i) palette[i] = ToPixel(dib.colors[i].Color());
  }
  return palette;
}

// The first `w` pixels of the DIB's row `y` (counted from the top) as 32-bit pixels.
void RowToPixels(const Dib& dib, int y, const std::vector<std::uint32_t>& palette, std::uint32_t* out, int w) {
  const int row = dib.TopDown() ? y : dib.AbsHeight() - 1 - y;
  const std::uint8_t* in = &dib.bits[static_cast<std::size_t>(row) * dib.Stride()];
  switch (dib.bitCount) {
    case 24:
      ReadThreeBytePixels(in, out, w, false);
      break;
    case 32:
      // The fourth stored byte is ignored and the top byte of the result is set to 0xFF.
      for (int x = 0; x < w; ++x, in += 4) out[x] = 0xFF000000u | in[0] | (in[1] << 8) | (std::uint32_t(in[2]) << 16);
      break;
    case 8:
      for (int x = 0; x < w; ++x) out[x] = palette[in[x]];
      break;
    default:
      // Depths of 1 and 4 bits share bytes between pixels and go through IndexAt. It gets y, not
      // row, since it does the bottom-up conversion itself.
      for (int x = 0; x < w; ++x) out[x] = palette[dib.IndexAt(x, y)];
      break;
  }
}

// Create and GetDIBits fall back to 24 bits when this is false, while CheckPackedDib refuses the
// DIB.
bool ValidDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

std::vector<RgbQuad> DefaultColors(int bitCount) {
  std::vector<RgbQuad> t;
  if (bitCount == 1) {
    t = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  } else if (bitCount == 4 || bitCount == 8) {
    static constexpr ColorRef kVga[16] = {
        Rgb(0, 0, 0),     Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0),
        Rgb(0, 0, 128),   Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192),
        Rgb(128, 128, 128), Rgb(255, 0, 0), Rgb(0, 255, 0),   Rgb(255, 255, 0),
        Rgb(0, 0, 255),   Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255)};
    for (ColorRef c : kVga) t.push_back(RgbQuad::FromColor(c));
    if (bitCount == 8) {
      // The 16 fixed colours are followed by a 6 by 6 by 6 colour cube in steps of 51 (0, 51 ...
      // 255), which brings the table to 16 + 216 = 232 entries.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) t.push_back(RgbQuad::FromColor(Rgb(r * 51, g * 51, b * 51)));
      // The 24 places left are filled with greys from 8 (i = 0) to 238 (i = 23), ending at exactly
      // 256 entries.
      for (int i = 0; t.size() < 256; ++i) {
        const int v = 8 + i * 10;
        t.push_back(RgbQuad::FromColor(Rgb(v, v, v)));
      }
    }
  }
  return t;
}

// Linear search by squared distance in red, green and blue. On a tie the lowest index wins, and an
// empty table gives 0.
std::uint32_t Nearest(const std::vector<RgbQuad>& table, ColorRef c) {
  std::uint32_t best = 0;
  // Larger than any possible distance, which is at most 3 * 255 * 255 = 195075, so the first entry
  // is always taken.
  int bestDist = 1 << 30;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int dr = table[i].red - GetRValue(c), dg = table[i].green - GetGValue(c), db = table[i].blue - GetBValue(c);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<std::uint32_t>(i);
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

std::optional<DibHeader> ReadDibHeader(std::span<const std::uint8_t> p) {
  if (p.size() < 4) return std::nullopt;
  DibHeader h;
  // A size above 40 is kept as read, because the colour table starts after the whole header and
  // not after the 40 bytes decoded here.
  h.headerSize = U32(p, 0);
  if (h.headerSize >= kInfoHeaderSize) {
    if (p.size() < kInfoHeaderSize) return std::nullopt;
    h.width = static_cast<std::int32_t>(U32(p, 4));
    // The sign matters: a negative height marks a top-down DIB.
    h.height = static_cast<std::int32_t>(U32(p, 8));
    h.planes = U16(p, 12);
    h.bitCount = U16(p, 14);
    h.compression = U32(p, 16);
    h.sizeImage = U32(p, 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(U32(p, 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(U32(p, 28));
    h.clrUsed = U32(p, 32);
    h.clrImportant = U32(p, 36);
  } else {
    if (p.size() < kCoreHeaderSize) return std::nullopt;
    // Any size field below 40 is replaced by 12, since DibBitsOffset and ReadDibColors add this
    // field to find what follows the header.
    h.headerSize = kCoreHeaderSize;
    h.width = U16(p, 4);
    h.height = U16(p, 6);
    h.planes = U16(p, 8);
    h.bitCount = U16(p, 10);
  }
  return h;
}

int DibColorCount(const DibHeader& h) {
  // The count is honoured at any depth, so a 24-bit DIB that carries a table has it skipped on the
  // way to the rows. The cap of 65536 keeps the conversion to int and the later multiplication by
  // 4 in range.
  if (h.headerSize >= kInfoHeaderSize && h.clrUsed != 0) return static_cast<int>(std::min<std::uint32_t>(h.clrUsed, 1u << 16));
  switch (h.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int DibPaletteSize(const DibHeader& h) {
  return DibColorCount(h) * (h.headerSize >= kInfoHeaderSize ? 4 : 3);
}

std::size_t DibBitsOffset(const DibHeader& h) { return h.headerSize + static_cast<std::size_t>(DibPaletteSize(h)); }

int DibStride(int width, int bitCount) {
  // Rounds the bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, 12 bytes. The product is formed in long long so that it cannot overflow an int.
  return static_cast<int>(((static_cast<long long>(width) * bitCount + 31) / 32) * 4);
}

std::vector<RgbQuad> GreyColors(int bitCount) {
  std::vector<RgbQuad> colors;
  if (bitCount <= 8) {
    const int n = 1 << bitCount;
    for (int i = 0; i < n; ++i) {
      // Spreads the shades so that the last is exactly 255: steps of 17 at 4 bits, just 0 and 255
      // at 1 bit. The test for n == 1 avoids a division by zero at depth 0.
      const int v = n == 1 ? 0 : i * 255 / (n - 1);
      colors.push_back(RgbQuad::FromColor(Rgb(v, v, v)));
    }
  }
  return colors;
}

Dib Dib::Create(int width, int height, int bitCount) {
  Dib d;
  d.width = std::max(width, 0);
  d.height = height;
  d.bitCount = ValidDepth(bitCount) ? bitCount : 24;
  d.colors = GreyColors(d.bitCount);
  // Stride() and AbsHeight() read the fields set above, so the size, sign and depth must be
  // settled before the rows are allocated.
  d.bits.assign(static_cast<std::size_t>(d.Stride()) * d.AbsHeight(), 0);
  return d;
}

// There is no range check: x and y must lie inside the picture and bits must hold all its rows.
std::uint32_t Dib::IndexAt(int x, int y) const {
  const int row = TopDown() ? y : AbsHeight() - 1 - y;
  const std::uint8_t* r = &bits[static_cast<std::size_t>(row) * Stride()];
  switch (bitCount) {
    // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 = 5.
    case 1: return (r[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (x % 2) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4);
    case 8: return r[x];
    case 24: return r[x * 3] | (r[x * 3 + 1] << 8) | (r[x * 3 + 2] << 16);
    case 32: return r[x * 4] | (r[x * 4 + 1] << 8) | (r[x * 4 + 2] << 16);
    default: return 0;
  }
}

void Dib::SetIndexAt(int x, int y, std::uint32_t v) {
  const int row = TopDown() ? y : AbsHeight() - 1 - y;
  std::uint8_t* r = &bits[static_cast<std::size_t>(row) * Stride()];
  switch (bitCount) {
    case 1:
      // Clears the pixel's own bit and then sets it from v, leaving its seven neighbours alone.
      // For x = 10 the mask is 0x80 >> 2 = 0x20, the bit that IndexAt reads.
      r[x / 8] = static_cast<std::uint8_t>((r[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) << (7 - x % 8)));
      break;
    case 4:
      if (x % 2) r[x / 2] = static_cast<std::uint8_t>((r[x / 2] & 0xF0) | (v & 0x0F));
      else r[x / 2] = static_cast<std::uint8_t>((r[x / 2] & 0x0F) | ((v & 0x0F) << 4));
      break;
    case 8: r[x] = static_cast<std::uint8_t>(v); break;
    case 24:
      r[x * 3] = static_cast<std::uint8_t>(v);
      r[x * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
      r[x * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
      break;
    case 32:
      r[x * 4] = static_cast<std::uint8_t>(v);
      r[x * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
      r[x * 4 + 2] = static_cast<std::uint8_t>(v >> 16);
      r[x * 4 + 3] = 0;
      break;
    default: break;
  }
}

ColorRef Dib::PixelAt(int x, int y) const {
  const std::uint32_t v = IndexAt(x, y);
  // An index past a short table is black, in agreement with the fill in PixelPalette.
  if (bitCount <= 8) return v < colors.size() ? colors[v].Color() : 0;
  return Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);  // stored blue, green, red
}

std::optional<DibHeader> CheckPackedDib(std::span<const std::uint8_t> packed, std::string* error) {
  auto fail = [error](const char* text) -> std::optional<DibHeader> {
    if (error) *error = text;
    return std::nullopt;
  };
  const auto h = ReadDibHeader(packed);
  if (!h) return fail("the bitmap header is truncated");
  if (h->compression != 0) return fail("compressed bitmaps are not supported");
  if (!ValidDepth(h->bitCount)) return fail("unsupported bits per pixel");
  // The lower bound on the height also keeps the most negative int away from std::abs below, which
  // has no positive counterpart for it.
  if (h->width <= 0 || h->height == 0 || h->width > 65535 || h->height > 65535 || h->height < -65535)
    return fail("bad bitmap size");
  const std::size_t rows =
      static_cast<std::size_t>(DibStride(h->width, h->bitCount)) * std::size_t(std::abs(h->height));
  // The one length test for header, table and rows together; ReadDibColors and FromPacked rely on
  // it. Extra bytes after the rows are accepted, and the header's sizeImage is not consulted.
  if (packed.size() < DibBitsOffset(*h) + rows) return fail("the bitmap data is truncated");
  return h;
}

std::vector<RgbQuad> ReadDibColors(std::span<const std::uint8_t> packed, const DibHeader& h) {
  const int n = DibColorCount(h);
  const std::size_t entry = h.headerSize >= kInfoHeaderSize ? 4 : 3;
  std::vector<RgbQuad> colors;
  colors.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const std::size_t at = h.headerSize + i * entry;
    // Both entry forms start with blue, green, red. The fourth byte of the longer form is dropped
    // and stored as 0.
    colors.push_back(RgbQuad{packed[at], packed[at + 1], packed[at + 2], 0});
  }
  return colors;
}

std::optional<Dib> Dib::FromPacked(std::span<const std::uint8_t> packed, std::string* error) {
  const auto h = CheckPackedDib(packed, error);
  if (!h) return std::nullopt;
  Dib d;
  d.width = h->width;
  d.height = h->height;
  d.bitCount = h->bitCount;
  d.colors = ReadDibColors(packed, *h);
  const std::size_t offset = DibBitsOffset(*h);
  const std::size_t need = offset + static_cast<std::size_t>(d.Stride()) * d.AbsHeight();
  d.bits.assign(packed.begin() + static_cast<std::ptrdiff_t>(offset), packed.begin() + static_cast<std::ptrdiff_t>(need));
  return d;
}

std::vector<std::uint8_t> PackedDibHeader(int width, int height, int bitCount, const std::vector<RgbQuad>& colors) {
  std::vector<std::uint8_t> out;
  const std::size_t image = static_cast<std::size_t>(DibStride(width, bitCount)) * std::size_t(std::abs(height));
  out.reserve(kInfoHeaderSize + 4 * colors.size() + image);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  // A negative height is written as its two's complement bits, which ReadDibHeader casts back to
  // the same negative number.
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitCount));
  Put32(out, 0);  // uncompressed
  Put32(out, static_cast<std::uint32_t>(image));
  Put32(out, 0);
  Put32(out, 0);
  const bool fullTable = bitCount <= 8 && colors.size() == (1u << bitCount);
  // A full table is written as 0, which DibColorCount reads as the count for the depth. A shorter
  // one needs its real number: 16 colours at 8 bits write 16, or a reader would look for the rows
  // 240 entries too late.
  Put32(out, fullTable ? 0 : static_cast<std::uint32_t>(colors.size()));
  Put32(out, 0);
  for (const RgbQuad& q : colors) out.insert(out.end(), {q.blue, q.green, q.red, 0});
  return out;
}

std::vector<std::uint8_t> Dib::ToPacked(DibHeaderKind kind) const {
  std::vector<std::uint8_t> out;
  const std::size_t image = static_cast<std::size_t>(Stride()) * AbsHeight();
  if (kind == DibHeaderKind::Core12) {
    // The core header has unsigned 16-bit sizes and no top-down form: rows go out bottom-up.
    Put32(out, kCoreHeaderSize);
    Put16(out, static_cast<std::uint32_t>(width));
    Put16(out, static_cast<std::uint32_t>(AbsHeight()));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitCount));
    // Its readers take the table size from the depth alone, so the table is written at that size.
    const std::size_t entries = bitCount <= 8 ? (1u << bitCount) : 0;
    // Missing entries are padded with black and surplus ones left out.
    for (std::size_t i = 0; i < entries; ++i) {
      const RgbQuad q = i < colors.size() ? colors[i] : RgbQuad{};
      out.insert(out.end(), {q.blue, q.green, q.red});
    }
    const std::size_t start = out.size();
    out.resize(start + image);
    for (int y = 0; y < AbsHeight(); ++y) {
      // Top-down rows are reversed: of three rows, output row 0 is stored row 2. Bottom-up rows
      // are copied in the order they have.
      const int srcRow = TopDown() ? AbsHeight() - 1 - y : y;
      std::copy_n(&bits[static_cast<std::size_t>(srcRow) * Stride()], Stride(), &out[start + static_cast<std::size_t>(y) * Stride()]);
    }
    return out;
  }
  out = PackedDibHeader(width, height, bitCount, colors);
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

Bitmap Dib::ToBitmap() const {
  // The size test that follows allows up to 2^28 pixels, such as 16384 by 16384, and multiplies in
  // long long so that the product cannot wrap before it is compared.
  const int h = AbsHeight();
  // A DIB short of its bits shows as the black bitmap it always gave.
  if (width <= 0 || h <= 0 || static_cast<long long>(width) * h > (1LL << 28) ||
      bits.size() < static_cast<std::size_t>(Stride()) * h)
    return Bitmap::Create(width, h, 32);
  // Each row is laid out in a row of its own and appended, so that the memory of a page-sized
  // picture is written once, with no fill going over it first.
  const std::vector<std::uint32_t> palette = PixelPalette(*this);
  std::vector<std::uint32_t> pixels, row(static_cast<std::size_t>(width));
  ReservePixels(pixels, static_cast<std::size_t>(width) * h);
  for (int y = 0; y < h; ++y) {
    RowToPixels(*this, y, palette, row.data(), width);
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  return Bitmap::FromPixels(width, h, std::move(pixels));
}

Dib GetDIBits(const Bitmap& bitmap, int bitCount, bool topDown, const std::vector<RgbQuad>* colors) {
  Dib d;
  // A null bitmap gives the default Dib, with zero size and no rows.
  if (bitmap.IsNull()) return d;
  d.width = bitmap.Width();
  d.height = topDown ? -bitmap.Height() : bitmap.Height();
  d.bitCount = ValidDepth(bitCount) ? bitCount : 24;
  if (d.bitCount <= 8) {
    d.colors = colors && !colors->empty() ? *colors : DefaultColors(d.bitCount);
    // Cuts a table too long for the depth but never lengthens a short one. At 8 bits, an index of
    // 256 from Nearest would otherwise be stored as 0 by SetIndexAt.
    d.colors.resize(std::min<std::size_t>(d.colors.size(), 1u << d.bitCount));
  }
  d.bits.assign(static_cast<std::size_t>(d.Stride()) * d.AbsHeight(), 0);
  const std::uint32_t* px = bitmap.Pixels();
  for (int y = 0; y < d.AbsHeight(); ++y) {
    for (int x = 0; x < d.width; ++x) {
      // Direct pixels are read as rows of exactly the bitmap's width, top row first. When there is
      // no pixel pointer, GetPixel is asked for one pixel at a time.
      const std::uint32_t p = px ? px[static_cast<std::size_t>(y) * d.width + x] : ToPixel(bitmap.GetPixel(x, y));
      if (d.bitCount <= 8) d.SetIndexAt(x, y, Nearest(d.colors, FromPixel(p)));
      else d.SetIndexAt(x, y, p & 0x00FFFFFFu);
    }
  }
  return d;
}

bool SetDIBits(Bitmap& bitmap, const Dib& dib) {
  // Only a null bitmap or a DIB short of its rows fails. A difference in size does not: the
  // overlap is copied and the result is true.
  if (bitmap.IsNull() || dib.bits.size() < static_cast<std::size_t>(dib.Stride()) * dib.AbsHeight()) return false;
  const int w = std::min(bitmap.Width(), dib.width);
  const int h = std::min(bitmap.Height(), dib.AbsHeight());
  if (bitmap.IsMonochrome()) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, dib.PixelAt(x, y));
    return true;
  }
  // A colour bitmap takes the stored values row by row: every picture drawn on a page comes this
  // way, a whole page of pixels at a time.
  const std::vector<std::uint32_t> palette = PixelPalette(dib);
  std::uint32_t* pixels = bitmap.Pixels();
  // The target advances by the bitmap's own width, not by w. With a bitmap 100 wide and a DIB 60
  // wide, row 2 starts at pixel 200 and the last 40 pixels of the row keep what they had.
  for (int y = 0; y < h; ++y) RowToPixels(dib, y, palette, pixels + static_cast<std::size_t>(y) * bitmap.Width(), w);
  return true;
}

}  // namespace plat
