#pragma once
// The driver's merge of a DEVMODE the application wrote, shared by the DEVMODE writers.

#include <cstdint>
#include <span>
#include <vector>

namespace plat {
class SpoolPrinter;
}

// Lets the printer's driver merge `input` into `output` (they may be the same bytes), then
// clears the driver's answer word. False when there is no printer or the driver refused.
bool MergeDevMode(plat::SpoolPrinter* printer, std::span<std::uint8_t> output, std::span<const std::uint8_t> input);

// Used-ink mask of a colour job: bit p for each used ink at position p of the print order, bit
// 15 for a used ink outside it. `usedColor` is indexed by ink colour (1..15).
std::uint16_t UsedInkMask(std::span<const int> usedColor, std::span<const int> inkOrder);
int UsedInkCount(std::span<const int> usedColor);
