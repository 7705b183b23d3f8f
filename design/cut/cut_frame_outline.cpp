// The outlines of the cut shapes' eight kinds: point counts, points and path point types for a
// rectangle, before any turning.
#include <algorithm>
#include <array>
#include <cmath>

#include "design/cut/draw_cut_frame.h"

using plat::Point;

namespace {

int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }
// Products in 32 bits as the stored shapes were computed: wrapping, then truncating division.
int MulDiv32(int a, int b, int d) { return std::int32_t(std::uint32_t(a) * std::uint32_t(b)) / d; }

struct Entry {
  int x, y;
  std::uint8_t type;
};

// The rounded triangle in thousandths of the rectangle (its y moved down by 60 thousandths).
constexpr std::array<Entry, 40> kTriangle = {{
    {500, 0, 6},    {512, 0, 4},    {523, 3, 4},    {532, 9, 4},    {541, 15, 4},   {548, 23, 4},   {554, 32, 4},
    {989, 785, 2},  {994, 793, 4},  {997, 802, 4},  {998, 811, 4},  {1000, 822, 4}, {998, 834, 4},  {994, 846, 4},
    {989, 855, 4},  {982, 864, 4},  {973, 870, 4},  {965, 875, 4},  {956, 879, 4},  {944, 879, 4},  {56, 879, 2},
    {44, 879, 4},   {35, 875, 4},   {27, 870, 4},   {18, 864, 4},   {11, 855, 4},   {6, 846, 4},    {2, 834, 4},
    {0, 822, 4},    {2, 811, 4},    {3, 802, 4},    {6, 793, 4},    {11, 785, 4},   {446, 32, 2},   {452, 23, 4},
    {459, 15, 4},   {468, 9, 4},    {477, 3, 4},    {488, 0, 4},    {500, 0, 5},
}};

}  // namespace

int CDrawCutFrame::PercentOf(int length, double percent) {
  const double v = std::trunc(length * percent / 100);
  return std::isnan(v) ? 0 : int(std::clamp(v, -2147483648.0, 2147483647.0));
}

int CDrawCutFrame::GetOutlinePointCount() const {
  switch (m_nKind) {
    case kRectangle: return 4;
    case kRoundRect: return 17;
    case kEllipse: return 13;
    case kRoundTriangle: return 40;
    case kRightArrow: case kLeftArrow: return 8;
    case kLine: return 2;
    case kTabbedRect: return 23;
    default: return 0;
  }
}

