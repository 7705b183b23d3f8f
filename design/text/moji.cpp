// The character outline: recording through a path bracket and the transforms of its points.
#include "design/text/moji.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/dc.h"

using plat::Point;

namespace {
constexpr double kPi = 3.141592653589793;
}

std::int32_t TruncToInt(double v) {
  if (v != v) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return std::int32_t(v);
}

namespace {

// Halves upward whatever the sign: truncating v + 0.5 would move negative coordinates (turns
// about a centre) one unit toward zero. The floor is taken on the integer, with no call to the
// maths library, and inline in the transforms: every point of every glyph comes here at every
// paint, several times while a box fits its text.
inline std::int32_t RoundHalfUp(double v) {
  const double x = v + 0.5;
  if (x != x) return 0;
  if (x <= -2147483648.0) return INT32_MIN;
  if (x >= 2147483647.0) return INT32_MAX;
  const auto t = static_cast<std::int64_t>(x);
  return static_cast<std::int32_t>(static_cast<double>(t) > x ? t - 1 : t);
}

// A point's two coordinates scaled and rounded at once, as RoundHalfUp rounds each; a point
// whose results are not numbers or leave the 32-bit range takes the one-at-a-time road.
inline void ScalePoint(Point& p, double sx, double sy) {
#if defined(__SSE2__)
  const __m128d v =
      _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_set_epi32(0, 0, p.y, p.x)), _mm_set_pd(sy, sx)), _mm_set1_pd(0.5));
  const __m128d inRange =
      _mm_and_pd(_mm_cmpgt_pd(v, _mm_set1_pd(-2147483648.0)), _mm_cmplt_pd(v, _mm_set1_pd(2147483647.0)));
  if (_mm_movemask_pd(inRange) == 3) {
    const __m128i t = _mm_cvttpd_epi32(v);
    // -1 where truncation went above the value (negative fractions): the floor is one lower.
    const __m128i above = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(t), v)), _MM_SHUFFLE(3, 3, 2, 0));
    const __m128i r = _mm_add_epi32(t, above);
    p = {_mm_cvtsi128_si32(r), _mm_cvtsi128_si32(_mm_srli_si128(r, 4))};
    return;
  }
#endif
  p = {RoundHalfUp(p.x * sx), RoundHalfUp(p.y * sy)};
}

}  // namespace

std::int32_t CMoji::R(double v) { return RoundHalfUp(v); }

template <class F>
void CMoji::ForEachPoint(F f) {
  for (Point& p : m_pPoints) f(p);
  for (Point& p : m_ptCorner) f(p);
}

void CMoji::CreateOutline(std::u16string_view character, plat::Dc& dc, bool vertical) {
  dc.BeginPath();
  dc.TextOut(0, 0, character);
  dc.EndPath();
  m_pPoints.clear();
  m_pTypes.clear();
  dc.GetPath(m_pPoints, m_pTypes);
  m_nCount = std::int32_t(m_pPoints.size());
  if (m_nCount >= kGlyphCellPoints) {
    plat::Size extent;
    if (dc.GetTextExtentPoint32(character, &extent)) m_pPoints[1].x = m_pPoints[2].x = extent.cx;
  }
  plat::OutlineTextMetrics otm;
  int cellHeight = 0, underscore = 0;
  if (dc.GetOutlineTextMetrics(&otm) != 0) {
    cellHeight = otm.otmTextMetrics.tmHeight;
    underscore = otm.otmsUnderscoreSize;
  } else {
    // A face without outline metrics: a bar of no height along the cell's bottom edge.
    plat::TextMetrics tm;
    if (dc.GetTextMetrics(&tm)) cellHeight = tm.tmHeight;
  }
  const int right = m_nCount >= 2 ? m_pPoints[1].x : 0;
  const int top = vertical ? 0 : cellHeight - underscore + 1;
  const int bottom = vertical ? underscore + 1 : cellHeight + 1;
  m_ptCell = {Point{0, top}, Point{right, top}, Point{right, bottom}, Point{0, bottom}};
  m_ptCorner = m_ptCell;
}

void CMoji::Scale(double h, double w, double n, bool vertical, bool italic) {
  double sx, sy = h / n;
  if (!vertical) {
    sx = h * w / (100.0 * n);
  } else {
    sx = 100.0 * h / (w * n);
    if (italic) sy = h * (w - 100.0 * std::tan(15.0 * kPi / 180.0)) / (w * n);
  }
  ForEachPoint([&](Point& p) { ScalePoint(p, sx, sy); });
}

void CMoji::Slant(double reference, int angle, bool vertical) {
  const double t = std::tan(angle * kPi / 180.0);
  for (Point& p : m_pPoints) {
    if (vertical) p.y = WrapInt(p.y + (long long)R(p.x * t));
    else p.x = WrapInt(p.x + (long long)R((reference - p.y) * t));
  }
}

void CMoji::FitToCell(double h, double w, bool italic, bool vertical, int em) {
  h = std::max(1.0, h);
  w = std::max(1.0, w);
  Scale(h, w, em, vertical, italic);
  // A path shorter than its cell (nothing the font engine could record) has no extent.
  if (m_nCount < (vertical ? 3 : 2)) {
    m_nAdvance = m_nExtent = 0;
    return;
  }
  if (!vertical) {
    m_nAdvance = m_pPoints[1].x;
    if (italic) Slant(h, 15, false);
    m_nExtent = m_pPoints[1].x;
    return;
  }
  if (italic) Slant(m_pPoints[1].x, 15, true);
  m_nExtent = m_pPoints[2].y;
  m_nAdvance = m_pPoints[2].x;
  const int d = R((h - m_pPoints[2].y) * 0.5);
  ForEachPoint([d](Point& p) { p.y = WrapInt((long long)p.y + d); });
}

void CMoji::Rotate(int cx, int cy, int angle) {
  if (angle % 360 == 0) return;
  const double a = -double(angle) * kPi / 180.0;  // a damaged angle may be INT_MIN
  ForEachPoint([&](Point& p) {
    const double dx = double(p.x) - cx, dy = double(p.y) - cy;
    const double r = std::sqrt(dx * dx + dy * dy), theta = std::atan2(dy, dx) + a;
    p = {WrapInt((long long)R(r * std::cos(theta)) + cx), WrapInt((long long)R(r * std::sin(theta)) + cy)};
  });
}

void CMoji::Rotate180() {
  if (m_nCount < 3) return;
  const Point a = m_pPoints[0], b = m_pPoints[2];
  ForEachPoint([&](Point& p) {
    p = {WrapInt((long long)a.x + b.x - p.x), WrapInt((long long)a.y + b.y - p.y)};
  });
}

void CMoji::Mirror(int x) {
  ForEachPoint([x](Point& p) { p.x = WrapInt(2LL * x - p.x); });
}

void CMoji::Offset(int dx, int dy) {
  ForEachPoint([dx, dy](Point& p) { p = {WrapInt((long long)p.x + dx), WrapInt((long long)p.y + dy)}; });
}
