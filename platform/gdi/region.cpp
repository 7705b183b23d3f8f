#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

namespace {

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

int ClampInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                   std::numeric_limits<int>::max() / 2));
}

// Combines two sorted span lists by a set operation.
std::vector<Region::Span> CombineSpans(const std::vector<Region::Span>& a,
                                       const std::vector<Region::Span>& b, int mode) {
  std::vector<Region::Span> out;
  auto keep = [mode](bool inA, bool inB) {
    switch (mode) {
      case RGN_AND: return inA && inB;
      case RGN_OR: return inA || inB;
      case RGN_XOR: return inA != inB;
      case RGN_DIFF: return inA && !inB;
      default: return inA;
    }
  };
  std::size_t i = 0, j = 0;
  bool inA = false, inB = false;
  int start = 0;
  bool inside = false;
  while (i < a.size() * 2 || j < b.size() * 2) {
    const int xa = i < a.size() * 2 ? (i % 2 ? a[i / 2].right : a[i / 2].left)
                                    : std::numeric_limits<int>::max();
    const int xb = j < b.size() * 2 ? (j % 2 ? b[j / 2].right : b[j / 2].left)
                                    : std::numeric_limits<int>::max();
    const int x = std::min(xa, xb);
    if (xa == x) { inA = !(i % 2); ++i; }
    if (xb == x) { inB = !(j % 2); ++j; }
    const bool now = keep(inA, inB);
    if (now && !inside) {
      start = x;
    } else if (!now && inside && x > start) {
      if (!out.empty() && out.back().right == start) out.back().right = x;
      else out.push_back({start, x});
    }
    inside = now;
  }
  return out;
}

struct Edge {
  std::int64_t xTop, yTop, xBottom, yBottom;  // fixed, yTop < yBottom
  int firstRow, lastRow;                       // rows sampled by the edge, inclusive
  int direction;                               // +1 downwards, -1 upwards
  // The first covered column of the current row as an exact ceiling, stepped row by row:
  // x = ceil(num / den) with rem = x * den - num in [0, den).
  std::int64_t x = 0, rem = 0, den = 0, stepQ = 0, stepR = 0;

  void Start(int row) {
    const std::int64_t dy = yBottom - yTop;
    den = dy * 16;
    const std::int64_t num = xTop * dy + (static_cast<std::int64_t>(row) * 16 - yTop) * (xBottom - xTop);
    x = CeilDiv(num, den);
    rem = x * den - num;
    const std::int64_t delta = 16 * (xBottom - xTop);  // num grows by this per row
    stepQ = FloorDiv(delta, den);
    stepR = delta - stepQ * den;
  }
  void Step() {
    x += stepQ;
    rem -= stepR;
    if (rem < 0) {
      ++x;
      rem += den;
    }
  }
};

}  // namespace

void Region::AppendBand(int top, int bottom, std::vector<Span> spans) {
  if (spans.empty() || bottom <= top) return;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::FromRect(const Rect& rect) {
  Region r;
  const Rect n = rect.Normalized();
  if (!n.IsEmpty()) r.bands_.push_back(Band{n.top, n.bottom, {Span{n.left, n.right}}});
  return r;
}

namespace {

// Rectangles in rows one below another, each row's sharing their top and bottom and coming from
// the left, as a symbol's bars and rows of modules come: each row is a band as it stands, so no
// sweep is needed. False (and `out` left) when the rectangles are in any other order.
bool RowsOfRects(std::span<const Rect> rects, std::vector<Region::Band>& out) {
  std::vector<Region::Band> bands;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect n = rects[i].Normalized();
    if (n.IsEmpty()) continue;
    if (bands.empty() || n.top != bands.back().top || n.bottom != bands.back().bottom) {
      if (!bands.empty() && n.top < bands.back().bottom) return false;
      bands.push_back(Region::Band{n.top, n.bottom, {}});
      // Room for the row's spans at once: a row of modules has dozens.
      std::size_t row = i + 1;
      while (row < rects.size() && rects[row].top == rects[i].top && rects[row].bottom == rects[i].bottom) ++row;
      bands.back().spans.reserve(row - i);
    }
    std::vector<Region::Span>& spans = bands.back().spans;
    if (spans.empty() || n.left > spans.back().right) spans.push_back({n.left, n.right});
    else if (n.left < spans.back().left) return false;
    else spans.back().right = std::max(spans.back().right, n.right);  // overlapping and touching become one
  }
  out = std::move(bands);
  return true;
}

}  // namespace

