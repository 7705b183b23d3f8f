#pragma once
// The page block that follows the header of every label file: 1296 bytes as written now, and
// the sizes of the older forms that the converters read.

#include <array>
#include <cstddef>
#include <cstdint>

struct PageRecord {
  static constexpr std::size_t kSize = 1296;
  std::array<std::uint8_t, kSize> bytes{};
};

// Offsets of the current record.
namespace page_record {
inline constexpr std::size_t kPageLength = 0, kPageWidth = 4, kPageLengthMm = 8, kPageWidthMm = 12, kZoom = 16,
                             kScalePercent = 20, kUnitFactor = 24, kGridPitch = 28, kLayoutMode = 32,
                             kOutputMode = 36, kGridVisible = 40, kGridSnap = 42, kModelFlags = 48,
                             kOrientation = 56, kRecordRow = 60, kLinkFile = 64, kStripCount = 576,
                             kColorAdjust = 580, kBackColor = 612, kSheetColor = 616, kGridColor = 620,
                             kGuideColor = 624, kLabelColor = 628, kSheet = 632, kLinkKey = 664;
inline constexpr std::size_t kLinkFileChars = 256, kLinkKeyChars = 32, kColorAdjustCount = 16;

// Size of the record stored with a version code; 0 for a code that is not a label file's.
constexpr std::size_t SizeForVersion(int code) {
  if (code == 1 || code == 2) return 240;
  if (code >= 3 && code <= 6) return 496;
  if ((code >= 100 && code <= 102) || code == 1000 || code == 1100) return 932;
  if (code == 1200 || code == 1310 || code == 1400 || code == 1410) return 1412;
  if (code == 1600 || code == 1700) return 1424;
  if (code == 2000) return 1304;
  if (code == 2100 || code == 2200 || code == 2300) return 1296;
  return 0;
}
}  // namespace page_record
