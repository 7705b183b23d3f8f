// Alignment guides and equal-spacing snapping while the select tool moves or resizes: the
// corrections that snap dragged edges to other objects' lines and gaps, and the guide lines and
// spacing markers shown during the drag.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"

namespace {

using Candidate = std::optional<int>;

// Takes the candidates in order: each replaces the result when it is strictly nearer.
void Merge(Candidate& result, std::initializer_list<Candidate> candidates) {
  for (const Candidate& c : candidates) {
    if (c && (!result || std::abs(*c) < std::abs(*result))) result = c;
  }
}

std::array<int, 3> XLines(const plat::Rect& r) { return {r.left, r.right, (r.left + r.right) / 2}; }
std::array<int, 3> YLines(const plat::Rect& r) { return {r.top, r.bottom, (r.top + r.bottom) / 2}; }

void Match(Candidate& c, int v, int edge, int tolerance) {
  if (std::abs(v - edge) < tolerance) c = v - edge;
}

bool HandleMovesLeft(int h) { return h == 1 || h == 7 || h == 8; }
bool HandleMovesRight(int h) { return h == 3 || h == 4 || h == 5; }
bool HandleMovesTop(int h) { return h == 1 || h == 2 || h == 3; }
bool HandleMovesBottom(int h) { return h == 5 || h == 6 || h == 7; }

// The bounds of the selection with the edges that `handle` moves set from `p`.
plat::Rect ResizedBounds(const std::vector<CFrame*>& selection, plat::Point p, int handle) {
  plat::Rect m;
  CTavikView::GetObjectListBounds(&m, selection, 0);
  if (HandleMovesLeft(handle)) m.left = p.x;
  if (HandleMovesRight(handle)) m.right = p.x;
  if (HandleMovesTop(handle)) m.top = p.y;
  if (HandleMovesBottom(handle)) m.bottom = p.y;
  return m;
}

int CentreY(const plat::Rect& r) { return (r.top + r.bottom) / 2; }

struct Gap {
  int above = 0, below = 0;
};

}  // namespace

// The objects that are not selected, in document order.
static std::vector<CFrame*> OtherObjects(const CTavikView& view) {
  std::vector<CFrame*> others;
  if (CTavikDoc* doc = view.GetDocument()) {
    const std::unordered_set<const CFrame*> selected(view.m_selection.begin(), view.m_selection.end());
    for (const auto& obj : doc->GetObjects()) {
      if (!selected.contains(obj.get())) others.push_back(obj.get());
    }
  }
  return others;
}

// The other objects in the column of `r`, sorted by centre (equal centres in document order).
static std::vector<CFrame*> ColumnOf(const CTavikView& view, const plat::Rect& r) {
  std::vector<CFrame*> column;
  for (CFrame* obj : OtherObjects(view)) {
    const plat::Rect& pos = obj->m_rcPosition;
    if (plat::Rect::Union(pos, r) == pos) continue;
    const plat::Rect a{pos.left, 0, pos.right, pos.Height()}, b{r.left, 0, r.right, r.Height()};
    if (plat::Rect::Intersection(a, b).IsEmpty()) continue;
    column.push_back(obj);
  }
  std::stable_sort(column.begin(), column.end(),
                   [](CFrame* a, CFrame* b) { return CentreY(a->m_rcPosition) < CentreY(b->m_rcPosition); });
  return column;
}

static plat::Point GuideTolerance(const CTavikView& view) {
  const plat::Point origin = view.DocToClient(plat::Point{0, 0});
  return view.ClientToDoc(plat::Point{origin.x + view.m_nGuideDistance, origin.y + view.m_nGuideDistance});
}

static bool SnappingOn(const CTavikView& view) {
  return view.m_bGuideLines && view.GetDocument() != nullptr && view.GetDocument()->m_gridSnap == 0;
}

