// The wire-marking cut line's outlines: the point count of each kind and profile, and the
// generators that write the rounded rectangles, flags, rotatable labels, wizard bands and wizard
// flags in whole document units. Rounded corners are one Bezier each with the control offsets
// 555/1000 and 445/1000 of the radius; sharp inner corners are runs of coinciding points.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "design/cut/draw_cut_wire_marking.h"
#include "design/document/geometry_helpers.h"

using plat::Point;
using I = std::int64_t;

namespace {

constexpr std::uint8_t kMove = 6, kLine = 2, kBezier = 4, kClose = 1;

// A damaged record could ask for fold lines kilometres long. The longest fold inside the
// document's coordinate range (6.4 m) takes under 5,000 points; beyond 10,000 the outline counts
// as none.
constexpr I kMaxPoints = 10000;

// Writes points in order, never past the arrays it was given.
struct Outline {
  Point* p;
  std::uint8_t* t;
  int cap;
  int n = 0;
  void operator()(I x, I y, std::uint8_t code) {
    if (n < cap) {
      p[n] = {std::int32_t(x), std::int32_t(y)};
      t[n] = code;
    }
    ++n;
  }
};

// Control offsets of a rounded corner of radius r.
I K(I r) { return r * 555 / 1000; }
I J(I r) { return r * 445 / 1000; }

int Up(double v) { return TruncDoubleClamped(std::ceil(v)); }
I CeilDiv40(I v) { return v > 0 ? (v + 39) / 40 : -(-v / 40); }

// Fold line from s to e along x (or along y when `alongY`), at `at` on the other axis: a 24-unit
// cut then 16 uncut, the last dash fitted before e - 10; a single move-to when 20 units or less.
void Fold(Outline& out, I s, I e, I at, bool alongY) {
  auto put = [&](I v, std::uint8_t code) { alongY ? out(at, v, code) : out(v, at, code); };
  const I length = e - s;
  if (length <= 20) {
    put(s, kMove);
    return;
  }
  const I dashes = CeilDiv40(length - 20);
  put(s, kMove);
  put(s + 10, kMove);
  I x = s + 10;
  for (I i = 1; i < dashes && out.n < out.cap; ++i, x += 40) {
    put(x + 8, kMove);
    put(x + 32, kLine);
    put(x + 40, kMove);
  }
  const I limit = e - 10;
  if (limit < x + 20) {
    const I g = (e - x - 10) / 2;
    put(x + g, kMove);
    put(x + 2 * g, kLine);
    put(x + 2 * g, kMove);
  } else {
    const I end = std::min(x + 32, limit);
    put(x + 8, kMove);
    put(end, kLine);
    put(std::min(end + 8, limit), kMove);
  }
  put(e, kMove);
}

// Points of the fold line of `length` units.
I FoldPointCount(I length) { return length <= 20 ? 1 : 3 * CeilDiv40(length - 20) + 3; }

// Move-to points at the last point until the outline has `count` points: they draw nothing.
void FillTo(Outline& out, int count) {
  const Point last = out.n > 0 && out.n <= out.cap ? out.p[out.n - 1] : Point{};
  while (out.n < count) out(last.x, last.y, kMove);
}

// The rounded rectangle of kinds 0 to 2, closed.
void RoundRect(Outline& o, I L, I T, I R, I B, I r) {
  const I k = K(r), j = J(r);
  o(L, T + r, kMove);
  o(L, T + r - j, kBezier), o(L + r - k, T, kBezier), o(L + r, T, kBezier);
  o(R - r, T, kLine);
  o(R - r + k, T, kBezier), o(R, T + r - j, kBezier), o(R, T + r, kBezier);
  o(R, B - r, kLine);
  o(R, B - r + j, kBezier), o(R - r + k, B, kBezier), o(R - r, B, kBezier);
  o(L + r, B, kLine);
  o(L + r - k, B, kBezier), o(L, B - r + j, kBezier), o(L, B - r, kBezier);
  o(L, T + r, kLine | kClose);
}

// The end figure of a cable in the wizard's kinds: width E (75 % of the size across), height H,
// radii h across and v down with their control offsets.
struct EndFigure {
  I E = 0, H = 0, h = 0, v = 0, k = 0, j = 0;
};

EndFigure EllipseEnd(double size, bool truncateHeight) {
  EndFigure f;
  f.H = truncateHeight ? TruncDoubleClamped(size) : Up(size);
  f.E = Up(size * 75 / 100);
  f.h = f.E / 2;
  f.v = f.H / 2;
  f.k = K(f.h);
  f.j = J(f.v);
  return f;
}

EndFigure RoundedEnd(const CDrawCutWireMarking& w, bool rectangle) {
  EndFigure f;
  f.E = Up(w.m_dSectionVertical * 75 / 100);
  f.H = TruncDoubleClamped(w.m_dSectionHorizontal);
  const I half = std::min(f.E, f.H) / 2;
  f.h = f.v = rectangle ? std::min<I>(w.m_nSectionCornerRadius, half) : half;
  f.k = K(f.h);
  f.j = J(f.v);
  return f;
}

// The wizard's band: a full end figure at the left, the straight band of width W, the right
// half of the end figure at the right end; left open at (lastX, T + H).
void Band(Outline& o, I L, I T, I W, const EndFigure& f, I lastX) {
  const I X1 = L + f.E, X2 = L + f.E + W, H = f.H, h = f.h, v = f.v, k = f.k, j = f.j;
  o(X1 - h, T, kMove);
  o(X1 - h + k, T, kBezier), o(X1, T + v - j, kBezier), o(X1, T + v, kBezier);
  o(X1, T + H - v, kLine);
  o(X1, T + H - v + j, kBezier), o(X1 - h + k, T + H, kBezier), o(X1 - h, T + H, kBezier);
  o(L + h, T + H, kLine);
  o(L + h - k, T + H, kBezier), o(L, T + H - v + j, kBezier), o(L, T + H - v, kBezier);
  o(L, T + v, kLine);
  o(L, T + v - j, kBezier), o(L + h - k, T, kBezier), o(L + h, T, kBezier);
  o(X2 - h, T, kLine);
  o(X2 - h + k, T, kBezier), o(X2, T + v - j, kBezier), o(X2, T + v, kBezier);
  o(X2, T + H - v, kLine);
  o(X2, T + H - v + j, kBezier), o(X2 - h + k, T + H, kBezier), o(X2 - h, T + H, kBezier);
  o(lastX, T + H, kLine);
}

// Radii of the flags of kinds 3 and 4: the inner corners r1 where the band meets the body, the
// outer corners r2.
struct FlagRadii {
  I r1 = 0, r2 = 0, m = 0, g = 0;
};

FlagRadii FlagCorners(const CDrawCutWireMarking& w) {
  FlagRadii f;
  const I W = w.m_nLabelWidth, FL = w.m_nFlagLength, D = w.m_nFlagDistance;
  f.m = std::min<I>(W, w.m_nFlagBandWidth);
  f.g = W - f.m;
  const I second = w.m_bAutoSecondRadius ? AutoCornerRadius(std::int32_t(D), std::int32_t(f.g / 2)) : w.m_nSecondRadius;
  f.r1 = std::max<I>(0, std::min({second, D, f.g / 4}));
  const I corner = w.m_bAutoCornerRadius ? AutoCornerRadius(std::int32_t(W), std::int32_t(FL)) : w.m_nCornerRadius;
  f.r2 = std::max<I>(0, std::min({corner, f.g / 4, FL / 2}));
  return f;
}

// The P-type flag's 51 closed points: a band of height m from L to XF at the upper label width,
// the body from XF to XF + FL and T to T + 2W notched at the fold, the inner corners of a second
// band at the lower label width.
void FlagPOutline(Outline& o, const CDrawCutWireMarking& w, I L, I T, I X, const FlagRadii& f) {
  const I W = w.m_nLabelWidth, FL = w.m_nFlagLength;
  const I XF = L + X, XE = L + X + FL;
  const I Y0t = T + W / 2 - f.m / 2, Y0b = T + W / 2 + f.m / 2;
  const I Y1t = T + W + W / 2 - f.m / 2, Y1b = T + W + W / 2 + f.m / 2;
  const I r1 = f.r1, r2 = f.r2, k1 = K(r1), j1 = J(r1), k2 = K(r2), j2 = J(r2);
  o(L, Y0t, kMove);
  o(XF - r1, Y0t, kLine);
  o(XF - r1 + k1, Y0t, kBezier), o(XF, Y0t - r1 + j1, kBezier), o(XF, Y0t - r1, kBezier);
  o(XF, T + r2, kLine);
  o(XF, T + r2 - j2, kBezier), o(XF + r2 - k2, T, kBezier), o(XF + r2, T, kBezier);
  o(XE - r2, T, kLine);
  o(XE - r2 + k2, T, kBezier), o(XE, T + r2 - j2, kBezier), o(XE, T + r2, kBezier);
  o(XE, T + W - r2, kLine);
  o(XE, T + W - r2 + j2, kBezier), o(XE - r2 + k2, T + W, kBezier), o(XE - r2, T + W, kBezier);
  o(XE - r2, T + W, kLine);
  o(XE - r2 + k2, T + W, kBezier), o(XE, T + W + r2 - j2, kBezier), o(XE, T + W + r2, kBezier);
  o(XE, T + 2 * W - r2, kLine);
  o(XE, T + 2 * W - r2 + j2, kBezier), o(XE - r2 + k2, T + 2 * W, kBezier), o(XE - r2, T + 2 * W, kBezier);
  o(XF + r2, T + 2 * W, kLine);
  o(XF + r2 - k2, T + 2 * W, kBezier), o(XF, T + 2 * W - r2 + j2, kBezier), o(XF, T + 2 * W - r2, kBezier);
  o(XF, Y1b + r1, kLine);
  o(XF, Y1b + r1 - j1, kBezier), o(XF - r1 + k1, Y1b, kBezier), o(XF - r1, Y1b, kBezier);
  o(XF - r1, Y1t, kLine);
  o(XF - r1 + k1, Y1t, kBezier), o(XF, Y1t - r1 + j1, kBezier), o(XF, Y1t - r1, kBezier);
  o(XF, T + W + r2, kLine);
  o(XF, T + W + r2 - j2, kBezier), o(XF + r2 - k2, T + W, kBezier), o(XF + r2, T + W, kBezier);
  o(XF + r2, T + W, kLine);
  o(XF + r2 - k2, T + W, kBezier), o(XF, T + W - r2 + j2, kBezier), o(XF, T + W - r2, kBezier);
  o(XF, Y0b + r1, kLine);
  o(XF, Y0b + r1 - j1, kBezier), o(XF - r1 + k1, Y0b, kBezier), o(XF - r1, Y0b, kBezier);
  o(L, Y0b, kLine);
  o(L, Y0t, kLine | kClose);
}

// `count` coinciding points of a sharp corner: a line-to first, Bezier-tos after it.
void SharpRun(Outline& o, I x, I y, int count) {
  for (int i = 0; i < count; ++i) o(x, y, i % 4 == 0 ? kLine : kBezier);
}

// The T-type flag: the body from L to R and Yt to Yt + 2 FL, notched at the fold; with `standing`
// the band stands r1 above the body with rounded inner corners (57 points), else it starts at the
// body's top (49 points); the band runs down to B. Closed.
void FlagTOutline(Outline& o, const CDrawCutWireMarking& w, I L, I T, I R, I B, const FlagRadii& f, bool standing) {
  const I W = w.m_nLabelWidth, FL = w.m_nFlagLength;
  const I xl = L + W / 2 - f.m / 2, xr = L + W / 2 + f.m / 2;
  const I r1 = f.r1, r2 = f.r2, k1 = K(r1), j1 = J(r1), k2 = K(r2), j2 = J(r2);
  const I Yt = standing ? T + r1 : T, Yf = Yt + FL, Yb = Yt + 2 * FL;
  o(L, Yt + r2, kMove);
  o(L, Yt + r2 - j2, kBezier), o(L + r2 - k2, Yt, kBezier), o(L + r2, Yt, kBezier);
  if (standing) {
    o(xl - r1, Yt, kLine);
    o(xl - r1 + k1, Yt, kBezier), o(xl, T + j1, kBezier), o(xl, T, kBezier);
    o(xr, T, kLine);
    o(xr, T + j1, kBezier), o(xr + r1 - k1, Yt, kBezier), o(xr + r1, Yt, kBezier);
  }
  o(R - r2, Yt, kLine);
  o(R - r2 + k2, Yt, kBezier), o(R, Yt + r2 - j2, kBezier), o(R, Yt + r2, kBezier);
  o(R, Yf - r2, kLine);
  o(R, Yf - r2 + j2, kBezier), o(R - r2 + k2, Yf, kBezier), o(R - r2, Yf, kBezier);
  o(R - r2, Yf, kLine);
  o(R - r2 + k2, Yf, kBezier), o(R, Yf + r2 - j2, kBezier), o(R, Yf + r2, kBezier);
  o(R, Yb - r2, kLine);
  o(R, Yb - r2 + j2, kBezier), o(R - r2 + k2, Yb, kBezier), o(R - r2, Yb, kBezier);
  o(xr + r1, Yb, kLine);
  o(xr + r1 - k1, Yb, kBezier), o(xr, Yb + r1 - j1, kBezier), o(xr, Yb + r1, kBezier);
  SharpRun(o, xr, B, 4);
  SharpRun(o, xl, B, 4);
  o(xl, Yb + r1, kLine);
  o(xl, Yb + r1 - j1, kBezier), o(xl - r1 + k1, Yb, kBezier), o(xl - r1, Yb, kBezier);
  o(L + r2, Yb, kLine);
  o(L + r2 - k2, Yb, kBezier), o(L, Yb - r2 + j2, kBezier), o(L, Yb - r2, kBezier);
  o(L, Yf + r2, kLine);
  o(L, Yf + r2 - j2, kBezier), o(L + r2 - k2, Yf, kBezier), o(L + r2, Yf, kBezier);
  o(L + r2, Yf, kLine);
  o(L + r2 - k2, Yf, kBezier), o(L, Yf - r2 + j2, kBezier), o(L, Yf - r2, kBezier);
  o(L, Yt + r2, kLine | kClose);
}

// The rotatable labels: two columns of width W, the first from T to Y2, the second from Y1 to Y3;
// outer corners rounded by r, inner corners sharp. Closed, 49 points.
void TurnOutline(Outline& o, I L, I T, I W, I Y1, I Y2, I Y3, I r) {
  const I k = K(r), j = J(r);
  o(L, T + r, kMove);
  o(L, T + r - j, kBezier), o(L + r - k, T, kBezier), o(L + r, T, kBezier);
  o(L + W - r, T, kLine);
  o(L + W - r + k, T, kBezier), o(L + W, T + r - j, kBezier), o(L + W, T + r, kBezier);
  SharpRun(o, L + W, Y1, 12);
  SharpRun(o, L + 2 * W, Y1, 4);
  o(L + 2 * W, Y3 - r, kLine);
  o(L + 2 * W, Y3 - r + j, kBezier), o(L + 2 * W - r + k, Y3, kBezier), o(L + 2 * W - r, Y3, kBezier);
  o(L + W + r, Y3, kLine);
  o(L + W + r - k, Y3, kBezier), o(L + W, Y3 - r + j, kBezier), o(L + W, Y3 - r, kBezier);
  SharpRun(o, L + W, Y2, 4);
  SharpRun(o, L, Y2, 4);
  SharpRun(o, L, Y1, 8);
  o(L, T + r, kLine | kClose);
}

// The I-type wizard flag: the cable's end figure (`across` wide, E down, radii a across and b
// down; D the cable's size) joined to the flag body; open. 33 points.
void WizardFlagI(Outline& o, I L, I T, I R, I B, I W, I D, I E, I across, I a, I b, I r) {
  const I ka = K(a), jb = J(b), k = K(r), j = J(r), A = L + across;
  o(L, T + b, kMove);
  o(L, T + b - jb, kBezier), o(L + a - ka, T, kBezier), o(L + a, T, kBezier);
  o(A - a, T, kLine);
  o(A - a + ka, T, kBezier), o(A, T + b - jb, kBezier), o(A, T + b, kBezier);
  o(R - r, T + b, kLine);
  o(R - r + k, T + b, kBezier), o(R, T + b + r - j, kBezier), o(R, T + b + r, kBezier);
  o(R, B - b - r, kLine);
  o(R, B - b - r + j, kBezier), o(R - r + k, B - b, kBezier), o(R - r, B - b, kBezier);
  o(L + D, B - b, kLine);
  o(L + D, B - b + jb, kBezier), o(L + D - a + ka, B, kBezier), o(L + D - a, B, kBezier);
  o(L + a, B, kLine);
  o(L + a - ka, B, kBezier), o(L, B - b + jb, kBezier), o(L, B - b, kBezier);
  o(L, T + b, kLine);
  o(L, T + b + jb, kBezier), o(L + a - ka, T + 2 * b, kBezier), o(L + a, T + 2 * b, kBezier);
  o(L + a, T + E, kLine);
  o(A - a + ka, T + E, kBezier), o(A, T + E - b + jb, kBezier), o(A, T + E - b, kBezier);
  o(L + D, T + W + b, kLine);
}

}  // namespace

