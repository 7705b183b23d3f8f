// The outline-editing engine's point edits, selection, copy buffer and record.
#include "scan/editor/edit_bezier.h"

#include <algorithm>
#include <limits>

namespace scan {

namespace {

// The low byte holds the point's kind and the bits above it hold flags, so kinds are compared
// through this mask.
std::uint32_t Code(std::uint32_t type) { return type & 0xFF; }
bool IsMove(std::uint32_t type) { return Code(type) == kTypeMove; }
// The closing mark is a bit within the low byte: a line point 2 becomes 3 and a curve point 4
// becomes 5.
bool IsClosing(std::uint32_t type) { return (type & kTypeClose) != 0; }
bool IsBezierPoint(std::uint32_t type) { return Code(type) == 4 || Code(type) == 5; }
bool IsLinePoint(std::uint32_t type) { return Code(type) == 2 || Code(type) == 3; }
std::uint32_t WithCode(std::uint32_t type, std::uint32_t code) { return (type & ~0xFFu) | code; }

TAG_BezierArrayEx FromOutline(const TAG_BezierArray& p) { return {p.x, p.y, p.type & 0xFF}; }

}  // namespace

// Accepts loops lying back to back: a move point 6, then one or more segments, of which the last
// closes. Kinds 6 2 3 and 6 4 4 5 pass; 6 2 fails because nothing closes it, and so does a lone 6.
// An empty span passes. Coordinates and the flags above the low byte play no part.
bool LoopsWellFormed(std::span<const TAG_BezierArrayEx> points) {
  std::size_t i = 0;
  while (i < points.size()) {
    if (Code(points[i].type) != kTypeMove) return false;
    ++i;
    bool closed = false;
    int segments = 0;
    while (i < points.size() && !closed) {
      const std::uint32_t code = Code(points[i].type);
      if (code == 2 || code == 3) {
        closed = code == 3;
        ++i;
      } else if (code == 4) {
        // A triple: two control points (never closing) and the end point.
        if (i + 2 >= points.size() || Code(points[i + 1].type) != 4) return false;
        const std::uint32_t end = Code(points[i + 2].type);
        if (end != 4 && end != 5) return false;
        closed = end == 5;
        i += 3;
      } else {
        return false;
      }
      ++segments;
    }
    if (!closed || segments == 0) return false;
  }
  return true;
}

// The reference points into m_points, so it must not be used after an Insert or Remove.
TAG_BezierArrayEx& CEditBezier::At(int index) {
  if (index < 0 || std::size_t(index) >= m_points.size()) throw CInvalidArgException();
  return m_points[std::size_t(index)];
}

const TAG_BezierArrayEx& CEditBezier::At(int index) const {
  if (index < 0 || std::size_t(index) >= m_points.size()) throw CInvalidArgException();
  return m_points[std::size_t(index)];
}

// An index equal to the size is allowed and appends.
void CEditBezier::Insert(int at, TAG_BezierArrayEx point) {
  if (at < 0 || std::size_t(at) > m_points.size()) throw CInvalidArgException();
  m_points.insert(m_points.begin() + at, point);
}

void CEditBezier::Remove(int first, int count) {
  if (count <= 0) return;
  if (first < 0 || std::size_t(first) + std::size_t(count) > m_points.size()) throw CInvalidArgException();
  m_points.erase(m_points.begin() + first, m_points.begin() + first + count);
}

// Runs an edit that may pass through broken intermediate states. The points, the current index and
// the chain are copied first; if the edited array is not well formed, all three are put back and
// the result is 0. The check covers the whole array, so a broken loop elsewhere also makes the
// edit fail. A 0 from the edit itself is passed on.
template <class Edit>
int CEditBezier::Guarded(Edit edit) {
  const std::vector<TAG_BezierArrayEx> before = m_points;
  const int current = m_current;
  const std::vector<int> chain = m_chain;
  const int result = edit();
  if (!LoopsWellFormed(m_points)) {
    m_points = before;
    m_current = current;
    m_chain = chain;
    return 0;
  }
  return result;
}

void CEditBezier::RenderMasks() {
  RenderOutlineMask();
  RenderNodeMask();
}

void CEditBezier::LoadFromOutline(const Outline& outline) {
  m_points.clear();
  m_shown.clear();
  for (const TAG_BezierArray& p : outline) m_points.push_back(FromOutline(p));
  // SelectLoopsInRect writes to both arrays by the same index, so they need the same length.
  m_shown = m_points;
  RenderMasks();
}

void CEditBezier::StoreToOutline(Outline& outline) {
  outline.clear();
  m_shown.clear();
  // The outline takes the low byte alone; selection and other flags above it stay in the editor.
  for (const TAG_BezierArrayEx& p : m_points) outline.push_back({p.x, p.y, p.type & 0xFF});
  m_shown = m_points;
  RenderMasks();
}

// Compares just what StoreToOutline writes, so right after storing into an outline the answer for
// it is 0.
int CEditBezier::IsDifferentFrom(const Outline& outline) const {
  if (outline.size() != m_points.size()) return 1;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const TAG_BezierArrayEx& p = m_points[i];
    if (p.x != outline[i].x || p.y != outline[i].y || (p.type & 0xFF) != (outline[i].type & 0xFF)) return 1;
  }
  return 0;
}