Region Region::FromRects(std::span<const Rect> rects) {
  if (std::vector<Band> rows; RowsOfRects(rects, rows)) {
    Region out;
    for (Band& b : rows) out.AppendBand(b.top, b.bottom, std::move(b.spans));
    return out;
  }
  // One sweep down the rectangles' edges: symbols hand hundreds of bars at once, and uniting
  // them one by one would rebuild the growing region for each.
  std::vector<Rect> boxes;
  boxes.reserve(rects.size());
  std::vector<int> ys;
  ys.reserve(rects.size() * 2);
  for (const Rect& rect : rects) {
    const Rect n = rect.Normalized();
    if (n.IsEmpty()) continue;
    // A symbol's bars come row by row, a row's bars sharing their edges: each edge goes in once.
    if (boxes.empty() || boxes.back().top != n.top || boxes.back().bottom != n.bottom) {
      ys.push_back(n.top);
      ys.push_back(n.bottom);
    }
    boxes.push_back(n);
  }
  const auto byTop = [](const Rect& a, const Rect& b) { return a.top < b.top; };
  if (!std::is_sorted(boxes.begin(), boxes.end(), byTop)) std::stable_sort(boxes.begin(), boxes.end(), byTop);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  std::vector<Rect> active;
  std::vector<Span> spans;
  std::size_t next = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y0 = ys[k], y1 = ys[k + 1];
    std::erase_if(active, [y0](const Rect& r) { return r.bottom <= y0; });
    while (next < boxes.size() && boxes[next].top <= y0) active.push_back(boxes[next++]);
    if (active.empty()) continue;
    spans.clear();
    for (const Rect& r : active) spans.push_back({r.left, r.right});
    const auto byLeft = [](const Span& a, const Span& b) { return a.left < b.left; };
    if (!std::is_sorted(spans.begin(), spans.end(), byLeft)) std::sort(spans.begin(), spans.end(), byLeft);
    // Overlapping and touching spans become one, as a union keeps them.
    std::size_t kept = 0;
    for (std::size_t i = 1; i < spans.size(); ++i) {
      if (spans[i].left <= spans[kept].right) spans[kept].right = std::max(spans[kept].right, spans[i].right);
      else spans[++kept] = spans[i];
    }
    spans.resize(kept + 1);
    out.AppendBand(y0, y1, spans);
  }
  return out;
}

Region Region::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
  Region out;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty()) out.AppendBand(top + static_cast<int>(i), top + static_cast<int>(i) + 1, rows[i]);
  return out;
}

Region Region::FromEllipse(const Rect& box) { return FromRoundRect(box, box.Width(), box.Height()); }

Region Region::FromRoundRect(const Rect& boxIn, int ellipseWidth, int ellipseHeight) {
  // As with drawn ellipses, the shape lies inside the box less its right and bottom edges.
  Rect box = boxIn.Normalized();
  --box.right;
  --box.bottom;
  Region r;
  if (box.IsEmpty()) return r;
  const double ew = std::min(std::abs(ellipseWidth), box.Width());
  const double eh = std::min(std::abs(ellipseHeight), box.Height());
  if (ew < 2 || eh < 2) return FromRect(box);
  // Pixel centres inside the rounded outline: the corner ellipses have the given diameters.
  const double a = ew / 2.0, b = eh / 2.0;
  for (int y = box.top; y < box.bottom; ++y) {
    const double cy = y + 0.5;
    double inset = 0;
    double dy = 0;
    if (cy < box.top + b) dy = box.top + b - cy;
    else if (cy > box.bottom - b) dy = cy - (box.bottom - b);
    if (dy > 0) {
      const double t = 1.0 - (dy * dy) / (b * b);
      if (t < 0) continue;
      inset = a - a * std::sqrt(t);
    }
    // Pixels whose centre x + 0.5 lies within [left + inset, right - inset].
    const int left = static_cast<int>(std::ceil(box.left + inset - 0.5));
    const int right = static_cast<int>(std::floor(box.right - inset - 0.5)) + 1;
    if (right > left) r.AppendBand(y, y + 1, {Span{left, right}});
  }
  return r;
}

Region Region::FromPolygon(std::span<const Point> points, int fillMode) {
  const int count = static_cast<int>(points.size());
  return FromPolyPolygon(points, std::span<const int>(&count, 1), fillMode);
}

