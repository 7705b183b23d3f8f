// The marking-preview sketches: for each preview group (wrap-around, I, P, T) and cross-section
// the label's outline on its cable and the cable's cut end, as point lists with path codes.
//
// Every figure is put together from a few pieces: quarter arcs (one Bezier each, control points
// 555/1000 of the size along the horizontal and 445/1000 along the vertical), the cut end as a
// rounded box (ellipse, stadium or rounded rectangle: four corners joined by straight pieces) or,
// for a rectangular cable under a flag, a slanted box whose edges run at 45 degrees.
#include "design/wiremarking/marking_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "design/document/geometry_helpers.h"
#include "design/wiremarking/draw_rect_wire_marking.h"

namespace marking_preview {
namespace {

using I = std::int64_t;
using plat::Point;

constexpr std::uint8_t kMove = 6, kLine = 2, kClose = 3, kBezier = 4;

struct P {
  I x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }

I K5(I size) { return size * 555 / 1000; }
I K4(I size) { return size * 445 / 1000; }
I Sign(I v) { return (v > 0) - (v < 0); }
I Trunc(double v) { return TruncDoubleClamped(v); }
I Ceil(double v) { return TruncDoubleClamped(std::ceil(v)); }
// The slanted offsets of the flags' rectangular cable: the size along a 45 degree edge.
I Slant(I size) { return Trunc(double(size) * std::numbers::sqrt2 / 2); }

// One rounded corner: from `a` over two control points to `b`.
struct Corner {
  P a, c1, c2, b;
};

// A quarter arc from `a` to `b`; `horizontalFirst` when the curve leaves `a` horizontally.
Corner Quarter(P a, P b, bool horizontalFirst) {
  const I dx = b.x - a.x, dy = b.y - a.y;
  const I h = Sign(dx) * K5(std::abs(dx)), v = Sign(dy) * K4(std::abs(dy));
  if (horizontalFirst) return {a, {a.x + h, a.y}, {b.x, b.y - v}, b};
  return {a, {a.x, a.y + v}, {b.x - h, b.y}, b};
}

// The points as they are written; coordinates saturate to the 32-bit range.
class Path {
 public:
  Path(Point* p, std::uint8_t* c) : p_(p), c_(c) {}
  void Move(P q) { Put(q, kMove); }
  void Line(P q) { Put(q, kLine); }
  void Close(P q) { Put(q, kClose); }
  void Arc(const Corner& k) {
    Put(k.c1, kBezier);
    Put(k.c2, kBezier);
    Put(k.b, kBezier);
  }
  // The straight piece to a corner's start, then round it.
  void Round(const Corner& k) {
    Line(k.a);
    Arc(k);
  }
  // A quarter arc from the last point.
  void ArcTo(P b, bool horizontalFirst) { Arc(Quarter(last_, b, horizontalFirst)); }
  // A closed figure of four corners from the first one's start: the straight pieces between
  // them, and the one back to the start unless the fill is left to close it.
  void Closed(const std::array<Corner, 4>& k, bool lastSide) {
    Move(k[0].a);
    Arc(k[0]);
    for (std::size_t i = 1; i < 4; ++i) Round(k[i]);
    if (lastSide) Line(k[0].a);
  }