// Returns 1 if at least one point in m_points was marked; marks found in m_shown are cleared but
// not counted.
int CEditBezier::ClearSelection() {
  int any = 0;
  for (TAG_BezierArrayEx& p : m_points) {
    any |= (p.type & kSelected) != 0;
    p.type &= ~kSelected;
  }
  for (TAG_BezierArrayEx& p : m_shown) p.type &= ~kSelected;
  return any;
}

int CEditBezier::HasSelection() const {
  return std::any_of(m_points.begin(), m_points.end(), [](const auto& p) { return (p.type & kSelected) != 0; });
}

// One point inside the rectangle selects its whole loop. Marks from earlier calls stay, but the
// copy buffer is emptied first and so holds just the loops hit this time, or nothing.
int CEditBezier::SelectLoopsInRect(plat::Rect rect) {
  rect.Normalize();
  m_clip.clear();
  int any = 0;
  const int n = int(m_points.size());
  for (int i = 0; i < n; ++i) {
    const TAG_BezierArrayEx& p = m_points[std::size_t(i)];
    // The right and bottom edges are outside: with left 0 and right 10, x = 0 is a hit and x = 10
    // is not.
    if (p.x < rect.left || p.x >= rect.right || p.y < rect.top || p.y >= rect.bottom) continue;
    any = 1;
    const int start = std::max(FindLoopStart(i), 0);
    const int end = std::min(FindLoopEnd(i), n - 1);
    // Edits that add or remove points change m_points alone, so the lengths can differ here and
    // the indexed write below would miss.
    if (m_shown.size() != m_points.size()) m_shown = m_points;
    for (int j = start; j <= end; ++j) {
      m_points[std::size_t(j)].type |= kSelected;
      m_shown[std::size_t(j)] = m_points[std::size_t(j)];
    }
    // The whole loop goes into the copy buffer, so that pasting it never makes half a loop.
    m_clip.insert(m_clip.end(), m_points.begin() + start, m_points.begin() + end + 1);
    // Goes on after this loop, so a loop with several points inside enters the copy buffer once.
    i = end;
  }
  return any;
}