int CDrawCutWireMarking::GetPointCount() const {
  const I W = m_nLabelWidth, FL = m_nFlagLength;
  const I q = m_bAutoCornerRadius ? AutoCornerRadius(m_nLabelWidth, m_nFlagLength) : m_nCornerRadius;
  const I c3 = std::max<I>(0, std::min({q, (W - std::min<I>(W, m_nFlagBandWidth)) / 4, FL / 2}));
  I count = 0;
  switch (m_nKind) {
    case kWrapNonLami:
    case kWrapLami:
    case kFlagI: count = 17; break;
    case kFlagP: count = 51 + FoldPointCount(FL - 2 * c3); break;
    case kFlagT: count = 57 + FoldPointCount(W - 2 * c3); break;
    case kTurnNonLami:
    case kTurnLami: {
      int a = 0, b = 0, c = 0, d = 0;
      CalcWrapLengths(&a, &b, &c, &d);
      count = 49 + FoldPointCount(a);
      break;
    }
    case kBandNonLami:
    case kBandLami:
    case kBandTurnNonLami:
    case kBandTurnLami: count = 25; break;
    case kWizardFlagI: count = m_nProfile == kOval || m_nProfile == kRectangle ? 37 : 33; break;
    case kWizardFlagP:
    case kWizardFlagT: count = m_nProfile == kOval ? 55 : m_nProfile == kRectangle ? 56 : 52; break;
    default: return 0;
  }
  return count > kMaxPoints ? 0 : int(count);
}