void CDrawCutFrame::BuildOutline(Point* p, std::uint8_t* t, int count, int L, int T, int R, int B, int cw, int ch,
                                 double headPosition, double shaftInset) {
  if (count < GetOutlinePointCount() || count == 0) return;
  const int w = Sub(R, L), h = Sub(B, T);
  // A corner wider than the shorter side is drawn as one of the shorter side in both directions.
  const int m = std::min(w, h);
  if (cw > m) cw = ch = m;
  auto put = [&](int i, int x, int y, std::uint8_t type) {
    p[i] = {x, y};
    t[i] = type;
  };
  auto relative = [&](int i, int x, int y, std::uint8_t type) { put(i, Add(L, x), Add(T, y), type); };
  switch (m_nKind) {
    case kRectangle:
      put(0, L, T, 6);
      put(1, R, T, 2);
      put(2, R, B, 2);
      put(3, L, B, 3);
      break;
    case kRoundRect: {
      const int rx = cw / 2, ry = ch / 2, kx = MulDiv32(555, rx, 1000), ky = MulDiv32(445, ry, 1000);
      const std::array<Point, 17> q = {{{w, ry}, {w, ky}, {w - rx + kx, 0}, {w - rx, 0}, {rx, 0}, {rx - kx, 0},
                                        {0, ky}, {0, ry}, {0, h - ry}, {0, h - ky}, {rx - kx, h}, {rx, h},
                                        {w - rx, h}, {w - rx + kx, h}, {w, h - ky}, {w, h - ry}, {w, ry}}};
      for (int i = 0; i < 17; ++i) {
        const std::uint8_t type = i == 0 ? 6 : (i % 4 == 0 ? 2 : 4);
        relative(i, q[std::size_t(i)].x, q[std::size_t(i)].y, i == 16 ? std::uint8_t(type | 1) : type);
      }
      break;
    }
    case kEllipse: {
      const int rx = w / 2, ry = h / 2, kx = MulDiv32(555, rx, 1000), ky = MulDiv32(445, ry, 1000);
      const std::array<Point, 13> q = {{{w, ry}, {w, ky}, {rx + kx, 0}, {rx, 0}, {w - rx - kx, 0}, {0, ky}, {0, ry},
                                        {0, h - ky}, {w - rx - kx, h}, {rx, h}, {rx + kx, h}, {w, h - ky}, {w, ry}}};
      for (int i = 0; i < 13; ++i) relative(i, q[std::size_t(i)].x, q[std::size_t(i)].y, i == 0 ? 6 : (i == 12 ? 5 : 4));
      break;
    }
    case kRoundTriangle:
      for (int i = 0; i < 40; ++i) {
        const Entry& e = kTriangle[std::size_t(i)];
        put(i, Add(MulDiv32(e.x, w, 1000), L), Add(MulDiv32(e.y + 60, h, 1000), T), e.type);
      }
      break;
    case kRightArrow:
    case kLeftArrow: {
      const double a = m_nKind == kLeftArrow ? headPosition : 100 - headPosition;
      const int inset = PercentOf(h, shaftInset);
      const int yt = Add(T, inset), yb = Sub(B, inset), xh = Add(L, PercentOf(w, a)), ym = Sub(B, h / 2);
      put(0, R, yt, 6);
      put(1, xh, yt, 2);
      put(2, xh, T, 2);
      put(3, L, ym, 2);
      put(4, xh, B, 2);
      put(5, xh, yb, 2);
      put(6, R, yb, 2);
      put(7, R, yt, 3);
      const int flips = (m_bMirror != 0 ? 1 : 0) + (m_nKind == kRightArrow ? 1 : 0);
      if (flips == 1) {
        for (int i = 0; i < 8; ++i) p[i].x = Sub(Add(L, R), p[i].x);
      }
      break;
    }
    case kLine: {
      const Point s = m_ptLineStart;
      if (s.x == L && s.y == B) m_nLineDirection = 0;
      else if (s.x == L && s.y == T) m_nLineDirection = 1;
      else if (s.x == R && s.y == B) m_nLineDirection = 2;
      else if (s.x == R && s.y == T) m_nLineDirection = 3;
      const bool held = (m_nLastKeyFlags & 4) != 0 && m_nLastHandle != 9;
      Point a, b;
      switch (m_nLineDirection) {
        case 0: a = {L, B}; b = held ? Point{L, T} : Point{R, T}; break;
        case 1: a = {L, T}; b = held ? Point{R, T} : Point{R, B}; break;
        case 2: a = {R, B}; b = held ? Point{L, B} : Point{L, T}; break;
        case 3: a = {R, T}; b = held ? Point{R, B} : Point{L, B}; break;
        // Only a record read without its extended fields gets here: the line runs corner to
        // corner, as a new one does.
        default: a = {L, T}; b = {R, B}; break;
      }
      put(0, a.x, a.y, 6);
      put(1, b.x, b.y, 3);
      break;
    }
    case kTabbedRect: {
      int s = 150, n = 22;
      if (h < 150) s = 30, n = 10;
      else if (h < 300) s = 50, n = 12;
      else if (h < 450) s = 100, n = 16;
      const int xt = Sub(R, 30), yt = Sub(Add(T, h / 2), s / 2);
      put(0, L, T, 6);
      put(1, xt, T, 2);
      put(2, xt, yt, 2);
      put(3, R, yt, 2);
      put(4, R, Add(yt, s), 2);
      put(5, xt, Add(yt, s), 2);
      put(6, xt, B, 2);
      put(7, L, B, 2);
      put(8, L, T, 3);
      for (int i = 9; i <= 22; ++i) put(i, xt, yt, 0);
      put(9, xt, Add(yt, s == 100 ? 15 : 10), 6);
      put(10, xt, Add(p[9].y, 10), 2);
      for (int k = 11; k < n; k += 2) {
        put(k, xt, Add(p[k - 1].y, 10), 6);
        put(k + 1, xt, Add(p[k].y, 10), 2);
      }
      t[n] = 3;
      break;
    }
    default: break;
  }
}