int CEditBezier::DeleteSelectedPoints() {
  // A loop is selected as a whole: points inserted into it since carry no mark, but go with it.
  std::vector<TAG_BezierArrayEx> kept;
  const int n = int(m_points.size());
  for (int i = 0; i < n;) {
    // FindLoopEnd gives n when no closing point follows; the cap keeps the range inside the array.
    const int end = std::min(FindLoopEnd(i), n - 1);
    const bool selected = std::any_of(m_points.begin() + i, m_points.begin() + end + 1,
                                      [](const TAG_BezierArrayEx& p) { return (p.type & kSelected) != 0; });
    if (!selected) kept.insert(kept.end(), m_points.begin() + i, m_points.begin() + end + 1);
    i = end + 1;
  }
  if (kept.size() == m_points.size()) return 0;
  m_points = std::move(kept);
  // The remaining points have new indices, so the old current index and chain no longer fit.
  SetCurrentPoint(-1);
  return 1;
}

// Returns 1 whenever there are points, even if none is selected.
int CEditBezier::MoveSelectedLoops(int dx, int dy) {
  if (m_points.empty()) return 0;
  const int n = int(m_points.size());
  for (int i = 0; i < n; ++i) {
    if ((m_points[std::size_t(i)].type & kSelected) == 0) continue;
    // The whole loop moves, from its move-to point on.
    const int start = std::max(FindLoopStart(i), 0);
    const int end = std::min(FindLoopEnd(i), n - 1);
    for (int j = start; j <= end; ++j) {
      m_points[std::size_t(j)].x += dx;
      m_points[std::size_t(j)].y += dy;
    }
    // Skips the rest of the loop; otherwise a loop with five marked points would be shifted five
    // times.
    i = end;
  }
  ResetMoveRegion();
  return 1;
}

void CEditBezier::CopySelectionToClip() {
  m_clip.clear();
  for (const TAG_BezierArrayEx& p : m_points)
    if (p.type & kSelected) m_clip.push_back(p);
}

// Places the copy buffer with its top left corner at x, y, or 20 further right and down when both
// are negative. The buffer itself is shifted, so repeated pastes step on: a corner at 100 lands at
// 120, then at 140. Returns 0 when no whole loop is left or when the loops do not fit the limits.
int CEditBezier::PasteLoops(int x, int y, int xLimit, int yLimit) {
  // Only whole loops are pasted: the buffer may come from another program's clipboard data.
  std::vector<TAG_BezierArrayEx> loops;
  for (std::size_t i = 0; i < m_clip.size();) {
    // A piece ends after its closing point or just before the next move point, whichever comes
    // first. A malformed piece is dropped by itself and the others are still pasted.
    std::size_t end = i + 1;
    while (end < m_clip.size() && !IsClosing(m_clip[end - 1].type) && !IsMove(m_clip[end].type)) ++end;
    const std::span<const TAG_BezierArrayEx> loop(m_clip.data() + i, end - i);
    if (LoopsWellFormed(loop)) loops.insert(loops.end(), loop.begin(), loop.end());
    i = end;
  }
  m_clip = loops;
  if (m_clip.empty()) return 0;
  // The sums are made in 64 bits, since the difference of two 32-bit coordinates can overflow;
  // shift then clamps the result back to 32 bits.
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  for (const TAG_BezierArrayEx& p : m_clip) minX = std::min<std::int64_t>(minX, p.x), minY = std::min<std::int64_t>(minY, p.y);
  const std::int64_t dx = x < 0 && y < 0 ? 20 : x - minX;
  const std::int64_t dy = x < 0 && y < 0 ? 20 : y - minY;
  auto shift = [this](std::int64_t sx, std::int64_t sy) {
    for (TAG_BezierArrayEx& p : m_clip) {
      p.x = std::int32_t(std::clamp<std::int64_t>(p.x + sx, INT32_MIN, INT32_MAX));
      p.y = std::int32_t(std::clamp<std::int64_t>(p.y + sy, INT32_MIN, INT32_MAX));
    }
  };
  auto beyond = [&] {
    return std::any_of(m_clip.begin(), m_clip.end(), [&](const auto& p) { return p.x > xLimit || p.y > yLimit; });
  };
  shift(dx, dy);
  if (beyond()) {
    // Loops past a limit go to the origin on both axes, even if only one was exceeded. With xLimit
    // 1000, loops spanning 790 to 990 would reach 1010 after the step of 20, and so land at 0 to
    // 200.
    std::int64_t lowX = std::numeric_limits<std::int64_t>::max(), lowY = lowX;
    for (const TAG_BezierArrayEx& p : m_clip) lowX = std::min<std::int64_t>(lowX, p.x), lowY = std::min<std::int64_t>(lowY, p.y);
    shift(-lowX, -lowY);
    if (beyond()) return 0;
  }
  m_points.insert(m_points.end(), m_clip.begin(), m_clip.end());
  return 1;
}