void CDrawCutWireMarking::GenerateOutline(Point* points, std::uint8_t* types, int l, int t, int r, int b) const {
  // Too many points (a damaged record) is no outline at all.
  if (GetPointCount() == 0) return;
  using Gen = void (CDrawCutWireMarking::*)(Point*, std::uint8_t*, int, int, int, int) const;
  auto byProfile = [this](Gen circle, Gen oval, Gen rect, Gen other) {
    return m_nProfile == kCircle ? circle : m_nProfile == kOval ? oval : m_nProfile == kRectangle ? rect : other;
  };
  Gen gen = nullptr;
  switch (m_nKind) {
    case kWrapNonLami: gen = &CDrawCutWireMarking::GenWrapNonLami; break;
    case kWrapLami: gen = &CDrawCutWireMarking::GenWrapLami; break;
    case kFlagI: gen = &CDrawCutWireMarking::GenFlagI; break;
    case kFlagP: gen = &CDrawCutWireMarking::GenFlagP; break;
    case kFlagT: gen = &CDrawCutWireMarking::GenFlagT; break;
    case kTurnNonLami: gen = &CDrawCutWireMarking::GenTurnNonLami; break;
    case kTurnLami: gen = &CDrawCutWireMarking::GenTurnLami; break;
    case kBandNonLami:
    case kBandLami:
    case kBandTurnNonLami:
    case kBandTurnLami:
      gen = byProfile(&CDrawCutWireMarking::GenBandCircle, &CDrawCutWireMarking::GenBandOval,
                      &CDrawCutWireMarking::GenBandRect, &CDrawCutWireMarking::GenBandOther);
      break;
    case kWizardFlagI:
      gen = byProfile(&CDrawCutWireMarking::GenFlagICircle, &CDrawCutWireMarking::GenFlagIOval,
                      &CDrawCutWireMarking::GenFlagIRect, &CDrawCutWireMarking::GenFlagIOther);
      break;
    case kWizardFlagP:
      gen = byProfile(&CDrawCutWireMarking::GenFlagPCircle, &CDrawCutWireMarking::GenFlagPOval,
                      &CDrawCutWireMarking::GenFlagPRect, &CDrawCutWireMarking::GenFlagPOther);
      break;
    case kWizardFlagT:
      gen = byProfile(&CDrawCutWireMarking::GenFlagTCircle, &CDrawCutWireMarking::GenFlagTOval,
                      &CDrawCutWireMarking::GenFlagTRect, &CDrawCutWireMarking::GenFlagTOther);
      break;
    default: return;
  }
  (this->*gen)(points, types, l, t, r, b);
}

