/*
 * Turns the fixed-size record into a symbol, checking size, texts and count before the point list
 * is read.
 */
#include "libs/scanlink/symbol_payload.h"

#include <cstring>
#include <string_view>

#include "platform/base/le_bytes.h"

namespace {

// The 8-bit text of a fixed field, up to its first null.
std::string_view FieldText(std::span<const std::uint8_t> payload, std::size_t offset, std::size_t size) {
  // The field may fill its whole size without a null, so the search is bounded. The view points
  // into the payload.
  const char* p = reinterpret_cast<const char*>(payload.data() + offset);
  return {p, strnlen(p, size)};
}

}  // namespace

std::optional<TAG_SymbolData> ParseSymbolTransfer(std::span<const std::uint8_t> payload) {
  // Tested first, because the fixed offsets below rely on it.
  if (payload.size() != kSymbolTransferSize) return std::nullopt;
  if (FieldText(payload, 0, 16) != "Tavik PictSign" || FieldText(payload, 16, 16) != "Ver.0.00") return std::nullopt;
  TAG_SymbolData symbol;
  std::memcpy(symbol.header.data(), payload.data() + 36, symbol.header.size());
  symbol.count = plat::GetI32(payload, 292);
  // A count past what the record holds would read beyond it.
  if (symbol.count < 0 || symbol.count > kSymbolMaxPoints) return std::nullopt;
  symbol.points.reserve(std::size_t(symbol.count));
  symbol.types.reserve(std::size_t(symbol.count));
  for (std::int32_t i = 0; i < symbol.count; ++i) {
    // Nine bytes a point: x, y, type. Point 2 starts at 296 + 18 = 314; the last possible one,
    // 7251, ends at 65564.
    const std::size_t at = kSymbolPointsOffset + 9 * std::size_t(i);
    symbol.points.push_back({plat::GetI32(payload, at), plat::GetI32(payload, at + 4)});
    symbol.types.push_back(payload[at + 8]);
  }
  return symbol;
}