plat::Point CTavikView::SnapMoveToGuides(plat::Point p, plat::Point q) const {
  plat::Rect m;
  if (!SnappingOn(*this) || !GetObjectListBounds(&m, m_selection, 0)) return {};
  const plat::Point t = GuideTolerance(*this);
  const int ox = p.x - q.x, oy = p.y - q.y;
  const int centreX = (m.left + m.right) / 2 + ox, centreY = (m.top + m.bottom) / 2 + oy;
  m.Offset(ox, oy);
  Candidate left, right, centre, top, bottom, middle, rx, ry;
  for (CFrame* obj : OtherObjects(*this)) {
    const plat::Rect& o = obj->m_rcTrackPosition;
    for (int v : XLines(o)) {
      Match(left, v, m.left, t.x);
      Match(right, v, m.right, t.x);
      Match(centre, v, centreX, t.x);
    }
    for (int v : YLines(o)) {
      Match(top, v, m.top, t.y);
      Match(bottom, v, m.bottom, t.y);
      Match(middle, v, centreY, t.y);
    }
    Merge(rx, {left, right, centre});
    Merge(ry, {top, bottom, middle});
  }
  return {rx.value_or(0), ry.value_or(0)};
}

plat::Point CTavikView::SnapResizeToGuides(plat::Point p, int handle) const {
  if (!SnappingOn(*this) || handle < 1 || handle > 8 || m_selection.empty()) return {};
  if (std::any_of(m_selection.begin(), m_selection.end(), [](CFrame* o) { return o->IsRotated(); })) return {};
  const plat::Rect m = ResizedBounds(m_selection, p, handle);
  const plat::Point t = GuideTolerance(*this);
  Candidate left, right, top, bottom, rx, ry;
  for (CFrame* obj : OtherObjects(*this)) {
    const plat::Rect& o = obj->m_rcTrackPosition;
    for (int v : XLines(o)) {
      if (HandleMovesLeft(handle)) Match(left, v, m.left, t.x);
      if (HandleMovesRight(handle)) Match(right, v, m.right, t.x);
    }
    for (int v : YLines(o)) {
      if (HandleMovesTop(handle)) Match(top, v, m.top, t.y);
      if (HandleMovesBottom(handle)) Match(bottom, v, m.bottom, t.y);
    }
    Merge(rx, {left, right});
    Merge(ry, {top, bottom});
  }
  return {rx.value_or(0), ry.value_or(0)};
}

// The equal-spacing search shared by moves and handle drags: `s` is the selection's centre and
// `centres` the column's, all in `unit`ths of a document unit; a candidate counts within `accept`.
// The straddling pair is skipped when its sum in whole units is odd.
static std::optional<int> EqualSpacing(int s, const std::vector<int>& c, int unit, int start, auto accepts) {
  const int n = int(c.size());
  if (n < 2) return std::nullopt;
  const int i = int(std::count_if(c.begin(), c.end(), [s](int v) { return v <= s; }));
  int best = start;
  auto consider = [&](int candidate) {
    if (accepts(candidate) && std::abs(candidate) < std::abs(best)) best = candidate;
  };
  if (i > 0) {
    const int a = s - c[std::size_t(i - 1)];
    for (int j = 1; a != 0 && j < n; ++j) {
      const int lo = c[std::size_t(j - 1)], hi = c[std::size_t(j)];
      if (j == i) {
        if (((lo + hi) / unit) % 2 == 0) consider((lo + hi) / 2 - lo - a);
      } else {
        consider((hi - lo) - a);
      }
    }
  }
  if (i < n) {
    const int b = c[std::size_t(i)] - s;
    for (int j = 1; b != 0 && j < n; ++j) {
      const int lo = c[std::size_t(j - 1)], hi = c[std::size_t(j)];
      if (j == i) {
        if (((lo + hi) / unit) % 2 == 0) consider((lo + hi) / 2 - hi + b);
      } else {
        consider(b - (hi - lo));
      }
    }
  }
  return best;
}

