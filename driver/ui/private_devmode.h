/*
 * Declares the value types for the private printer block and its halftone and colour data, with
 * their stored sizes. PrivateDevMode nests a DevHtInfo, which nests an HtColorInfo built of
 * CieChroma triples, and each starts out as zeros. Read builds a struct from the bytes at an
 * offset and Write puts it back, while the Default functions supply the starting values, for the
 * private block partly from a ModelTable.
 */
#pragma once
// PrivateDevMode, the 192-byte per-printer block kept as the printer data value
// "Private DevMode" and never handed to applications, and the halftone records it and
// ExtDMode carry (colour adjustment, halftone set-up).

#include <array>
#include <cstdint>

#include "driver/ui/model_table.h"
#include "platform/base/le_bytes.h"

// Sizes in the stored bytes, not of the structs: 192 is the 132 of the halftone record plus 15
// four-byte integers.
inline constexpr std::size_t kPrivateDevModeSize = 192;
inline constexpr std::size_t kDevHtInfoSize = 132;
inline constexpr std::size_t kColorAdjustmentSize = 24;

// Chromaticity x, y and luminance Y in units of 1/10000 (four implied decimals).
struct CieChroma {
  std::int32_t x = 0, y = 0, Y = 0;
  bool operator==(const CieChroma&) const = default;
};

struct HtColorInfo {
  CieChroma Red, Green, Blue, Cyan, Magenta, Yellow, AlignmentWhite;
  std::int32_t RedGamma = 0, GreenGamma = 0, BlueGamma = 0;
  std::int32_t MagentaInCyanDye = 0, YellowInCyanDye = 0, CyanInMagentaDye = 0;
  std::int32_t YellowInMagentaDye = 0, CyanInYellowDye = 0, MagentaInYellowDye = 0;
  bool operator==(const HtColorInfo&) const = default;
};

struct DevHtInfo {
  std::uint32_t HTFlags = 0;
  std::uint32_t HTPatternSize = 0;
  std::uint32_t DevPelsDPI = 0;
  HtColorInfo ColorInfo;

  static DevHtInfo Read(plat::ConstByteSpan b, std::size_t offset);
  void Write(plat::ByteSpan b, std::size_t offset) const;
  bool operator==(const DevHtInfo&) const = default;
};

struct ColorAdjustment {
  // A plain object has caSize 0; DefaultColorAdjustment sets it to 24 and Read takes it from the
  // bytes unchecked.
  std::uint16_t caSize = 0, caFlags = 0, caIlluminantIndex = 0;
  std::uint16_t caRedGamma = 0, caGreenGamma = 0, caBlueGamma = 0;
  std::uint16_t caReferenceBlack = 0, caReferenceWhite = 0;
  std::int16_t caContrast = 0, caBrightness = 0, caColorfulness = 0, caRedGreenTint = 0;

  static ColorAdjustment Read(plat::ConstByteSpan b, std::size_t offset);
  void Write(plat::ByteSpan b, std::size_t offset) const;
  bool operator==(const ColorAdjustment&) const = default;
};

struct PrivateDevMode {
  // Declared in block order, but Read and Write go by their own lists: a new or moved field needs
  // both of those changed.
  DevHtInfo pdmHalftone;
  std::int32_t pdmSheetWidth = 0;
  std::int32_t pdmSheetLength = 0;
  std::int32_t pdmMinWidth = 0;
  std::int32_t pdmMinLength = 0;
  std::int32_t pdmMaxWidth = 0;
  std::int32_t pdmMaxLength = 0;
  std::int32_t pdmDebugMessages = 0;
  std::int32_t pdmDebugLog = 0;
  std::int32_t pdmUnused164 = 0;
  std::int32_t pdmParallel = 0;
  std::int32_t pdmStoreData = 0;
  std::int32_t pdmMakerMachine = 0;
  std::int32_t pdmWideExtent = 0;
  std::int32_t pdmDpi = 0;
  std::int32_t pdmUnused188 = 0;

  // `b` holds the 192-byte block at `offset`.
  static PrivateDevMode Read(plat::ConstByteSpan b, std::size_t offset = 0);
  void Write(plat::ByteSpan b, std::size_t offset = 0) const;
  // Compares every field, the unused and debug ones included.
  bool operator==(const PrivateDevMode&) const = default;
};

DevHtInfo DefaultHalftone();
ColorAdjustment DefaultColorAdjustment();
PrivateDevMode DefaultPrivateDevMode(const ModelTable& model);