// Builds an ellipse in the given box as one loop: a move point and four curves of three points
// each, in ten-thousandths of the box's sides. The low byte of 32772 is 4, so those entries read
// as curve ends. The last point repeats the start and closes. A box without width or height adds
// nothing, keeps the selection and still returns 1.
int CEditBezier::AddCircle(int x1, int y1, int x2, int y2) {
  if (x1 == x2 || y1 == y2) return 1;
  static constexpr struct {
    int u, v;
    std::uint32_t type;
  } kCircle[13] = {{5000, 0, 6},         {7846, 80, 4},    {9919, 2153, 4},  {10000, 5000, 32772}, {9919, 7846, 4},
                   {7846, 9919, 4},      {5000, 10000, 32772}, {2153, 9919, 4}, {80, 7846, 4},     {0, 5000, 32772},
                   {80, 2153, 4},        {2153, 80, 4},    {5000, 0, 5}};
  ClearSelection();
  for (const auto& c : kCircle) {
    const float fx = float(x1) + float(x2 - x1) * float(c.u) / 10000.0f;
    const float fy = float(y1) + float(y2 - y1) * float(c.v) / 10000.0f;
    // Adding a half before the cut rounds coordinates of zero or more to the nearest: from 100 to
    // 300, u = 7846 gives 256.92 and is stored as 257.
    m_points.push_back({std::int32_t(fx + 0.5f), std::int32_t(fy + 0.5f), c.type});
  }
  return 1;
}

int CEditBezier::AddPolygon(std::span<const plat::Point> points) {
  if (points.empty()) throw CInvalidArgException();
  // A single point makes no segment: no loop.
  if (points.size() < 2) return 0;
  // Three points get the kinds 6 2 3. The edge from the last point back to the first has no point
  // of its own; the closing mark implies it.
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::uint32_t type = i == 0 ? kTypeMove : kTypeLine;
    if (i + 1 == points.size()) type |= kTypeClose;
    m_points.push_back({points[i].x, points[i].y, type});
  }
  return 1;
}

// Puts a line point halfway between the nodes s and t. The three cases are the closing edge seen
// from the start, the closing edge seen from the closing point, and a segment inside the loop. A
// curve split this way becomes two straight lines, with the new point on its chord rather than on
// the curve. The array can be malformed between the steps, so callers run this through Guarded.
void CEditBezier::SplitSegmentAtMidpoint(int s, int t) {
  const TAG_BezierArrayEx S = At(s), T = At(t);
  // Starting from the smaller coordinate gives the same point whichever end comes first: 3 and 8
  // give 5 both ways.
  const TAG_BezierArrayEx middle{std::min(S.x, T.x) + (std::max(S.x, T.x) - std::min(S.x, T.x)) / 2,
                                 std::min(S.y, T.y) + (std::max(S.y, T.y) - std::min(S.y, T.y)) / 2, kTypeLine};
  if (IsMove(S.type) && IsClosing(T.type)) {
    // The new point goes behind T and takes over the closing mark, so 6 3 becomes 6 2 3.
    At(t).type &= ~kTypeClose;
    Insert(t + 1, {middle.x, middle.y, kTypeLine | kTypeClose});
    return;
  }
  std::uint32_t middleType = kTypeLine;
  // Here T is the loop's start. The mark passes to the new point, as a loop may have only one: 6 2
  // 3 becomes 6 2 2 3.
  if (IsClosing(S.type)) {
    At(s).type &= ~kTypeClose;
    middleType |= kTypeClose;
  }
  // T may be a curve's end, which is malformed without its control points, so it turns into a line
  // point and keeps its closing mark. This comes before Remove, which shifts index t. Splitting
  // the curve in 6 4 4 4 3 gives 6 2 2 3.
  if (!IsMove(At(t).type)) At(t).type = WithCode(At(t).type, kTypeLine | (At(t).type & kTypeClose));
  if (t > s + 1) Remove(s + 1, t - s - 1);
  Insert(s + 1, {middle.x, middle.y, middleType});
}