// --- kinds 0 to 2: rounded rectangles ---

void CDrawCutWireMarking::GenWrapNonLami(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  int a = 0, overlap = 0, c = 0, d = 0;
  CalcWrapLengths(&a, &overlap, &c, &d);
  const I q = m_bAutoCornerRadius ? AutoCornerRadius(m_nLabelWidth, a) : m_nCornerRadius;
  Outline o{p, t, GetPointCount()};
  RoundRect(o, l, tp, r, b, std::min({I(m_nLabelWidth) / 2, q, (I(a) + overlap) / 2}));
}

void CDrawCutWireMarking::GenWrapLami(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  int a = 0, unused = 0, c = 0, d = 0;
  CalcWrapLengths(&a, &unused, &c, &d);
  const I q = m_bAutoCornerRadius ? AutoCornerRadius(m_nLabelWidth, a) : m_nCornerRadius;
  Outline o{p, t, GetPointCount()};
  RoundRect(o, l, tp, r, b, std::min({I(m_nLabelWidth) / 2, q, (I(a) + c) / 2}));
}

void CDrawCutWireMarking::GenFlagI(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  const I q = m_bAutoCornerRadius ? AutoCornerRadius(m_nLabelWidth, m_nFlagLength) : m_nCornerRadius;
  Outline o{p, t, GetPointCount()};
  RoundRect(o, l, tp, r, b, std::max<I>(0, std::min({I(m_nFlagLength) / 2, I(m_nLabelWidth) / 2, q})));
}