 private:
  void Put(P q, std::uint8_t code) {
    p_[n_] = {int(std::clamp<I>(q.x, INT32_MIN, INT32_MAX)), int(std::clamp<I>(q.y, INT32_MIN, INT32_MAX))};
    c_[n_] = code;
    ++n_;
    last_ = q;
  }
  Point* p_;
  std::uint8_t* c_;
  std::size_t n_ = 0;
  P last_;
};

// A box with corners of size (rx, ry): an ellipse when they are half its sides, a stadium when both
// are half the short side. Its axis points, clockwise from the left side's top end.
struct RoundBox {
  I x0, y0, x1, y1, rx, ry;
  P LT() const { return {x0, y0 + ry}; }
  P TL() const { return {x0 + rx, y0}; }
  P TR() const { return {x1 - rx, y0}; }
  P RT() const { return {x1, y0 + ry}; }
  P RB() const { return {x1, y1 - ry}; }
  P BR() const { return {x1 - rx, y1}; }
  P BL() const { return {x0 + rx, y1}; }
  P LB() const { return {x0, y1 - ry}; }
  Corner TopLeft() const { return Quarter(LT(), TL(), false); }
  Corner TopRight() const { return Quarter(TR(), RT(), true); }
  Corner BottomRight() const { return Quarter(RB(), BR(), false); }
  Corner BottomLeft() const { return Quarter(BL(), LB(), true); }
  RoundBox Moved(I dx, I dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy, rx, ry}; }
  // The corners clockwise, starting with the top left one or the top right one.
  std::array<Corner, 4> From(int first) const {
    const std::array<Corner, 4> k{TopLeft(), TopRight(), BottomRight(), BottomLeft()};
    std::array<Corner, 4> out;
    for (int i = 0; i < 4; ++i) out[std::size_t(i)] = k[std::size_t((first + i) % 4)];
    return out;
  }
};

// The flags' rectangular cable, seen from above: a box whose back edge lies e to the right of and
// above its front edge, the two joined by 45 degree edges, each corner rounded by r. `upright`
// puts the front edge at the bottom (I and P), else at the left (T).
struct SlantBox {
  I x0, y0, front, e, r;
  bool upright;
  // The four corners clockwise from the top left one.
  std::array<Corner, 4> Corners() const {
    const I s = Slant(r), kh = K5(r), kv = K4(r), sh = Slant(kh), sv = Slant(kv);
    struct Dir {
      I x, y;
    };
    auto off = [&](Dir d) { return d.x != 0 && d.y != 0 ? P{d.x * s, d.y * s} : P{d.x * r, d.y * r}; };
    auto ctl = [&](Dir d) {
      return d.x != 0 && d.y != 0 ? P{d.x * sh, d.y * sv} : P{d.x * kh, d.y * kv};
    };
    auto corner = [&](P v, Dir in, Dir out) {
      const P a = v - off(in), b = v + off(out);
      return Corner{a, a + ctl(in), b - ctl(out), b};
    };
    if (upright) {
      const P bl{x0 + e, y0}, br{x0 + front + e, y0}, fr{x0 + front, y0 + e}, fl{x0, y0 + e};
      return {corner(bl, {1, -1}, {1, 0}), corner(br, {1, 0}, {-1, 1}), corner(fr, {-1, 1}, {-1, 0}),
              corner(fl, {-1, 0}, {1, -1})};
    }
    const P bt{x0 + e, y0}, bb{x0 + e, y0 + front}, fb{x0, y0 + front + e}, ft{x0, y0 + e};
    return {corner(ft, {0, -1}, {1, -1}), corner(bt, {1, -1}, {0, 1}), corner(bb, {0, 1}, {-1, 1}),
            corner(fb, {-1, 1}, {0, -1})};
  }
  // The middles of the two slanted edges: the left and right ones (upright), top and bottom.
  P FirstMiddle() const { return {x0 + e / 2, y0 + e - e / 2}; }
  P SecondMiddle() const { return upright ? P{x0 + front + e / 2, y0 + e - e / 2} : P{x0 + e / 2, y0 + front + e - e / 2}; }
  SlantBox Moved(I dx, I dy) const { return {x0 + dx, y0 + dy, front, e, r, upright}; }
};

enum class Group { Wrap, I, P, T, None };
enum class Section { Circle, Oval, Rectangle, Others };

Group GroupOf(int kind) {
  switch (kind) {
    case 7: case 8: case 12: case 13: return Group::Wrap;
    case 9: return Group::I;
    case 10: return Group::P;
    case 11: return Group::T;
    default: return Group::None;
  }
}

Section SectionOf(int shape) {
  switch (shape) {
    case 0: return Section::Circle;
    case 1: return Section::Oval;
    case 2: return Section::Rectangle;
    default: return Section::Others;
  }
}

// What every builder works from: the cable's sizes as drawn, the label's sizes and its corners.
struct Sizes {
  Group group;
  Section section;
  I full = 0, fore = 0;  // the cable's size at full scale and seen in depth
  I tape, flag, dist, f, n, c4, cR;
  I cableCorner;

