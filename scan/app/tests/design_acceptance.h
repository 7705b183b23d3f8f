#pragma once
// The design window's acceptance of a transfer block (its own parser, apart from the scan
// application's types), for tests that play the design window's socket.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct AcceptedSymbol {
  std::int32_t count = 0;
  std::vector<std::int32_t> xs, ys;
  std::vector<std::uint8_t> types;
};

// What the design window takes from the block, or none when it refuses it.
std::optional<AcceptedSymbol> AcceptLikeTheDesignWindow(std::span<const std::uint8_t> block);
// The most bytes the design window reads of one message.
std::size_t DesignWindowMessageLimit();