// --- kinds 3 to 6: flags and rotatable labels with their fold lines ---

void CDrawCutWireMarking::GenFlagP(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  int turn = 0, b = 0, c = 0;
  CalcFlagMeasures(&turn, &b, &c);
  const FlagRadii f = FlagCorners(*this);
  const I X = std::min(m_nOverlapLength, m_nFlagLength) + I(turn) + 2 * I(m_nFlagDistance);
  Outline o{p, t, GetPointCount()};
  FlagPOutline(o, *this, l, tp, X, f);
  Fold(o, l + X + f.r2, l + X + m_nFlagLength - f.r2, tp + I(m_nLabelWidth), false);
}

void CDrawCutWireMarking::GenFlagT(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  const FlagRadii f = FlagCorners(*this);
  Outline o{p, t, GetPointCount()};
  FlagTOutline(o, *this, l, tp, r, b, f, true);
  Fold(o, l + f.r2, l + f.r2 + (I(m_nLabelWidth) - 2 * f.r2), tp + f.r1 + m_nFlagLength, false);
}

void CDrawCutWireMarking::GenTurnNonLami(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  int a = 0, b = 0, c = 0, d = 0;
  CalcWrapLengths(&a, &b, &c, &d);
  const I W = m_nLabelWidth;
  const I q = m_bAutoCornerRadius ? AutoCornerRadius(m_nLabelWidth, a) : m_nCornerRadius;
  const I r = std::min({W / 2, std::min<I>(q, d), std::min<I>(a, b)});
  const I Y1 = tp + I(d), Y2 = tp + I(a) + d, Y3 = tp + I(d) + a + std::min(a, b);
  Outline o{p, t, GetPointCount()};
  TurnOutline(o, l, tp, W, Y1, Y2, Y3, r);
  Fold(o, Y1, Y2, l + W, true);
}