// The position only picks the segment; the new point goes to that segment's midpoint, not to x, y.
// Returns 0 when no segment is found.
int CEditBezier::AddPointAt(int x, int y, int pickDiameter) {
  int start = -1, end = -1;
  FindSegmentAt(x, y, pickDiameter, &start, &end);
  if (end < 0) return 0;
  return Guarded([&] {
    SplitSegmentAtMidpoint(start, end);
    return 1;
  });
}

// Splits the segment that leaves the current node. Returns 1 when done and 0 when Guarded undid
// it; -1 means no current point or no next node, -2 that both nodes coincide, -3 that the current
// point is a control point, and -4 that the next node would lie past the array.
int CEditBezier::AddPointAfterCurrent() {
  if (m_current < 0) return -1;
  const int n = int(m_points.size());
  const int c = m_current;
  const std::uint32_t type = At(c).type;
  int next = -1;
  auto afterNode = [&]() {
    if (c + 1 >= n) return -4;
    // A curve puts two control points before its end node, so the next node is three further on
    // instead of one.
    if (IsBezierPoint(At(c + 1).type)) return c + 3 < n ? c + 3 : -4;
    return c + 1;
  };
  if (IsMove(type)) {
    next = afterNode();
  } else if (IsClosing(type)) {
    // From the closing point the next node is the loop's start, across the closing edge.
    next = FindLoopStart(c);
  } else if (Code(type) == kTypeLine) {
    next = afterNode();
  } else if (IsBezierPoint(type)) {
    if (c + 1 >= n) return -4;
    if (IsLinePoint(At(c + 1).type)) {
      next = c + 1;
    } else {
      if (!IsCurrentNode()) return -3;
      if (c + 3 >= n) return -4;
      next = c + 3;
    }
  }
  if (next < 0) return next == -4 ? -4 : -1;
  if (At(next).x == At(c).x && At(next).y == At(c).y) return -2;
  const int result = Guarded([&] {
    SplitSegmentAtMidpoint(c, next);
    return 1;
  });
  // The point went in behind c, so c still names the same node; the call rebuilds the chain, whose
  // neighbours have moved.
  SetCurrentPoint(c);
  return result;
}

