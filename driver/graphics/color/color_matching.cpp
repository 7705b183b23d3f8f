#include "driver/graphics/color/color_matching.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "driver/graphics/color/row_parts.h"

namespace qlgdi {
namespace {

bool IsBlackOrWhite(const std::uint8_t* p) {
  return (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
}

}  // namespace

std::unique_ptr<plat::ColorTransform> SetUpColorMatching(std::span<const std::u16string_view> profiles,
                                                         int icmIntent, int icmProfile, plat::PixelOrder order) {
  if (icmProfile < 0 || std::size_t(icmProfile) >= profiles.size()) return nullptr;
  plat::RenderingIntent intent;
  switch (icmIntent) {
    case 1: intent = plat::RenderingIntent::Saturation; break;
    case 2: intent = plat::RenderingIntent::Perceptual; break;
    case 3: intent = plat::RenderingIntent::RelativeColorimetric; break;
    case 4: intent = plat::RenderingIntent::AbsoluteColorimetric; break;
    default: return nullptr;
  }
  return plat::ColorTransform::Create(plat::kStandardColorSpaceProfile, profiles[std::size_t(icmProfile)], intent,
                                       order);
}

bool TranslateBandRuns(const plat::ColorTransform& transform, const std::uint8_t* source, std::uint8_t* destination,
                       int width, int rows, int bytesPerRow) {
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* in = source + std::size_t(y) * std::size_t(bytesPerRow);
    std::uint8_t* out = destination + std::size_t(y) * std::size_t(bytesPerRow);
    int x = 0;
    while (x < width) {
      if (IsBlackOrWhite(in + 3 * x)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && !IsBlackOrWhite(in + 3 * x)) ++x;
      transform.Translate(in + 3 * start, out + 3 * start, std::size_t(x - start));
    }
  }
  return true;
}

bool MatchBandColors(const plat::ColorTransform* transform, std::uint8_t* bits, int width, int height,
                     int bytesPerRow, std::vector<std::uint8_t>& work) {
  if (bits == nullptr || width <= 0 || height <= 0 || bytesPerRow < 3 * width) return false;
  if (transform == nullptr) return true;
  const std::size_t rowBytes = std::size_t(bytesPerRow);
  const std::size_t workRows = work.size() / rowBytes;
  if (workRows == 0) return false;
  // Rows are matched in parts on threads of their own, each part in chunks through its own share
  // of the work buffer.
  const int parts = int(std::min<std::size_t>(std::size_t(BandParts(std::size_t(width) * std::size_t(height))), workRows));
  const int shareRows = int(std::min<std::size_t>(workRows / std::size_t(parts), std::size_t(height)));
  std::atomic<bool> ok{true};
  ForEachRowPart(height, parts, 1, [&](int part, int first, int count) {
    std::uint8_t* share = work.data() + std::size_t(part) * std::size_t(shareRows) * rowBytes;
    for (int done = 0; done < count; done += shareRows) {
      const int rows = std::min(shareRows, count - done);
      std::uint8_t* band = bits + std::size_t(first + done) * rowBytes;
      std::memcpy(share, band, std::size_t(rows) * rowBytes);
      if (!TranslateBandRuns(*transform, band, share, width, rows, bytesPerRow)) {
        ok = false;
        return;
      }
      std::memcpy(band, share, std::size_t(rows) * rowBytes);
    }
  });
  return ok;
}

}  // namespace qlgdi