void CDrawCutWireMarking::GenTurnLami(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  int a = 0, b = 0, c = 0, d = 0;
  CalcWrapLengths(&a, &b, &c, &d);
  const I W = m_nLabelWidth;
  const I q = m_bAutoCornerRadius ? AutoCornerRadius(m_nLabelWidth, a) : m_nCornerRadius;
  const I r = std::min({W / 2, std::min<I>(q, d), I(c) + std::min(a, b)});
  const I Y1 = tp + I(d), Y2 = tp + I(a) + d, Y3 = tp + I(d) + a + c + std::min(a, b);
  Outline o{p, t, GetPointCount()};
  TurnOutline(o, l, tp, W, Y1, Y2, Y3, r);
  Fold(o, Y1, Y2, l + W, true);
}

// --- kinds 7, 8, 12 and 13: the wizard's bands ---

void CDrawCutWireMarking::GenBandCircle(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  const EndFigure f = EllipseEnd(m_dDiameter, true);
  Outline o{p, t, GetPointCount()};
  Band(o, l, tp, m_nLabelWidth, f, l + f.h);
}

void CDrawCutWireMarking::GenBandOther(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  const EndFigure f = EllipseEnd(m_dCircumference / std::numbers::pi, false);
  Outline o{p, t, GetPointCount()};
  Band(o, l, tp, m_nLabelWidth, f, l + f.h);
}

