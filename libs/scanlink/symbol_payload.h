#pragma once
// The symbol the scan application sends to the design window: a fixed 65,572-byte record with a
// magic text, a version text, the symbol's 256-byte header and up to 7,252 outline points.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/geometry.h"

struct TAG_SymbolData {
  std::array<std::uint8_t, 256> header{};  // TAG_SymbolHeader as sent
  std::int32_t count = 0;
  std::vector<plat::Point> points;         // 1/10 mm
  std::vector<std::uint8_t> types;         // path point types
};

inline constexpr std::size_t kSymbolTransferSize = 65572;
inline constexpr std::size_t kSymbolPointsOffset = 296;
inline constexpr std::int32_t kSymbolMaxPoints = std::int32_t((kSymbolTransferSize - kSymbolPointsOffset) / 9);

// The symbol of a transfer record; nullopt unless the size, the magic "Tavik PictSign", the
// version "Ver.0.00" and the point count (0 .. 7,252) hold.
std::optional<TAG_SymbolData> ParseSymbolTransfer(std::span<const std::uint8_t> payload);
