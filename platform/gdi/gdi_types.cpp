/*
 * Answers GDI's fixed questions by value: hatch patterns, stock pens and brushes, raster
 * operations on single colours, and device capabilities. Raster operations work bitwise on 24-bit
 * colours and clear the top byte of the result. Nothing here keeps state between calls, so the
 * functions can be called in any order.
 */
#include "platform/gdi/gdi_types.h"

namespace plat {

std::uint8_t HatchRow(std::uint32_t hatch, int y) {
  static constexpr std::uint8_t kHatches[6][8] = {
      {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
      {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, top left to bottom right
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
      {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
  };
  // An unknown hatch falls back to horizontal. Masking with 7 repeats the pattern every eight
  // rows, above the origin too: y = -1 reads row 7.
  return kHatches[hatch <= HS_DIAGCROSS ? hatch : 0][y & 7];
}

Brush StockBrush(int id) {
  switch (id) {
    case LTGRAY_BRUSH: return Brush::Solid(Rgb(192, 192, 192));
    case GRAY_BRUSH: return Brush::Solid(Rgb(128, 128, 128));
    case DKGRAY_BRUSH: return Brush::Solid(Rgb(64, 64, 64));
    case BLACK_BRUSH: return Brush::Solid(0);
    case NULL_BRUSH: return Brush::Null();
    case DC_BRUSH: return Brush::Solid(Rgb(255, 255, 255));
    // Ids that name no brush also get white, so a caller that must tell them apart asks
    // IsStockBrush first.
    default: return Brush::Solid(Rgb(255, 255, 255));
  }
}

Pen StockPen(int id) {
  switch (id) {
    case WHITE_PEN: return Pen::Create(PS_SOLID, 0, Rgb(255, 255, 255));
    case NULL_PEN: return Pen::Create(PS_NULL, 0, 0);
    // BLACK_PEN, DC_PEN and unknown ids all end here as a black pen.
    default: return Pen::Create(PS_SOLID, 0, 0);
  }
}

bool IsStockPen(int id) { return id == WHITE_PEN || id == BLACK_PEN || id == NULL_PEN || id == DC_PEN; }
bool IsStockBrush(int id) { return (id >= WHITE_BRUSH && id <= NULL_BRUSH) || id == DC_BRUSH; }

// For example, rop2 7 gives table 6 (binary 0110), which joins ~pen & dst with pen & ~dst: an XOR.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst) {
  // The low four bits of (rop2 - 1) are the truth table: bit (pen * 2 + dst).
  const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  std::uint32_t out = 0;
  if (table & 1) out |= ~pen & ~dst;
  if (table & 2) out |= ~pen & dst;
  if (table & 4) out |= pen & ~dst;
  if (table & 8) out |= pen & dst;
  return out & 0x00FFFFFFu;
}

std::uint32_t ApplyRop3(std::uint8_t index, std::uint32_t pat, std::uint32_t src, std::uint32_t dst) {
  switch (index) {  // the common ones without the bit loop
    case 0x00: return 0;
    case 0xFF: return 0x00FFFFFFu;
    case 0xCC: return src & 0x00FFFFFFu;
    case 0xF0: return pat & 0x00FFFFFFu;
    case 0x55: return ~dst & 0x00FFFFFFu;
    case 0x66: return (src ^ dst) & 0x00FFFFFFu;
    case 0x88: return src & dst & 0x00FFFFFFu;
    case 0xEE: return (src | dst) & 0x00FFFFFFu;
    case 0x5A: return (pat ^ dst) & 0x00FFFFFFu;
    default: break;
  }
  // Bit i of the index is the result where pattern, source and destination have the bits of i,
  // pattern highest. Index 0xB8 sets bits 3, 4, 5 and 7: the destination where the source is 1,
  // the pattern where it is 0.
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(index & (1 << i))) continue;
    const std::uint32_t p = (i & 4) ? pat : ~pat;
    const std::uint32_t s = (i & 2) ? src : ~src;
    const std::uint32_t d = (i & 1) ? dst : ~dst;
    out |= p & s & d;
  }
  return out & 0x00FFFFFFu;
}

DeviceCaps DeviceCaps::ForPixels(int width, int height, int dpiX, int dpiY) {
  DeviceCaps caps;
  caps.horzRes = width;
  caps.vertRes = height;
  caps.logPixelsX = dpiX;
  caps.logPixelsY = dpiY;
  // Millimetres are pixels * 25.4 / dpi, rounded to nearest in integers: 1080 pixels at 96 dpi
  // give 274800 / 960 = 286. The long long constants keep the products from overflowing int, and
  // the dpi test avoids dividing by zero.
  caps.horzSize = dpiX > 0 ? static_cast<int>((width * 254LL + dpiX * 5LL) / (dpiX * 10LL)) : 0;
  caps.vertSize = dpiY > 0 ? static_cast<int>((height * 254LL + dpiY * 5LL) / (dpiY * 10LL)) : 0;
  return caps;
}

int DeviceCaps::Get(int index) const {
  switch (index) {
    case TECHNOLOGY: return technology;
    case HORZSIZE: return horzSize;
    case VERTSIZE: return vertSize;
    case HORZRES: return horzRes;
    case VERTRES: return vertRes;
    case BITSPIXEL: return bitsPixel;
    case PLANES: return planes;
    // 1 bit gives 2 colours and 8 bits give 256; deeper devices report -1.
    case NUMCOLORS: return bitsPixel <= 8 ? (1 << bitsPixel) : -1;
    case LOGPIXELSX: return logPixelsX;
    case LOGPIXELSY: return logPixelsY;
    // A zero physical size means none was set, so the printable resolution serves as the page
    // size.
    case PHYSICALWIDTH: return physicalWidth ? physicalWidth : horzRes;
    case PHYSICALHEIGHT: return physicalHeight ? physicalHeight : vertRes;
    case PHYSICALOFFSETX: return physicalOffsetX;
    case PHYSICALOFFSETY: return physicalOffsetY;
    default: return 0;
  }
}

}  // namespace plat