void CDrawCutWireMarking::GenBandOval(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  const EndFigure f = RoundedEnd(*this, false);
  Outline o{p, t, GetPointCount()};
  Band(o, l, tp, m_nLabelWidth, f, l + std::min(f.E, f.H) / 2);
}

void CDrawCutWireMarking::GenBandRect(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  const EndFigure f = RoundedEnd(*this, true);
  Outline o{p, t, GetPointCount()};
  Band(o, l, tp, m_nLabelWidth, f, l + f.E);
}

// --- kinds 9 to 11: the wizard's flags ---

namespace {

I FlagIRadius(const CDrawCutWireMarking& w) {
  const I q = w.m_bAutoCornerRadius ? AutoCornerRadius(w.m_nLabelWidth, w.m_nFlagLength) : w.m_nCornerRadius;
  return std::max<I>(0, std::min({I(w.m_nFlagLength) / 2, I(w.m_nLabelWidth) / 2, q}));
}

}  // namespace

void CDrawCutWireMarking::GenFlagICircle(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  const I D = TruncDoubleClamped(m_dDiameter), E = Up(m_dDiameter * 75 / 100);
  Outline o{p, t, GetPointCount()};
  WizardFlagI(o, l, tp, r, b, m_nLabelWidth, D, E, 2 * (D / 2), D / 2, E / 2, FlagIRadius(*this));
}

