// The talk balloon: the three stored outlines, the outline stretched into a rectangle, the
// record, copies and mirroring, and the trait entry.
#include "design/shapes/draw_cloud.h"

#include <array>
#include <cmath>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

using plat::Point;
using plat::Rect;

namespace {

[[maybe_unused]] const bool g_cloudTraitsRegistered = (RegisterCloudTraits(), true);

constexpr double kPi = 3.141592653589793;

// One contour of a balloon: from the middle of the top edge leftwards round the bubble (an
// ellipse), down into the tail, whose tip is the lowest point near the right edge, back onto the
// bubble and up to the start, closed there. The first rows are fixed; the rest of the way round
// is cut into line and Bézier segments, as many of each as the weight's outline has.
struct ContourPlan {
  Point start;
  std::vector<std::pair<Point, std::uint8_t>> lead;  // the first rows after the start
  double cx, cy, rx, ry;                              // the bubble
  Point tip;
  int lines, curves;  // line-to and Bézier-to points of the contour, the closing point not counted
};

constexpr double kTailFrom = 300, kTailTo = 335;  // degrees on the bubble, anticlockwise from the right

void AppendContour(const ContourPlan& plan, BalloonOutline& out) {
  auto at = [&](double degrees) {
    const double t = degrees * kPi / 180;
    return std::array<double, 2>{plan.cx + plan.rx * std::cos(t), plan.cy - plan.ry * std::sin(t)};
  };
  auto round = [](const std::array<double, 2>& p) { return Point{int(std::lround(p[0])), int(std::lround(p[1]))}; };
  auto add = [&](Point p, std::uint8_t type) {
    out.points.push_back(p);
    out.types.push_back(type);
  };
  add(plan.start, 6);
  int lines = plan.lines - 2, curves = plan.curves / 3;  // the tail's two lines
  for (const auto& [p, type] : plan.lead) {
    add(p, type);
    if (type == 2) --lines;
  }
  curves -= int(std::count_if(plan.lead.begin(), plan.lead.end(), [](const auto& l) { return l.second == 4; })) / 3;
  // From the last fixed row straight across to the bubble at its height.
  double from = 90;
  if (!plan.lead.empty()) {
    const double y = plan.lead.back().first.y;
    from = 180 - std::asin(std::clamp((plan.cy - y) / plan.ry, -1.0, 1.0)) * 180 / kPi;
    add(round(at(from)), 2);
    --lines;
  }
  const int segments = lines + curves;
  const double before = kTailFrom - from, after = 450 - kTailTo;
  const int first = int(std::lround(segments * before / (before + after)));
  int done = 0;
  auto arc = [&](double a, double b, int count) {
    const double step = (b - a) / count;
    for (int i = 0; i < count; ++i, ++done) {
      const double t1 = a + i * step, t2 = t1 + step;
      // Curves spread evenly among the segments.
      const bool curve = (done + 1) * curves / segments > done * curves / segments;
      const auto p2 = at(t2);
      if (!curve) {
        add(round(p2), 2);
        continue;
      }
      const double k = 4.0 / 3 * std::tan((step * kPi / 180) / 4);
      auto tangent = [&](double deg) {
        const double t = deg * kPi / 180;
        return std::array<double, 2>{-plan.rx * std::sin(t), -plan.ry * std::cos(t)};
      };
      const auto p1 = at(t1), d1 = tangent(t1), d2 = tangent(t2);
      add(round({p1[0] + k * d1[0], p1[1] + k * d1[1]}), 4);
      add(round({p2[0] - k * d2[0], p2[1] - k * d2[1]}), 4);
      add(round(p2), 4);
    }
  };
  arc(from, kTailFrom, first);
  add(plan.tip, 2);
  add(round(at(kTailTo)), 2);
  // The last segment ends a step short of the top; the closing line reaches the start.
  arc(kTailTo, 450 - (450 - kTailTo) / (segments - first + 1), segments - first);
  add(plan.start, 3);
}

BalloonOutline MakeBalloon(int extentX, int extentY, double scale, int weight, ContourPlan outer, Point innerStart,
                           int innerLines, int innerCurves) {
  BalloonOutline b;
  b.extentX = extentX;
  b.extentY = extentY;
  outer.cx = outer.start.x;
  outer.rx = 610 * scale;
  outer.ry = outer.cy = 290 * scale;
  outer.tip = {int(std::lround(1223 * scale)), extentY - 1};
  AppendContour(outer, b);
  b.outerCount = std::uint32_t(b.points.size());
  ContourPlan inner{innerStart, {}, double(innerStart.x), outer.cy, outer.rx - weight, outer.ry - weight,
                    {outer.tip.x - weight, outer.tip.y - 2 * weight}, innerLines, innerCurves};
  AppendContour(inner, b);
  return b;
}

const std::array<BalloonOutline, 3>& Balloons() {
  static const std::array<BalloonOutline, 3> balloons = {
      MakeBalloon(1255, 710, 1.0, 18,
                  {{617, 0}, {{{593, 1}, 4}, {{569, 5}, 4}, {{548, 14}, 4}, {{526, 22}, 2}, {{498, 38}, 2}}, 0, 0, 0, 0,
                   {}, 32, 63},
                  {622, 18}, 26, 72),
      MakeBalloon(1722, 974, 1722.0 / 1255, 33, {{843, 0}, {{{792, 9}, 2}, {{742, 32}, 2}}, 0, 0, 0, 0, {}, 49, 87},
                  {843, 33}, 54, 84),
      MakeBalloon(2339, 1326, 2339.0 / 1255, 52, {{1160, 0}, {{{1111, 8}, 2}, {{1062, 28}, 2}}, 0, 0, 0, 0, {}, 60, 105},
                  {1160, 52}, 74, 84),
  };
  return balloons;
}

}  // namespace