  explicit Sizes(const CDrawRectWireMarking& b)
      : group(GroupOf(b.kind)), section(SectionOf(b.shape)), tape(b.tapeWidth), flag(b.flagLength), dist(b.distance) {
    constexpr double pi = std::numbers::pi;
    switch (section) {
      case Section::Circle:
        full = Trunc(b.diameter);
        fore = Ceil(0.75 * b.diameter);
        break;
      case Section::Oval:
      case Section::Rectangle:
        full = Trunc(b.width);
        fore = Ceil(0.75 * b.thickness);
        break;
      case Section::Others:
        full = Ceil(b.circumference / pi);
        fore = group == Group::Wrap ? Ceil(0.75 * (b.circumference / pi)) : Trunc(0.75 * (b.circumference / pi));
        break;
    }
    f = std::min(tape, I(b.bandWidth));
    n = tape - f;
    const I c = b.autoLabelCornerRadius ? CDrawRectWireMarking::AutoCornerSize(b.tapeWidth, b.flagLength)
                                        : b.labelCornerRadius.cx;
    const I cj = b.autoJointRadius
                     ? CDrawRectWireMarking::AutoCornerSize(b.distance, std::int32_t(std::clamp<I>(n / 2, INT32_MIN, INT32_MAX)))
                     : b.jointRadius.cx;
    c4 = group == Group::I ? std::min({c, tape / 2, flag / 2}) : std::min({c, n / 4, flag / 2});
    c4 = std::max<I>(0, c4);
    cR = std::max<I>(0, std::min({cj, n / 4, dist}));
    cableCorner = b.cornerRadius.cx;
  }

  // Upright cables (I and P) show the full size across, lying ones (wrap-around, T) along the
  // height.
  bool upright() const { return group == Group::I || group == Group::P; }
  I boxWidth() const { return upright() ? full : fore; }
  I boxHeight() const { return upright() ? fore : full; }
  bool slanted() const { return section == Section::Rectangle && group != Group::Wrap; }