plat::Point CTavikView::SnapMoveToEqualSpacing(plat::Point p, plat::Point q) const {
  plat::Rect m;
  if (!SnappingOn(*this) || !GetObjectListBounds(&m, m_selection, 0)) return {};
  m.Offset(p.x - q.x, p.y - q.y);
  const int ty = GuideTolerance(*this).y;
  std::vector<int> centres;
  for (CFrame* obj : ColumnOf(*this, m)) centres.push_back(CentreY(obj->m_rcPosition));
  const auto best = EqualSpacing(CentreY(m), centres, 1, 2 * ty, [ty](int c) { return std::abs(c) < ty; });
  if (!best || std::abs(*best) > ty) return {};
  return {0, *best};
}

plat::Point CTavikView::SnapResizeToEqualSpacing(plat::Point p, int handle, plat::Point) const {
  if (!SnappingOn(*this) || m_selection.empty() || handle == 4 || handle == 8 || handle < 1 || handle > 7) return {};
  if (std::any_of(m_selection.begin(), m_selection.end(), [](CFrame* o) { return o->IsRotated(); })) return {};
  const plat::Rect m = ResizedBounds(m_selection, p, handle);
  const int ty = GuideTolerance(*this).y;
  std::vector<int> centres;
  for (CFrame* obj : ColumnOf(*this, m)) centres.push_back(10 * CentreY(obj->m_rcPosition));
  const int s = 10 * CentreY(m) + ((m.bottom - m.top) % 2 != 0 ? 5 : 0);
  const auto best = EqualSpacing(s, centres, 10, 20 * ty, [ty](int c) { return std::abs(c) <= 5 * ty; });
  if (!best || std::abs(*best) > 5 * ty) return {};
  return {0, (2 * *best) / 10};
}

// --- what the drag shows ---

namespace {

std::vector<CTavikView::GuideLine> AlignmentLines(const CTavikView& view, const plat::Rect& r, int handle,
                                                  std::uint32_t flags, const std::vector<CFrame*>& others) {
  bool left = handle == 0 || HandleMovesLeft(handle), right = handle == 0 || HandleMovesRight(handle);
  bool top = handle == 0 || HandleMovesTop(handle), bottom = handle == 0 || HandleMovesBottom(handle);
  const bool middles = handle == 0;
  if ((flags & plat::MK_CONTROL) == 0 && handle != 0 && !view.m_selection.empty()) {
    const CFrame* first = view.m_selection.front();
    const plat::Rect& base = first->m_rcBase;
    const plat::Rect track = first->m_rcTrackPosition;
    if ((right && !left && base.left != track.left) || (left && !right && base.right != track.right)) std::swap(left, right);
    if ((bottom && !top && base.top != track.top) || (top && !bottom && base.bottom != track.bottom)) std::swap(top, bottom);
  }
  struct Mark {
    int at;
    bool on;
    int lo, hi;
  };
  std::vector<Mark> xs, ys;
  if (left) xs.push_back({r.left, false, r.top, r.bottom});
  if (right) xs.push_back({r.right, false, r.top, r.bottom});
  if (middles) xs.push_back({(r.left + r.right) / 2, false, r.top, r.bottom});
  if (top) ys.push_back({r.top, false, r.left, r.right});
  if (bottom) ys.push_back({r.bottom, false, r.left, r.right});
  if (middles) ys.push_back({(r.top + r.bottom) / 2, false, r.left, r.right});
  for (CFrame* obj : others) {
    const plat::Rect& o = obj->m_rcTrackPosition;
    for (int v : XLines(o)) {
      for (Mark& m : xs) {
        if (v == m.at) m = {m.at, true, std::min(m.lo, o.top), std::max(m.hi, o.bottom)};
      }
    }
    for (int v : YLines(o)) {
      for (Mark& m : ys) {
        if (v == m.at) m = {m.at, true, std::min(m.lo, o.left), std::max(m.hi, o.right)};
      }
    }
  }
  std::vector<CTavikView::GuideLine> lines;
  for (const Mark& m : xs) {
    if (m.on) lines.push_back({{m.at, m.lo}, {m.at, m.hi}, false});
  }
  for (const Mark& m : ys) {
    if (m.on) lines.push_back({{m.lo, m.at}, {m.hi, m.at}, false});
  }
  return lines;
}

}  // namespace

