#include "driver/graphics/color/color_matching.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "driver/graphics/color/row_parts.h"

namespace qlgdi {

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

namespace {

// The colours a band has translated, each in the slot a hash of its 24 bits picks: a photograph
// shows its colours again and again, and finding one costs a small part of translating it. The
// transform gives a colour the same result wherever it lies, so a colour found here comes out as
// the transform makes it. Colours not found are gathered and translated together.
class TranslatedColours {
 public:
  explicit TranslatedColours(const plat::ColorTransform& transform) : transform_(transform), slots_(kSlots) {}

  // The colour 0x00BBGGRR of the pixel at `in` into the pixel at `out`.
  void Put(std::uint32_t colour, const std::uint8_t* in, std::uint8_t* out) {
    const std::uint32_t key = 0x01000000u | colour;
    const Slot& slot = slots_[SlotOf(key)];
    if (slot.key == key) {
      std::memcpy(out, &slot.value, 3);
      return;
    }
    std::memcpy(missIn_ + 3 * misses_, in, 3);
    missOut_[misses_] = out;
    missKey_[misses_] = key;
    if (++misses_ == kBatch) Flush();
  }

  void Flush() {
    if (misses_ == 0) return;
    std::uint8_t translated[3 * kBatch];
    transform_.Translate(missIn_, translated, std::size_t(misses_));
    for (int i = 0; i < misses_; ++i) {
      const std::uint8_t* t = translated + 3 * i;
      std::memcpy(missOut_[i], t, 3);
      Slot& slot = slots_[SlotOf(missKey_[i])];
      slot.key = missKey_[i];
      std::memcpy(&slot.value, t, 3);
    }
    misses_ = 0;
  }

 private:
  static constexpr int kSlotBits = 16;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr int kBatch = 256;
  struct Slot {
    std::uint32_t key = 0;  // 0x01BBGGRR of the colour held; 0 while empty
    std::uint32_t value = 0;  // its translation, in the same byte order
  };
  static std::size_t SlotOf(std::uint32_t key) { return (key * 2654435761u) >> (32 - kSlotBits); }

  const plat::ColorTransform& transform_;
  std::vector<Slot> slots_;
  std::uint8_t missIn_[3 * kBatch];
  std::uint8_t* missOut_[kBatch];
  std::uint32_t missKey_[kBatch];
  int misses_ = 0;
};

}  // namespace

bool TranslateBandRuns(const plat::ColorTransform& transform, const std::uint8_t* source, std::uint8_t* destination,
                       int width, int rows, int bytesPerRow) {
  TranslatedColours colours(transform);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* in = source + std::size_t(y) * std::size_t(bytesPerRow);
    std::uint8_t* out = destination + std::size_t(y) * std::size_t(bytesPerRow);
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      // Pixels other than a row's last are read as 4-byte words, the spare byte the next pixel's.
      std::uint32_t colour;
      if (x + 1 < width) {
        std::memcpy(&colour, in, 4);
        colour &= 0x00FFFFFFu;
      } else {
        colour = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16;
      }
      if (colour != 0 && colour != 0x00FFFFFFu) colours.Put(colour, in, out);
    }
  }
  colours.Flush();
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
