#pragma once
// Packed DIBs held in a memory block (header, colour table, bottom-up rows): their size, colour
// count and pixel start, the palette of their colour table, and painting one into a rectangle.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/geometry.h"

namespace plat {
class Dc;
struct Palette;
}

// A packed DIB in a block of its own (what the platform's movable memory handle held).
using DibHandle = std::shared_ptr<std::vector<std::uint8_t>>;

// The header fields: a 40-byte header, else the 12-byte core header. A block too short for its
// header reads as 0.
int DIBWidth(std::span<const std::uint8_t> dib);
int DIBHeight(std::span<const std::uint8_t> dib);
int DibColorCount(std::span<const std::uint8_t> dib);
std::uint16_t DibPaletteSize(std::span<const std::uint8_t> dib);
// Where the pixels start: header size + colour table.
std::size_t DibBitsOffset(std::span<const std::uint8_t> dib);

// The palette of the DIB's colour table; false without a DIB or colour table.
bool CreateDIBPalette(const DibHandle& dib, plat::Palette& palette);
// Paints the DIB's `src` rectangle into `dest`: copied when the sizes match, else stretched.
// Returns the drawing call's scan lines; 0 without a DIB.
int PaintDIB(plat::Dc& dc, const plat::Rect& dest, const DibHandle& dib, const plat::Rect& src, const plat::Palette* palette);