Region Region::FromPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                               int fillMode) {
  std::vector<std::vector<FixPoint>> contours;
  std::size_t at = 0;
  for (int n : counts) {
    if (n < 0 || at + static_cast<std::size_t>(n) > points.size()) break;
    std::vector<FixPoint> c;
    c.reserve(n);
    for (int i = 0; i < n; ++i) c.push_back(FixPoint::FromPoint(points[at + i]));
    at += n;
    contours.push_back(std::move(c));
  }
  return FromContours(contours, fillMode);
}

Region Region::FromContours(const std::vector<std::vector<FixPoint>>& contours, int fillMode, const Rect* limit) {
  std::vector<Edge> edges;
  for (const auto& c : contours) {
    if (c.size() < 2) continue;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const FixPoint p = c[i];
      const FixPoint q = c[(i + 1) % c.size()];
      if (p.y == q.y) continue;
      Edge e;
      e.direction = q.y > p.y ? 1 : -1;
      const FixPoint& top = q.y > p.y ? p : q;
      const FixPoint& bottom = q.y > p.y ? q : p;
      e.xTop = top.x; e.yTop = top.y; e.xBottom = bottom.x; e.yBottom = bottom.y;
      // Row y is sampled at y * 16: rows with yTop <= 16 y < yBottom.
      const std::int64_t first = CeilDiv(e.yTop, 16);
      const std::int64_t last = CeilDiv(e.yBottom, 16) - 1;
      if (last < first) continue;
      e.firstRow = ClampInt(first);
      e.lastRow = ClampInt(last);
      if (limit) {
        // Rows above the limit still count for the winding, so an edge keeps its rows below
        // the limit's top only from the top on; rows past the bottom are never needed.
        e.firstRow = std::max(e.firstRow, limit->top);
        e.lastRow = std::min(e.lastRow, limit->bottom - 1);
        if (e.lastRow < e.firstRow) continue;
      }
      edges.push_back(e);
    }
  }
  Region r;
  if (edges.empty()) return r;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
  int yMax = std::numeric_limits<int>::min();
  for (const Edge& e : edges) yMax = std::max(yMax, e.lastRow);

  std::vector<Edge*> active;
  std::vector<std::pair<int, int>> crossings;  // (first covered x, direction)
  std::vector<Span> spans;
  std::size_t next = 0;
  int expiry = std::numeric_limits<int>::max();  // the first row after which an active edge ends
  for (int y = edges.front().firstRow; y <= yMax; ++y) {
    if (y > expiry) {
      active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->lastRow < y; }),
                   active.end());
      expiry = std::numeric_limits<int>::max();
      for (const Edge* e : active) expiry = std::min(expiry, e->lastRow);
    }
    while (next < edges.size() && edges[next].firstRow <= y) {
      Edge* e = &edges[next++];
      e->Start(y);
      active.push_back(e);
      expiry = std::min(expiry, e->lastRow);
    }
    if (active.empty()) {
      if (next >= edges.size()) break;
      y = edges[next].firstRow - 1;
      continue;
    }
    crossings.clear();
    for (Edge* e : active) {
      // The first pixel at or right of the crossing: ceil(x / 16) with x exact.
      crossings.emplace_back(ClampInt(e->x), e->direction);
      e->Step();
    }
    std::sort(crossings.begin(), crossings.end());
    spans.clear();
    auto add = [&spans, limit](int l, int rr) {
      if (limit) {
        l = std::max(l, limit->left);
        rr = std::min(rr, limit->right);
      }
      if (rr <= l) return;
      if (!spans.empty() && spans.back().right >= l) spans.back().right = std::max(spans.back().right, rr);
      else spans.push_back({l, rr});
    };
    if (fillMode == WINDING) {
      int winding = 0;
      int start = 0;
      for (const auto& [x, dir] : crossings) {
        const int before = winding;
        winding += dir;
        if (before == 0 && winding != 0) start = x;
        else if (before != 0 && winding == 0) add(start, x);
      }
    } else {
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) add(crossings[i].first, crossings[i + 1].first);
    }
    r.AppendBand(y, y + 1, spans);
  }
  return r;
}