// Turns the segment leaving the current node from line to curve or back. A new curve has its
// control points at one and two thirds of the line, so its shape does not change until they are
// moved. Control points are refused.
int CEditBezier::ToggleStraightCurved() {
  if (m_current < 0 || !IsCurrentNode()) return 0;
  return Guarded([this] {
    int c = m_current;
    const TAG_BezierArrayEx current = At(c);
    if (IsClosing(current.type)) {
      const int m = FindLoopStart(c);
      if (m < 0) return 0;
      const TAG_BezierArrayEx move = At(m);
      if (move.x != current.x || move.y != current.y) {
        // The implied closing edge becomes a real curve ending on the start, and that end takes
        // over the closing mark. From (90, 0) to a start at (0, 0) the control points get x = 60
        // and x = 30.
        At(c).type &= ~kTypeClose;
        Insert(c + 1, {current.x + (move.x - current.x) / 3, current.y + (move.y - current.y) / 3, kTypeBezier});
        Insert(c + 2, {current.x + (move.x - current.x) * 2 / 3, current.y + (move.y - current.y) * 2 / 3, kTypeBezier});
        Insert(c + 3, {move.x, move.y, kTypeBezier | kTypeClose});
        return 1;
      }
      c = m;  // the closing point lies on the start: the first segment turns instead
    }
    if (c + 1 >= int(m_points.size())) return 0;
    if (IsBezierPoint(At(c + 1).type)) {
      if (c + 3 >= int(m_points.size())) return 0;
      // The end point is changed before its control points go, while it is still at c + 3; a
      // closing 5 becomes 3.
      At(c + 3).type = (At(c + 3).type & ~kTypeBezier) | kTypeLine;
      Remove(c + 1, 2);
    } else {
      const TAG_BezierArrayEx S = At(c), T = At(c + 1);
      // The old end point changes kind first; the two insertions then push it from c + 1 to c + 3.
      At(c + 1).type = (At(c + 1).type & ~kTypeLine) | kTypeBezier;
      Insert(c + 1, {S.x + (T.x - S.x) / 3, S.y + (T.y - S.y) / 3, kTypeBezier});
      Insert(c + 2, {S.x + (T.x - S.x) * 2 / 3, S.y + (T.y - S.y) * 2 / 3, kTypeBezier});
    }
    return 1;
  });
}

// Deletes the current point and joins its neighbours so that the loop stays closed. The edit picks
// the new current index, which is set only after Guarded has accepted the result; if it was
// undone, the old index is set again.
int CEditBezier::DeleteCurrentPoint() {
  if (m_current < 0) return 0;
  int newCurrent = -1;
  const int result = Guarded([&] {
    const int i = m_current;
    const int n = int(m_points.size());
    const int start = FindLoopStart(i), end = std::min(FindLoopEnd(i), n - 1);
    // A loop of three nodes or fewer goes as a whole, and no point is current afterwards. The
    // closing point counts, so 6 2 3 has three nodes.
    if (CountNodes(std::max(start, 0), end) < 4) {
      Remove(std::max(start, 0), end - std::max(start, 0) + 1);
      return 1;
    }
    const std::uint32_t type = At(i).type;
    const std::uint32_t code = Code(type);
    if (code == kTypeMove) {
      // The next node becomes the start, and the old start goes together with any control points
      // between them: 6 4 4 4 2 3 becomes 6 2 3.
      const int next = i + 1 < n && IsBezierPoint(At(i + 1).type) ? i + 3 : i + 1;
      At(next).type = WithCode(At(next).type, kTypeMove);
      Remove(i, next - i);
      newCurrent = i;
    } else if (code == 5) {
      // The node before the closing curve takes the closing mark, then the curve's three points
      // go.
      At(i - 3).type |= kTypeClose;
      Remove(i - 2, 3);
      newCurrent = i - 3;
    } else if (code == 3) {
      At(i - 1).type |= kTypeClose;
      Remove(i, 1);
      newCurrent = i - 1;
    } else if (code == kTypeLine) {
      TAG_BezierArrayEx& next = At(i + 1);
      if (IsClosing(next.type)) next.type = WithCode(next.type, 3);
      else if (!IsBezierPoint(next.type)) next.type = WithCode(next.type, kTypeLine);
      Remove(i, 1);
      newCurrent = i - 1;
    } else if (code == kTypeBezier && IsBezierPoint(At(i + 1).type)) {
      // For an end node between two curves, the control points beside it go too. The first curve's
      // first and the second curve's second control point remain and shape one joined curve.
      Remove(i - 1, 3);
      newCurrent = i - 3;
    } else if (code == kTypeBezier && IsLinePoint(At(i + 1).type)) {
      // The line's end becomes the end of the curve before it, reusing that curve's control
      // points: without its node 3, 6 4 4 4 2 3 becomes 6 4 4 4 3.
      At(i + 1).type = WithCode(At(i + 1).type, kTypeBezier | (At(i + 1).type & kTypeClose));
      Remove(i, 1);
      newCurrent = i - 1;
    }
    return 1;
  });
  SetCurrentPoint(result ? newCurrent : m_current);
  return result;
}

