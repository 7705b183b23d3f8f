/*
 * Turns a transfer block into separate x, y and type lists through ParseSymbolTransfer; a block
 * the parser refuses gives no value instead of a partly filled symbol.
 */
#include "scan/app/tests/design_acceptance.h"

#include "libs/scanlink/symbol_payload.h"

std::optional<AcceptedSymbol> AcceptLikeTheDesignWindow(std::span<const std::uint8_t> block) {
  const auto symbol = ParseSymbolTransfer(block);
  if (!symbol) return std::nullopt;
  AcceptedSymbol accepted;
  accepted.count = symbol->count;
  for (const auto& p : symbol->points) {
    accepted.xs.push_back(p.x);
    accepted.ys.push_back(p.y);
  }
  accepted.types = symbol->types;
  return accepted;
}

std::size_t DesignWindowMessageLimit() { return kSymbolTransferSize; }