std::vector<CTavikView::GuideLine> CTavikView::SpacingMarkers(const plat::Rect& r) const {
  std::vector<CFrame*> column = ColumnOf(*this, r);
  std::vector<GuideLine> lines;
  if (column.size() < 2) return lines;
  struct Entry {
    plat::Rect pos;
    int centre;
  };
  std::vector<Entry> e;
  for (CFrame* obj : column) e.push_back({obj->m_rcPosition, CentreY(obj->m_rcPosition)});
  const int mid = CentreY(r);
  std::size_t k = 0;
  while (k < e.size() && e[k].centre <= mid) ++k;
  e.insert(e.begin() + std::ptrdiff_t(k), Entry{r, mid});
  const std::size_t n = e.size();
  const int above = k > 0 ? mid - e[k - 1].centre : 0;
  const int below = k + 1 < n ? e[k + 1].centre - mid : 0;
  std::vector<bool> a(n), b(n);
  bool anyA = false, anyB = false;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const int d = e[j + 1].centre - e[j].centre;
    if (above != 0 && d == above && j + 1 != k) a[j] = a[j + 1] = anyA = true;
    if (below != 0 && d == below && j != k) b[j] = b[j + 1] = anyB = true;
  }
  if (anyA) a[k - 1] = a[k] = true;
  if (anyB) b[k] = b[k + 1] = true;
  if (!anyA && !anyB) return lines;
  plat::Rect bounds;
  bool first = true;
  for (std::size_t j = 0; j < n; ++j) {
    if (!a[j] && !b[j]) continue;
    bounds = first ? e[j].pos : plat::Rect::Union(bounds, e[j].pos);
    first = false;
  }
  const plat::Size px25 = PixelsToDoc(25, 25), head = PixelsToDoc(6, 10);
  const int column_x = bounds.right + px25.cx;
  for (std::size_t j = 0; j < n; ++j) {
    if (a[j] || b[j]) lines.push_back({{e[j].pos.left, e[j].centre}, {column_x, e[j].centre}, true, true});
  }
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const int d = e[j + 1].centre - e[j].centre;
    if ((a[j] && a[j + 1] && d == above) || (b[j] && b[j + 1] && d == below)) {
      const int y0 = e[j].centre, y1 = e[j + 1].centre;
      lines.push_back({{column_x, y0}, {column_x, y1}, true});
      for (auto [tip, dir] : {std::pair{y0, 1}, std::pair{y1, -1}}) {
        lines.push_back({{column_x - head.cx, tip + dir * head.cy}, {column_x, tip}, true});
        lines.push_back({{column_x + head.cx, tip + dir * head.cy}, {column_x, tip}, true});
      }
    }
  }
  return lines;
}

void CTavikView::UpdateGuides(const plat::Rect& old, int handle, std::uint32_t flags) {
  if (!m_bGuideLines) return;
  plat::Rect now;
  if (!GetObjectListBounds(&now, m_selection, 1) || now == old) return;
  std::vector<GuideLine> lines = AlignmentLines(*this, now, handle, flags, OtherObjects(*this));
  const std::vector<GuideLine> spacing = SpacingMarkers(now);
  lines.insert(lines.end(), spacing.begin(), spacing.end());
  m_bGuidesShown = true;
  m_bSpacingShown = m_bSpacingShown || !spacing.empty();
  std::unique_ptr<plat::Dc> dc = CreateClientDc();
  if (dc) {
    dc->SetROP2(plat::R2_NOTXORPEN);
    auto draw = [&](const std::vector<GuideLine>& set) {
      for (const GuideLine& l : set) {
        dc->SelectObject(plat::Pen::Create(l.dotted ? plat::PS_DOT : plat::PS_SOLID, 0, l.spacing ? RGB(0, 0, 255) : m_crGuide));
        dc->MoveTo(l.from);
        dc->LineTo(l.to);
      }
    };
    draw(m_guides);  // the lines of the previous step go
    draw(lines);
  }
  m_guides = std::move(lines);
}