// Sets the current index and rebuilds the chain: the point, its neighbouring nodes and the control
// points between them. An index past the end throws; a negative one leaves no current point and an
// empty chain. wasCleared is set to 1 only when there was a current point and the index is -1.
void CEditBezier::SetCurrentPoint(int index, int* wasCleared) {
  if (wasCleared) {
    *wasCleared = 0;
    if (m_current >= 0 && index == -1) {
      *wasCleared = 1;
      m_current = -1;
      m_chain.clear();
      return;
    }
  }
  if (index >= int(m_points.size())) throw CInvalidArgException();
  m_current = index;
  m_chain.clear();
  if (index < 0) return;
  const int i = index;
  const int n = int(m_points.size());
  // Gives 0 outside the array, which is neither line nor curve, so the branches below need no
  // bounds tests of their own.
  auto codeAt = [&](int k) { return k >= 0 && k < n ? Code(m_points[std::size_t(k)].type) : 0u; };
  const std::uint32_t type = m_points[std::size_t(i)].type;
  if (IsMove(type)) {
    m_chain = {std::min(FindLoopEnd(i), n - 1), i};
    if (codeAt(i + 1) != kTypeLine) {
      m_chain.push_back(i + 1);
      m_chain.push_back(i + 2);
      m_chain.push_back(i + 3);  // the next node after the control points
    } else {
      m_chain.push_back(i + 1);
    }
  } else if (IsClosing(type)) {
    if (Code(type) == 5) m_chain = {i - 3, i - 2};
    m_chain.insert(m_chain.end(), {i - 1, i, FindLoopStart(i)});
  } else if (Code(type) == kTypeLine) {
    m_chain = {i - 1, i, i + 1};
    // The line bit is absent from 4 and 5, so this holds when a curve follows and adds its second
    // control point and end.
    if ((codeAt(i + 1) & kTypeLine) == 0) m_chain.insert(m_chain.end(), {i + 2, i + 3});
  } else if (IsBezierPoint(type)) {
    const int position = BezierPosition(i);
    if (position == 1) m_chain = {i - 2, i - 1, i, i + 1};
    else if (position == 2) m_chain = {i - 1, i, i + 1, i + 2};
    else {
      m_chain = {i - 3};
      if (IsBezierPoint(codeAt(i - 1))) m_chain.push_back(i - 2);
      m_chain.insert(m_chain.end(), {i - 1, i, i + 1});
      if (IsBezierPoint(codeAt(i + 1))) m_chain.insert(m_chain.end(), {i + 2, i + 3});
    }
  }
  // Entries outside the array are dropped, so that no reader of the chain meets them.
  std::erase_if(m_chain, [n](int k) { return k < 0 || k >= n; });
}

// Control points and curve ends share the kind 4, so the place is counted back from the end of the
// run of curves: 2 is the first control point, 1 the second, 0 the end. In 6 4 4 4 4 4 5, index 2
// is four before the end, and 4 % 3 gives 1.
int CEditBezier::BezierPosition(int index) const {
  const int n = int(m_points.size());
  int last = index;
  while (last + 1 < n && IsBezierPoint(m_points[std::size_t(last + 1)].type) && !IsClosing(m_points[std::size_t(last)].type))
    ++last;
  return (last - index) % 3;
}

int CEditBezier::GetCurrentPoint(plat::Point* point) const {
  if (m_current < 0 || !point) return 0;
  *point = {At(m_current).x, At(m_current).y};
  return 1;
}