const BalloonOutline* GetBalloonOutline(int kind) {
  return kind >= 0 && kind <= 2 ? &Balloons()[std::size_t(kind)] : nullptr;
}

void RegisterCloudTraits() { RegisterObjectTraits(CDrawCloud::runtimeClass, {.kinds = {ObjectKind::Cloud}}); }

CDrawCloud::CDrawCloud() { ResetAttributes(); }

CDrawCloud::CDrawCloud(const Rect& rect) : CFigureShape(rect) { ResetAttributes(); }

void CDrawCloud::ResetAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  FreeOutlineCache();
  m_nKind = 1;
  m_strKindName = CTavikApp::LoadStringRes(IDS_MEDIUM);
  m_bMirror = 0;
  m_bCmykPrint = 0;
}

std::uint32_t CDrawCloud::GetOutlinePointCount() const {
  const BalloonOutline* o = GetBalloonOutline(m_nKind);
  return o != nullptr ? std::uint32_t(o->points.size()) : 0;
}

void CDrawCloud::BuildOutline(Point* pts, std::uint8_t* types, std::uint32_t n, const Rect& r, bool) const {
  const BalloonOutline* o = GetBalloonOutline(m_nKind);
  if (o == nullptr) return;
  n = std::min<std::uint32_t>(n, std::uint32_t(o->points.size()));
  // The product wraps in 32 bits as the stored outlines were made; the axes stretch apart.
  const auto w = std::uint32_t(r.right - r.left), h = std::uint32_t(r.bottom - r.top);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point& p = o->points[i];
    int x = std::int32_t(std::uint32_t(p.x) * w) / o->extentX + r.left;
    const int y = std::int32_t(std::uint32_t(p.y) * h) / o->extentY + r.top;
    if (m_bMirror != 0) x = r.right - x + r.left;
    pts[i] = {x, y};
    types[i] = o->types[i];
  }
}

std::uint32_t CDrawCloud::GetDrawPointCount(const Rect&, Point, const Point*) const {
  const BalloonOutline* o = GetBalloonOutline(m_nKind);
  if (o == nullptr) return 0;
  return m_nLineStyle != 0 ? o->outerCount : std::uint32_t(o->points.size());
}

// --- the record ---

void CDrawCloud::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strKindName << std::uint16_t(m_bMirror) << std::uint16_t(m_nKind);
  } else {
    std::uint16_t mirror = 0, kind = 0;
    ar >> m_strKindName >> mirror >> kind;
    m_bMirror = mirror;
    m_nKind = kind;
    FreeOutlineCache();
  }
  SerializeCmykByte(ar);
}

// --- copies and mirroring ---

void CDrawCloud::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFigureShape::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawCloud*>(dst);
  const auto* s = dynamic_cast<const CDrawCloud*>(src);
  if (d == nullptr || s == nullptr || d == s) return;
  d->m_strKindName = s->m_strKindName;
  d->m_bMirror = s->m_bMirror;
  d->m_nKind = s->m_nKind;
}

CFrame* CDrawCloud::Clone(CTavikDoc* doc) { return CloneAs<CDrawCloud>(doc); }
std::unique_ptr<CFrame> CDrawCloud::CloneForUndo() const { return CopyOf<CDrawCloud>(); }

bool CDrawCloud::Mirror(const Rect& bounds) {
  m_bMirror = m_bMirror != 0 ? 0 : 1;
  return CFrame::Mirror(bounds);
}