void CDrawCutWireMarking::GenFlagIOther(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  const double size = m_dCircumference / std::numbers::pi;
  const I D = Up(size), E = Up(size * 75 / 100);
  Outline o{p, t, GetPointCount()};
  WizardFlagI(o, l, tp, r, b, m_nLabelWidth, D, E, 2 * (D / 2), D / 2, E / 2, FlagIRadius(*this));
}

// The oval and rectangular cables: the same figure with the end figure's equal radii and the
// cable's whole width across, then move-to points that draw nothing up to the profile's count.
void CDrawCutWireMarking::GenFlagIOval(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  const EndFigure f = RoundedEnd(*this, false);
  Outline o{p, t, GetPointCount()};
  WizardFlagI(o, l, tp, r, b, m_nLabelWidth, f.H, f.E, f.H, f.h, f.v, FlagIRadius(*this));
  FillTo(o, o.cap);
}

void CDrawCutWireMarking::GenFlagIRect(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  const EndFigure f = RoundedEnd(*this, true);
  Outline o{p, t, GetPointCount()};
  WizardFlagI(o, l, tp, r, b, m_nLabelWidth, f.H, f.E, f.H, f.h, f.v, FlagIRadius(*this));
  FillTo(o, o.cap);
}

namespace {

// The cable's size across in the wizard's flags: the band reaches around it.
I WizardAcross(const CDrawCutWireMarking& w) {
  int a = 0, across = 0, down = 0;
  w.CalcFlagMeasures(&a, &across, &down);
  if (w.m_nProfile == CDrawCutWireMarking::kCircle || w.m_nProfile == CDrawCutWireMarking::kOval ||
      w.m_nProfile == CDrawCutWireMarking::kRectangle) {
    return across;
  }
  return Up(w.m_dCircumference / std::numbers::pi);
}

// The P-type wizard flag: the P-type outline whose band reaches across the cable, then move-to
// points that draw nothing up to the profile's count.
void WizardFlagP(const CDrawCutWireMarking& w, Point* p, std::uint8_t* t, I l, I tp) {
  const FlagRadii f = FlagCorners(w);
  const I X = std::min(w.m_nOverlapLength, w.m_nFlagLength) + WizardAcross(w) + 2 * I(w.m_nFlagDistance);
  Outline o{p, t, w.GetPointCount()};
  FlagPOutline(o, w, l, tp, X, f);
  FillTo(o, o.cap);
}

// The T-type wizard flag: the T-type outline with the band starting at the body's top (the cable
// takes the place of the standing band), then move-to points up to the profile's count.
void WizardFlagT(const CDrawCutWireMarking& w, Point* p, std::uint8_t* t, I l, I tp, I r, I b) {
  const FlagRadii f = FlagCorners(w);
  Outline o{p, t, w.GetPointCount()};
  FlagTOutline(o, w, l, tp, r, b, f, false);
  FillTo(o, o.cap);
}

}  // namespace

void CDrawCutWireMarking::GenFlagPCircle(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  WizardFlagP(*this, p, t, l, tp);
}
void CDrawCutWireMarking::GenFlagPOval(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  WizardFlagP(*this, p, t, l, tp);
}
void CDrawCutWireMarking::GenFlagPRect(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  WizardFlagP(*this, p, t, l, tp);
}
void CDrawCutWireMarking::GenFlagPOther(Point* p, std::uint8_t* t, int l, int tp, int, int) const {
  WizardFlagP(*this, p, t, l, tp);
}
void CDrawCutWireMarking::GenFlagTCircle(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  WizardFlagT(*this, p, t, l, tp, r, b);
}
void CDrawCutWireMarking::GenFlagTOval(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  WizardFlagT(*this, p, t, l, tp, r, b);
}
void CDrawCutWireMarking::GenFlagTRect(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  WizardFlagT(*this, p, t, l, tp, r, b);
}
void CDrawCutWireMarking::GenFlagTOther(Point* p, std::uint8_t* t, int l, int tp, int r, int b) const {
  WizardFlagT(*this, p, t, l, tp, r, b);
}