Region Region::CropTo(const Rect& rect) const {
  Region out;
  if (rect.IsEmpty()) return out;
  for (const Band& band : bands_) {
    if (band.top >= rect.bottom) break;
    const int top = std::max(band.top, rect.top), bottom = std::min(band.bottom, rect.bottom);
    if (top >= bottom) continue;
    std::vector<Span> spans;
    for (const Span& s : band.spans) {
      if (s.right <= rect.left) continue;
      if (s.left >= rect.right) break;
      const Span cut{std::max(s.left, rect.left), std::min(s.right, rect.right)};
      // Touching spans become one, as a combination keeps them.
      if (!spans.empty() && spans.back().right == cut.left) spans.back().right = cut.right;
      else spans.push_back(cut);
    }
    out.AppendBand(top, bottom, std::move(spans));
  }
  return out;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  // Cutting to one rectangle (a clip box, a surface, a band) needs no sweep over both.
  if (mode == RGN_AND && b.Kind() == SIMPLEREGION) return a.CropTo(b.Box());
  if (mode == RGN_AND && a.Kind() == SIMPLEREGION) return b.CropTo(a.Box());
  std::vector<int> ys;
  ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
  for (const Band& band : a.bands_) { ys.push_back(band.top); ys.push_back(band.bottom); }
  for (const Band& band : b.bands_) { ys.push_back(band.top); ys.push_back(band.bottom); }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  const std::vector<Span> none;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
    const std::vector<Span>& sa = (ia < a.bands_.size() && a.bands_[ia].top <= y0) ? a.bands_[ia].spans : none;
    const std::vector<Span>& sb = (ib < b.bands_.size() && b.bands_[ib].top <= y0) ? b.bands_[ib].spans : none;
    if (sa.empty() && sb.empty()) continue;
    out.AppendBand(y0, y1, CombineSpans(sa, sb, mode));
  }
  return out;
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  return (bands_.size() == 1 && bands_[0].spans.size() == 1) ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Box() const {
  if (bands_.empty()) return {};
  Rect box{std::numeric_limits<int>::max(), bands_.front().top, std::numeric_limits<int>::min(),
           bands_.back().bottom};
  for (const Band& band : bands_) {
    box.left = std::min(box.left, band.spans.front().left);
    box.right = std::max(box.right, band.spans.back().right);
  }
  return box;
}

bool Region::Contains(Point p) const {
  auto it = std::upper_bound(bands_.begin(), bands_.end(), p.y,
                             [](int y, const Band& band) { return y < band.bottom; });
  if (it == bands_.end() || it->top > p.y) return false;
  auto s = std::upper_bound(it->spans.begin(), it->spans.end(), p.x,
                            [](int x, const Span& span) { return x < span.right; });
  return s != it->spans.end() && s->left <= p.x;
}

bool Region::HoldsRect(const Rect& rect) const {
  if (rect.IsEmpty()) return false;
  int y = rect.top;
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& band) { return v < band.bottom; });
  for (; it != bands_.end() && y < rect.bottom; ++it) {
    if (it->top > y) return false;
    const auto s = std::upper_bound(it->spans.begin(), it->spans.end(), rect.left,
                                    [](int x, const Span& span) { return x < span.right; });
    if (s == it->spans.end() || s->left > rect.left || s->right < rect.right) return false;
    y = it->bottom;
  }
  return y >= rect.bottom;
}

bool Region::IntersectsRect(const Rect& rectIn) const {
  const Rect rect = rectIn.Normalized();
  if (rect.IsEmpty()) return false;
  for (const Band& band : bands_) {
    if (band.bottom <= rect.top) continue;
    if (band.top >= rect.bottom) break;
    for (const Span& s : band.spans)
      if (s.left < rect.right && s.right > rect.left) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (Band& band : bands_) {
    band.top += dy;
    band.bottom += dy;
    for (Span& s : band.spans) { s.left += dx; s.right += dx; }
  }
}

std::vector<Rect> Region::Rects() const {
  std::vector<Rect> out;
  for (const Band& band : bands_)
    for (const Span& s : band.spans) out.push_back(Rect{s.left, band.top, s.right, band.bottom});
  return out;
}

std::size_t Region::PixelCount() const {
  std::size_t n = 0;
  for (const Band& band : bands_)
    for (const Span& s : band.spans)
      n += static_cast<std::size_t>(s.right - s.left) * static_cast<std::size_t>(band.bottom - band.top);
  return n;
}

bool operator==(const Region& a, const Region& b) {
  if (a.bands_.size() != b.bands_.size()) return false;
  for (std::size_t i = 0; i < a.bands_.size(); ++i) {
    if (a.bands_[i].top != b.bands_[i].top || a.bands_[i].bottom != b.bands_[i].bottom ||
        a.bands_[i].spans != b.bands_[i].spans)
      return false;
  }
  return true;
}

}  // namespace plat