int CEditBezier::MoveCurrentPoint(int x, int y) {
  if (m_current < 0) return 0;
  TAG_BezierArrayEx& p = At(m_current);
  if (p.x == x && p.y == y) return 0;
  p.x = x;
  p.y = y;
  return 1;
}

// Walks from the first point, because only the count in threes tells a control point from a
// curve's end.
int CEditBezier::IsCurrentNode() const {
  if (m_current < 0) return 0;
  const int n = int(m_points.size());
  for (int i = 0; i < n;) {
    const std::uint32_t type = m_points[std::size_t(i)].type;
    if (Code(type) == kTypeBezier && i + 2 < n) {
      if (m_current == i || m_current == i + 1) return 0;
      if (m_current == i + 2) return 1;
      i += 3;
      continue;
    }
    if (i == m_current) return IsMove(type) || IsClosing(type) || Code(type) == kTypeLine || IsBezierPoint(type);
    ++i;
  }
  return 0;
}

// Returns -1 when no move point lies at or before the index, also for a negative index; an index
// past the end throws.
int CEditBezier::FindLoopStart(int index) const {
  if (index >= int(m_points.size())) throw CInvalidArgException();
  for (int i = index; i >= 0; --i)
    if (Code(m_points[std::size_t(i)].type) == kTypeMove) return i;
  return -1;
}

// Returns the array's size, not a valid index, when no closing point follows; callers cap it
// before use.
int CEditBezier::FindLoopEnd(int index) const {
  const int n = int(m_points.size());
  for (int i = std::max(index, 0); i < n; ++i)
    if (IsClosing(m_points[std::size_t(i)].type)) return i;
  return n;
}

// A curve's three points count as one node, so the 13 points of AddCircle make five.
int CEditBezier::CountNodes(int first, int last) const {
  int nodes = 0;
  for (int i = first; i <= last && i < int(m_points.size());) {
    if (i < 0) throw CInvalidArgException();
    if (Code(m_points[std::size_t(i)].type) == kTypeBezier && i + 2 <= last) {
      ++nodes;
      i += 3;
    } else {
      ++nodes;
      ++i;
    }
  }
  return nodes;
}

plat::Rect CEditBezier::GetChainBounds() const {
  plat::Rect r{};
  bool any = false;
  for (int k : m_chain) {
    if (k < 0 || k >= int(m_points.size())) continue;
    const TAG_BezierArrayEx& p = m_points[std::size_t(k)];
    // The first point seeds the box; starting from zeros would stretch it to the origin.
    if (!any) r = {p.x, p.y, p.x, p.y};
    r.left = std::min(r.left, p.x), r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x), r.bottom = std::max(r.bottom, p.y);
    any = true;
  }
  if (!any) return {};
  // A flat chain still gets an area: a level line of height 0 grows to 6.
  if (r.bottom - r.top < 6) r.top -= 3, r.bottom += 3;
  if (r.right - r.left <= 5) r.left -= 3, r.right += 3;
  r.Normalize();
  return r;
}

plat::Rect CEditBezier::GetMoveBounds() const { return m_moveLoop.HasRegion() ? m_moveLoop.rect : plat::Rect{}; }

// Stores and loads the copy buffer alone, not the outline. The kinds read are not checked here;
// PasteLoops drops what is no whole loop.
void CEditBezier::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(m_clip.size());
    for (const TAG_BezierArrayEx& p : m_clip) ar << p.x << p.y << p.type;
    return;
  }
  // The count is checked against the bytes there before anything is made of it.
  const std::uint64_t count = ar.ReadCount(12);
  // Filled aside and moved in at the end, so an exception during reading leaves the old copy
  // buffer in place.
  std::vector<TAG_BezierArrayEx> points(count);
  for (TAG_BezierArrayEx& p : points) ar >> p.x >> p.y >> p.type;
  m_clip = std::move(points);
}

}  // namespace scan