  // The cut end as a rounded box with its top left corner at (x, y).
  RoundBox End(I x, I y, I w, I h) const {
    switch (section) {
      case Section::Oval: {
        const I r = std::min(w, h) / 2;
        return {x, y, x + w, y + h, r, r};
      }
      case Section::Rectangle: {
        const I r = std::max<I>(0, std::min(cableCorner, std::min(w, h) / 2));
        return {x, y, x + w, y + h, r, r};
      }
      default:
        return {x, y, x + w, y + h, w / 2, h / 2};
    }
  }
  // The flags' slanted box with its top left corner at (x, y).
  SlantBox Slanted(I x, I y) const {
    const I e = Slant(fore);
    const I r = std::max<I>(0, std::min(cableCorner, std::min(fore, full) / 2));
    return {x, y, full, e, r, group != Group::T};
  }
  // An upright cut end centred on the height ym (I and P): half the foreshortened size above and
  // below; the upper half of a circle spans twice its horizontal half.
  RoundBox UprightEnd(I l, I ym, bool upperHalf) const {
    const I h = fore / 2;
    RoundBox box = End(l, ym - h, full, 2 * h);
    if (upperHalf && section != Section::Oval) box.x1 = l + 2 * box.rx;
    return box;
  }
  // The P shape's band centre line.
  I BandCentre(I t) const { return f + fore < tape ? t + tape / 2 : t + fore / 2 + f / 2; }
};

// --- outlines ---

void WrapOutline(const Sizes& s, Path& path, I l, I t) {
  const RoundBox left = s.End(l, t, s.boxWidth(), s.boxHeight());
  const RoundBox right = left.Moved(s.tape, 0);
  path.Move(left.BL());
  path.Arc(left.BottomLeft());
  path.Line(left.LT());
  path.Arc(left.TopLeft());
  path.Line(right.TR());
  path.Arc(right.TopRight());
  path.Line(right.RB());
  path.Arc(right.BottomRight());
  path.Close(left.BL());
}

// The upper half of an upright cut end, from its left side to its right side at the height ym.
void UpperHalf(const Sizes& s, Path& path, const RoundBox& box, I ym, bool topSide) {
  path.Move(box.LT());
  path.Arc(box.TopLeft());
  if (topSide) path.Line(box.TR());
  path.Arc(box.TopRight());
  // A cable deeper than wide leaves straight sides above and below the band.
  if (box.RT().y != ym && s.section == Section::Oval) path.Line({box.x1, ym});
}

// The lower half from its right side at the height ym back to its left side.
void LowerHalf(const Sizes& s, Path& path, const RoundBox& box, I ym, P start) {
  path.Line({box.x1, ym});
  if (box.RB().y != ym && s.section == Section::Oval) path.Line(box.RB());
  path.Arc(box.BottomRight());
  path.Line(box.BL());
  path.Arc(box.BottomLeft());
  path.Close(start);
}

void IOutline(const Sizes& s, Path& path, I l, I t, I r, I b) {
  const I c4 = s.c4;
  if (s.slanted()) {
    const SlantBox upper = s.Slanted(l, t), lower = upper.Moved(0, s.tape);
    const auto ku = upper.Corners(), kl = lower.Corners();
    const P m = upper.SecondMiddle();
    const I x2 = m.x + s.flag;
    path.Move(upper.FirstMiddle());
    path.Round(ku[0]);
    path.Round(ku[1]);
    path.Line(m);
    path.Line({x2 - c4, m.y});
    path.ArcTo({x2, m.y + c4}, true);
    path.Line({x2, m.y + s.tape - c4});
    path.ArcTo({x2 - c4, m.y + s.tape}, false);
    path.Line(lower.SecondMiddle());
    path.Round(kl[2]);
    path.Round(kl[3]);
    path.Close(lower.FirstMiddle());
    return;
  }
  const I ym1 = t + s.fore / 2, ym2 = b - s.fore / 2;
  const RoundBox upper = s.UprightEnd(l, ym1, true), lower = s.UprightEnd(l, ym2, false);
  UpperHalf(s, path, upper, ym1, s.section == Section::Oval);
  path.Line({r - c4, ym1});
  path.ArcTo({r, ym1 + c4}, true);
  path.Line({r, ym2 - c4});
  path.ArcTo({r - c4, ym2}, false);
  LowerHalf(s, path, lower, ym2, upper.LT());
}

void POutline(const Sizes& s, Path& path, I l, I t) {
  const I yc = s.BandCentre(t), y1 = yc - s.f / 2, y2 = yc + s.f / 2;
  const I ya = yc - s.tape / 2, yb = yc + s.tape / 2;
  const I x1 = l + s.full + s.dist, x2 = x1 + s.flag;
  const I c4 = s.c4, cR = s.cR;
  // The band from the cable to the flag, round the flag and back to the band's bottom edge.
  auto bandAndFlag = [&] {
    path.Line({x1 - cR, y1});
    path.ArcTo({x1, y1 - cR}, true);
    path.Line({x1, ya + c4});
    path.ArcTo({x1 + c4, ya}, false);
    path.Line({x2 - c4, ya});
    path.ArcTo({x2, ya + c4}, true);
    path.Line({x2, yb - c4});
    path.ArcTo({x2 - c4, yb}, false);
    path.Line({x1 + c4, yb});
    path.ArcTo({x1, yb - c4}, true);
    path.Line({x1, y2 + cR});
    path.ArcTo({x1 - cR, y2}, false);
  };
  if (s.slanted()) {
    const SlantBox upper = s.Slanted(l, y1 - (Slant(s.fore) - Slant(s.fore) / 2));
    const SlantBox lower = upper.Moved(0, y2 - y1);
    const auto ku = upper.Corners(), kl = lower.Corners();
    path.Move(upper.FirstMiddle());
    path.Round(ku[0]);
    path.Round(ku[1]);
    path.Line(upper.SecondMiddle());
    bandAndFlag();
    path.Line(lower.SecondMiddle());
    path.Round(kl[2]);
    path.Round(kl[3]);
    path.Close(lower.FirstMiddle());
    return;
  }
  const RoundBox upper = s.UprightEnd(l, y1, true), lower = s.UprightEnd(l, y2, false);
  UpperHalf(s, path, upper, y1, true);
  bandAndFlag();
  LowerHalf(s, path, lower, y2, upper.LT());
}

void TOutline(const Sizes& s, Path& path, I l, I t) {
  const I xs1 = l + s.tape / 2 - s.f / 2, xs2 = l + s.tape / 2 + s.f / 2;
  const I yh = t + s.flag, ycab = yh + s.dist;
  const I c4 = s.c4, cR = s.cR, w = s.tape;
  // Up the stem's left edge, round the head and down to the stem's right edge.
  auto stemAndHead = [&] {
    path.Line({xs1, yh + cR});
    path.ArcTo({xs1 - cR, yh}, false);
    path.Line({l + c4, yh});
    path.ArcTo({l, yh - c4}, true);
    path.Line({l, t + c4});
    path.ArcTo({l + c4, t}, false);
    path.Line({l + w - c4, t});
    path.ArcTo({l + w, t + c4}, true);
    path.Line({l + w, yh - c4});
    path.ArcTo({l + w - c4, yh}, false);
    path.Line({xs2 + cR, yh});
    path.ArcTo({xs2, yh + cR}, true);
  };
  if (s.slanted()) {
    const I e = Slant(s.fore);
    const SlantBox left = s.Slanted(xs1 - e / 2, ycab), right = left.Moved(s.f, 0);
    const auto kl = left.Corners(), kr = right.Corners();
    path.Move(left.SecondMiddle());
    path.Round(kl[3]);
    path.Round(kl[0]);
    path.Line(left.FirstMiddle());
    stemAndHead();
    path.Line(right.FirstMiddle());
    path.Round(kr[1]);
    path.Round(kr[2]);
    path.Close(right.SecondMiddle());
    return;
  }
  const RoundBox left = s.End(xs1 - s.boxWidth() / 2, ycab, s.boxWidth(), s.boxHeight());
  const RoundBox right = left.Moved(s.f, 0);
  // A stadium wider than high meets the stem on its straight top.
  const bool flatTop = s.section == Section::Oval && left.TL().x != xs1;
  path.Move(left.BL());
  path.Arc(left.BottomLeft());
  path.Line(left.LT());
  path.Arc(left.TopLeft());
  if (flatTop) path.Line({xs1, ycab});
  stemAndHead();
  if (flatTop) path.Line({xs2, ycab});
  path.Line(right.TR());
  path.Arc(right.TopRight());
  path.Line(right.RB());
  path.Arc(right.BottomRight());
  path.Close(left.BL());
}

}  // namespace

