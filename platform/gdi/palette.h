#pragma once
// Logical palettes. This layer draws in true colour, so a palette only carries its entries for the
// code that builds one from a DIB's colour table and selects it around drawing; selecting and
// realising it change nothing on the device.

#include <cstdint>
#include <vector>

#include "platform/gdi/dib.h"

namespace plat {

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct Palette {
  std::uint16_t version = 0x300;
  std::vector<PaletteEntry> entries;

  bool IsNull() const { return entries.empty(); }
  // The palette of a DIB's colour table; an empty palette for a DIB without one.
  static Palette FromColors(const std::vector<RgbQuad>& colors) {
    Palette p;
    for (const RgbQuad& q : colors) p.entries.push_back({q.red, q.green, q.blue, 0});
    return p;
  }
  // The colour of a palette-index colour reference (high byte 1); black outside the table.
  ColorRef Resolve(ColorRef c) const {
    if ((c >> 24) != 1) return DrawnRgb(c);
    const std::size_t i = c & 0xFFFF;
    return i < entries.size() ? Rgb(entries[i].red, entries[i].green, entries[i].blue) : 0;
  }
  friend bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace plat
