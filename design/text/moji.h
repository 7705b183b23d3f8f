#pragma once
// One character of a text object as an outline: the path the font engine records for it (its
// first four points are the character's cell, top-left, top-right, bottom-right, bottom-left),
// its underline bar, and the two extents layout needs. Text objects scale, shear, turn, mirror
// and move these glyphs, then replay the points after the cell as paths.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"

namespace plat {
class Dc;
}

// Whole units of a double, saturated to the 32-bit range (NaN gives 0), and a 32-bit sum that
// wraps rather than overflows: layout arithmetic on whatever a label file holds stays defined
// (results past the coordinate range are refused where geometry is committed).
std::int32_t TruncToInt(double v);
inline std::int32_t WrapInt(long long v) { return std::int32_t(std::uint32_t(std::uint64_t(v))); }
// Width and height of a rectangle without overflow, whatever its edges.
inline long long WidthOf(const plat::Rect& r) { return (long long)r.right - r.left; }
inline long long HeightOf(const plat::Rect& r) { return (long long)r.bottom - r.top; }

// The number of cell points every glyph path starts with; drawing and conversion skip them.
inline constexpr int kGlyphCellPoints = 4;

class CMoji {
 public:
  CMoji() = default;
  virtual ~CMoji() = default;
  CMoji(const CMoji&) = default;
  CMoji& operator=(const CMoji&) = default;

  // Records the character as `dc` draws it with its selected font at (0, 0), the advance in
  // place of the background's right edge, and the underline bar from the outline metrics.
  void CreateOutline(std::u16string_view character, plat::Dc& dc, bool vertical);
  // From recording size (em height `em`) to the text's height and width ratio, with italic.
  void FitToCell(double height, double widthRatio, bool italic, bool vertical, int em);
  void Scale(double height, double widthRatio, double em, bool vertical, bool italic);
  void Slant(double reference, int angle, bool vertical);
  // About (cx, cy); a positive angle turns counter-clockwise on paper.
  void Rotate(int cx, int cy, int angle);
  // A half turn inside the glyph's own cell.
  void Rotate180();
  void Mirror(int x);
  void Offset(int dx, int dy);

  // Rounds to the nearest integer, halves upward.
  static std::int32_t R(double v);

  std::int32_t m_nExtent = 0;
  std::int32_t m_nAdvance = 0;
  std::vector<plat::Point> m_pPoints;
  std::vector<std::uint8_t> m_pTypes;
  std::int32_t m_nCount = 0;
  // The underline bar as recorded, and the same corners carried through every transform.
  std::array<plat::Point, 4> m_ptCell{};
  std::array<plat::Point, 4> m_ptCorner{};

 private:
  template <class F>
  void ForEachPoint(F f);
};