int OutlinePointCount(int kind, int shape) {
  static constexpr int counts[3][4] = {{24, 27, 28, 24}, {41, 43, 44, 41}, {41, 43, 44, 41}};
  const Group g = GroupOf(kind);
  if (g == Group::None) return 0;
  if (g == Group::Wrap) return 17;
  return counts[int(g) - int(Group::I)][int(SectionOf(shape))];
}

int SectionPointCount(int kind, int shape) {
  const Group g = GroupOf(kind);
  if (g == Group::None) return 0;
  if (g == Group::Wrap) return 16;
  return shape == 1 || shape == 2 ? 17 : 16;
}

void BuildOutline(const CDrawRectWireMarking& body, Point* points, std::uint8_t* codes, const plat::Rect& rect) {
  const Sizes s(body);
  Path path(points, codes);
  switch (s.group) {
    case Group::Wrap: WrapOutline(s, path, rect.left, rect.top); break;
    case Group::I: IOutline(s, path, rect.left, rect.top, rect.right, rect.bottom); break;
    case Group::P: POutline(s, path, rect.left, rect.top); break;
    case Group::T: TOutline(s, path, rect.left, rect.top); break;
    case Group::None: break;
  }
}

void BuildSection(const CDrawRectWireMarking& body, Point* points, std::uint8_t* codes, const plat::Rect& rect) {
  const Sizes s(body);
  Path path(points, codes);
  const I l = rect.left, t = rect.top;
  if (s.group == Group::None) return;
  if (s.slanted()) {
    SlantBox box = s.Slanted(l, t);
    if (s.group == Group::P) {
      const I e = Slant(s.fore);
      box = s.Slanted(l, s.BandCentre(t) - s.f / 2 - (e - e / 2));
    } else if (s.group == Group::T) {
      box = s.Slanted(l + s.tape / 2 - s.f / 2 - Slant(s.fore) / 2, t + s.flag + s.dist);
    }
    path.Closed(box.Corners(), true);
    return;
  }
  // Ovals and rectangles of the flags close their last side themselves.
  const bool lastSide = s.group != Group::Wrap && s.section == Section::Oval;
  switch (s.group) {
    case Group::Wrap:
      path.Closed(s.End(l, t, s.boxWidth(), s.boxHeight()).From(1), lastSide);
      break;
    case Group::I:
      path.Closed(s.End(l, t, s.boxWidth(), s.boxHeight()).From(0), lastSide);
      break;
    case Group::P:
      path.Closed(s.End(l, s.BandCentre(t) - s.f / 2 - s.fore / 2, s.full, 2 * (s.fore / 2)).From(0), lastSide);
      break;
    case Group::T: {
      const I x = l + s.tape / 2 - s.f / 2 - s.boxWidth() / 2;
      path.Closed(s.End(x, t + s.flag + s.dist, s.boxWidth(), s.boxHeight()).From(1), lastSide);
      break;
    }
    case Group::None: break;
  }
}

}  // namespace marking_preview
