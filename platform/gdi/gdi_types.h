#pragma once
// Value types and constants of the drawing layer: colours, pens, brushes, raster operations,
// mapping modes, path point types and device capabilities. The numeric values are the ones the
// stored data and the ported drawing code use, so they can be passed through unchanged.

#include <cstdint>

#include "platform/base/geometry.h"

namespace plat {

// 0x00BBGGRR. A high byte of 2 (palette-relative) draws as the RGB value of the low 24 bits; a
// high byte of 1 (palette index) draws the selected palette's entry.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr ColorRef PaletteRgb(int r, int g, int b) { return 0x02000000u | Rgb(r, g, b); }
constexpr int GetRValue(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
// The RGB that a colour reference draws with.
constexpr ColorRef DrawnRgb(ColorRef c) { return c & 0x00FFFFFFu; }
constexpr ColorRef kClrInvalid = 0xFFFFFFFFu;

// Pen styles (low nibble), end caps, joins and the geometric flag, combinable as in ExtCreatePen.
enum PenStyleBits : std::uint32_t {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
  PS_STYLE_MASK = 0x0000000F,
  PS_ENDCAP_ROUND = 0x00000000,
  PS_ENDCAP_SQUARE = 0x00000100,
  PS_ENDCAP_FLAT = 0x00000200,
  PS_ENDCAP_MASK = 0x00000F00,
  PS_JOIN_ROUND = 0x00000000,
  PS_JOIN_BEVEL = 0x00001000,
  PS_JOIN_MITER = 0x00002000,
  PS_JOIN_MASK = 0x0000F000,
  PS_COSMETIC = 0x00000000,
  PS_GEOMETRIC = 0x00010000,
  PS_TYPE_MASK = 0x000F0000,
};

// A pen: style bits as above, width in logical units (0 = one device pixel), colour.
struct Pen {
  std::uint32_t style = PS_SOLID;
  int width = 0;
  ColorRef color = 0;
  // True for pens made with the extended form (explicit caps, joins and geometric type).
  bool extended = false;

  // The classic pen: round caps and joins; dashes only while it is at most one pixel wide.
  static Pen Create(std::uint32_t style, int width, ColorRef color) {
    return Pen{style & PS_STYLE_MASK, width < 0 ? 0 : width, color, false};
  }
  // The extended pen: style, cap, join and type bits all taken as given.
  static Pen CreateExtended(std::uint32_t style, int width, ColorRef color) {
    return Pen{style, width < 0 ? 0 : width, color, true};
  }
  std::uint32_t Style() const { return style & PS_STYLE_MASK; }
  std::uint32_t EndCap() const { return style & PS_ENDCAP_MASK; }
  std::uint32_t Join() const { return style & PS_JOIN_MASK; }
  bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
  bool IsNull() const { return Style() == PS_NULL; }
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum BrushStyle : std::uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum HatchStyle : std::uint32_t {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};

struct Brush {
  std::uint32_t style = BS_SOLID;
  ColorRef color = 0;
  std::uint32_t hatch = HS_HORIZONTAL;

  static Brush Solid(ColorRef color) { return Brush{BS_SOLID, color, 0}; }
  static Brush Hatched(std::uint32_t hatch, ColorRef color) {
    return Brush{BS_HATCHED, color, hatch <= HS_DIAGCROSS ? hatch : HS_HORIZONTAL};
  }
  static Brush Null() { return Brush{BS_NULL, 0, 0}; }
  bool IsNull() const { return style == BS_NULL; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// The 8x8 hatch pattern row y of a hatch style; bit 7 is the leftmost pixel.
std::uint8_t HatchRow(std::uint32_t hatch, int y);

enum StockObject {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = NULL_BRUSH,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  DC_BRUSH = 18,
  DC_PEN = 19,
};
Brush StockBrush(int id);  // brushes 0..5; any other id gives the white brush
Pen StockPen(int id);      // pens 6..8; any other id gives the black pen
bool IsStockPen(int id);
bool IsStockBrush(int id);

// Binary raster operations of pens and brushes.
enum Rop2 : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};

// Ternary raster operations (the operation index sits in bits 16..23).
enum Rop3 : std::uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATPAINT = 0x00FB0A09,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};
constexpr std::uint8_t Rop3Index(std::uint32_t rop) { return static_cast<std::uint8_t>(rop >> 16); }
constexpr bool Rop3UsesSource(std::uint32_t rop) {
  const std::uint8_t i = Rop3Index(rop);
  return ((i >> 2) & 0x33) != (i & 0x33);
}
constexpr bool Rop3UsesPattern(std::uint32_t rop) {
  const std::uint8_t i = Rop3Index(rop);
  return ((i >> 4) & 0x0F) != (i & 0x0F);
}

// Applies a binary raster operation to 24-bit pen and destination values.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst);
// Applies a ternary raster operation index to pattern, source and destination values.
std::uint32_t ApplyRop3(std::uint8_t index, std::uint32_t pat, std::uint32_t src, std::uint32_t dst);

enum MapMode : int {
  MM_TEXT = 1,
  MM_LOMETRIC = 2,
  MM_HIMETRIC = 3,
  MM_LOENGLISH = 4,
  MM_HIENGLISH = 5,
  MM_TWIPS = 6,
  MM_ISOTROPIC = 7,
  MM_ANISOTROPIC = 8,
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };
enum StretchMode : int {
  BLACKONWHITE = 1,
  WHITEONBLACK = 2,
  COLORONCOLOR = 3,
  HALFTONE = 4,
};
enum RegionCombine : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Results of region and clip operations.
enum RegionKind : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// Point types of paths and PolyDraw.
enum PathPointType : std::uint8_t {
  PT_CLOSEFIGURE = 0x01,
  PT_LINETO = 0x02,
  PT_BEZIERTO = 0x04,
  PT_MOVETO = 0x06,
};

enum ArcDirection : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };

// DrawEdge edge kinds and border flags.
enum EdgeBits : unsigned {
  BDR_RAISEDOUTER = 0x0001,
  BDR_SUNKENOUTER = 0x0002,
  BDR_RAISEDINNER = 0x0004,
  BDR_SUNKENINNER = 0x0008,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
  BF_LEFT = 0x0001,
  BF_TOP = 0x0002,
  BF_RIGHT = 0x0004,
  BF_BOTTOM = 0x0008,
  BF_RECT = 0x000F,
  BF_MIDDLE = 0x0800,
  BF_ADJUST = 0x2000,
};

// Device capability indices.
enum DeviceCapIndex : int {
  TECHNOLOGY = 2,
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  NUMCOLORS = 24,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};
enum Technology : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };

// What a device reports about itself. Sizes in millimetres, resolutions in pixels.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int horzRes = 0;
  int vertRes = 0;
  int horzSize = 0;
  int vertSize = 0;
  int logPixelsX = 96;
  int logPixelsY = 96;
  int bitsPixel = 32;
  int planes = 1;
  int physicalWidth = 0;   // printers: the whole sheet in pixels; 0 = the printable size
  int physicalHeight = 0;
  int physicalOffsetX = 0;
  int physicalOffsetY = 0;

  // A display-like device of the given pixel size; millimetres follow from the pixels per inch.
  static DeviceCaps ForPixels(int width, int height, int dpiX = 96, int dpiY = 96);
  int Get(int index) const;
  friend bool operator==(const DeviceCaps&, const DeviceCaps&) = default;
};

// The device coordinate range the design code keeps its pages in (the 16-bit range).
constexpr int kMinDeviceCoord = -32768;
constexpr int kMaxDeviceCoord = 32767;
constexpr bool InDeviceRange(Point p) {
  return p.x >= kMinDeviceCoord && p.x <= kMaxDeviceCoord && p.y >= kMinDeviceCoord &&
         p.y <= kMaxDeviceCoord;
}

}  // namespace plat
