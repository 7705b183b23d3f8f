// Shared helpers of the scan application.
#include "scan/editor/scan_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/dib.h"

namespace scan {

namespace {

// Rounds half away from zero; a value beyond the int range (a resolution of 0) gives 0.
int RoundSingle(float v) {
  // Converting a float outside the int range to int is undefined in C++, so such values are
  // stopped before the casts below. 2147483520 is the largest float under 2^31. A zero divisor in
  // the callers gives infinity or, for 0 / 0, NaN, and both end here as 0.
  if (!std::isfinite(v) || std::fabs(v) >= 2147483520.0f) return 0;
  return v >= 0 ? int(v + 0.5f) : int(v - 0.5f);
}

}  // namespace

// Rounding happens once, after the zoom: 100 at 400 dpi and zoom 200 is 157.48 × 2 = 314.96, so
// 315, where doubling the rounded 157 would give 314.
int TenthMmToPixels(int value, unsigned dpi, int zoom) {
  float v = float(value) * float(dpi);
  v = v / 254.0f;
  v = v * float(zoom);
  v = v / 100.0f;
  return RoundSingle(v);
}

// Going to pixels and back is not exact at small zooms: at 400 dpi and zoom 10, 100 becomes 16
// pixels, and 16 pixels become 102.
int PixelsToTenthMm(int value, unsigned dpi, int zoom) {
  float v = float(value) * 254.0f;
  v = v / float(dpi);
  v = v / float(zoom);
  v = v * 100.0f;
  return RoundSingle(v);
}

int ConvertValue(int value, bool toPixels, unsigned dpi, int zoom) {
  return toPixels ? TenthMmToPixels(value, dpi, zoom) : PixelsToTenthMm(value, dpi, zoom);
}

plat::Point ConvertPoint(int x, int y, bool toPixels, unsigned dpi, int zoom) {
  return {ConvertValue(x, toPixels, dpi, zoom), ConvertValue(y, toPixels, dpi, zoom)};
}

// Each side is rounded by itself, so rectangles sharing an edge still share it, but a width may
// differ from the converted width. At 400 dpi and zoom 100, sides 1 and 2 become 2 and 3, one
// pixel apart, while a length of 1 converts to 2.
plat::Rect ConvertRect(int left, int top, int right, int bottom, bool toPixels, unsigned dpi, int zoom) {
  return {ConvertValue(left, toPixels, dpi, zoom), ConvertValue(top, toPixels, dpi, zoom),
          ConvertValue(right, toPixels, dpi, zoom), ConvertValue(bottom, toPixels, dpi, zoom)};
}

int RoundToInt(float value) { return RoundSingle(value); }

PictureHandle CenterPictureOnCanvas(const IKImage* canvas, const IKImage* source, int centreX, int centreY) {
  if (!canvas || !source) return nullptr;
  const auto ch = plat::ReadDibHeader(canvas->packed);
  const auto sh = plat::ReadDibHeader(source->packed);
  // The colour table is read and written at byte 40 below, which holds only for the plain 40-byte
  // header.
  if (!ch || !sh || ch->headerSize != plat::kInfoHeaderSize || sh->headerSize != plat::kInfoHeaderSize) return nullptr;
  const int bits = sh->bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return nullptr;
  if (ch->width <= 0 || ch->height <= 0 || sh->width <= 0 || sh->height <= 0) return nullptr;
  const std::size_t canvasBitsAt = plat::DibBitsOffset(*ch), sourceBitsAt = plat::DibBitsOffset(*sh);
  const std::size_t canvasStride = std::size_t(plat::DibStride(ch->width, ch->bitCount));
  const std::size_t sourceStride = std::size_t(plat::DibStride(sh->width, bits));
  if (canvas->packed.size() < canvasBitsAt + canvasStride * std::size_t(ch->height) ||
      source->packed.size() < sourceBitsAt + sourceStride * std::size_t(sh->height))
    return nullptr;

  const std::uint8_t* s = source->packed.data();
  const int sourceColours = plat::DibColorCount(*sh);
  const bool whiteFirst = bits == 1 && sourceColours >= 1 && s[40] == 255 && s[41] == 255 && s[42] == 255;
  // All ones is index 1 at 1 bit, index 15 at 4 bits and white at 24 bits. At 8 bits the first
  // white table entry replaces it, and 255 stays when the table has none.
  std::uint8_t fill = 255;
  if (bits == 8) {
    for (int i = 0; i < sourceColours; ++i) {
      const std::uint8_t* q = s + 40 + 4 * i;
      if (q[0] == 255 && q[1] == 255 && q[2] == 255) {
        fill = std::uint8_t(i);
        break;
      }
    }
  }
  const int left = centreX - sh->width / 2;
  const int bottom = centreY - sh->height / 2;
  // Rows are copied as whole bytes, so below 24 bits the start is rounded up to the next byte:
  // left 10 at 1 bit gives byte 2, which is pixel 16. A left of -3 would round to byte 0, hence
  // the separate test of its sign below.
  const long long byteOffset = bits == 24 ? 3LL * left : (static_cast<long long>(left) * ch->bitCount + 7) / 8;
  const std::size_t rowLength = bits == 1 ? std::size_t(sh->width + 7) / 8
                                : bits == 4 ? std::size_t(4 * sh->width + 7) / 8
                                : bits == 8 ? std::size_t(sh->width)
                                            : 3 * std::size_t(sh->width);
  // The source must lie inside the canvas where it goes: no byte outside may be written.
  if (left < 0 || bottom < 0 || byteOffset < 0 || bottom + sh->height > ch->height ||
      std::size_t(byteOffset) + rowLength > canvasStride)
    return nullptr;

  // The canvas's header and table (the source's table unless the source is white-first 1 bit),
  // then each canvas row written once: the fill, and the source's row where it lies.
  std::vector<std::uint8_t> packed;
  packed.reserve(canvas->packed.size());
  packed.assign(canvas->packed.begin(), canvas->packed.begin() + std::ptrdiff_t(canvasBitsAt));
  if (!whiteFirst) {
    const std::size_t table =
        std::min<std::size_t>(std::size_t(plat::DibPaletteSize(*sh)), std::size_t(plat::DibPaletteSize(*ch)));
    // The copied pixels are indexes into the source's table, so that table must come along, cut to
    // the room the canvas has.
    std::memcpy(packed.data() + 40, s + 40, table);
  }
  const int usedBits = bits == 1 ? sh->width % 8 : bits == 4 ? (sh->width % 2) * 4 : 0;
  for (int canvasRow = 0; canvasRow < ch->height; ++canvasRow) {
    packed.resize(packed.size() + canvasStride, fill);
    const int row = canvasRow - bottom;
    if (row < 0 || row >= sh->height) continue;
    const std::uint8_t* from = s + sourceBitsAt + sourceStride * std::size_t(row);
    // Taken afresh for each row, after the resize that appended it.
    std::uint8_t* to = packed.data() + packed.size() - canvasStride + std::size_t(byteOffset);
    if (whiteFirst) {
      for (std::size_t i = 0; i < rowLength; ++i) to[i] = std::uint8_t(~from[i]);
    } else {
      std::memcpy(to, from, rowLength);
    }
    // Must follow the copy, since inverting also flips the unused bits. A 1-bit width of 10 uses 2
    // bits of the last byte, so the mask is 0x3F.
    if (usedBits != 0) to[rowLength - 1] |= std::uint8_t(0xFF >> usedBits);
    // The rest of the source's stored row, as far as the canvas row goes.
    std::fill(to + rowLength, to + std::min(sourceStride, canvasStride - std::size_t(byteOffset)), fill);
  }
  // Whatever the canvas holds past its rows stays.
  packed.insert(packed.end(),
                canvas->packed.begin() + std::ptrdiff_t(canvasBitsAt + canvasStride * std::size_t(ch->height)),
                canvas->packed.end());
  return std::make_unique<IKImage>(std::move(packed));
}

void RotatePicture(PictureHandle* picture, int angle, int mode1, int mode2, int flag) {
  if (!picture) return;
  IKRotationResult result = IKRotation(picture->get(), angle, mode1, mode2, 255, 255, 255, flag);
  if (result.turned) {
    IKFreeMemory(*picture);
    *picture = std::move(result.turned);
  }
  // Released whether or not the turn succeeded.
  IKFreeMemory(result.other);
}

}  // namespace scan
