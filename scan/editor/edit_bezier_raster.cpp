// The outline-editing engine's raster questions: the outline and node masks, the segment under
// a click, and the hidden-line deletion that merges overlapping selected loops by filling them
// into a raster and tracing it again.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "scan/editor/edit_bezier.h"

namespace scan {

namespace {

// Answers questions about the outline by drawing it into 1-bit rasters of the picture's size and
// comparing their bytes, in which a 0 bit is black. For a click, RenderNodeMask has to run first;
// FindSegmentAt then compares a disc with that mask and with one segment after another.
// DeleteHiddenLines narrows the selection by boxes and by FindTouchingLoops, then leaves loops and
// fill modes in m_hidden and m_fillModes for RenderHiddenLoops. The filled result passes through
// m_loopBitmap to RetraceHiddenLoops, which replaces the document's outline.
constexpr int kErrorHiddenLines = 34202;   // "Failed to delete hidden lines"
constexpr int kErrorHiddenLimits = 34203;  // "Cannot set the hidden line delete limits."

std::uint32_t Code(std::uint32_t type) { return type & 0xFF; }
bool IsClosing(std::uint32_t type) { return (type & kTypeClose) != 0; }

// A white 1-bit raster B × 8 pixels wide, with a memory device drawing on it.
struct Raster {
  plat::Bitmap bitmap;
  plat::Dc dc;
  Raster(int width, int height, bool white)
      : bitmap(plat::Bitmap::Create(width, height, 1)), dc(plat::Dc::CreateCompatibleDc(nullptr)) {
    // The bitmap has to be selected before Fill, since PatBlt paints whatever the device context
    // holds. With `white` false the raster starts black, as the filling of hidden loops needs.
    dc.SelectObject(bitmap);
    Fill(white);
  }
  void Fill(bool white) { dc.PatBlt(0, 0, bitmap.Width(), bitmap.Height(), white ? plat::WHITENESS : plat::BLACKNESS); }
  std::vector<std::uint8_t> Bits() const { return bitmap.GetBits(); }
};

bool AnyBlack(const std::vector<std::uint8_t>& bits) {
  // Eight white pixels make 0xFF, so a byte with any other value holds at least one black pixel.
  return std::any_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b != 0xFF; });
}

}  // namespace

int AnyCommonBlack(std::size_t count, const std::uint8_t* a, const std::uint8_t* b) {
  // With black as 0, the OR of two bytes keeps a 0 only where both are black. 0xFB | 0xF3 = 0xFB
  // reports a common pixel, while 0xFB | 0xF7 = 0xFF reports none.
  for (std::size_t i = 0; i < count; ++i)
    if ((a[i] | b[i]) != 0xFF) return 1;
  return 0;
}

std::vector<plat::Point> FlattenBezier(plat::Point p0, plat::Point p1, plat::Point p2, plat::Point p3, int steps) {
  std::vector<plat::Point> points;
  for (int k = 0; k <= steps; ++k) {
    // `steps` must be at least 1, as it is the divisor. The result has steps + 1 points, both ends
    // included.
    const double t = double(k) / steps, u = 1 - t;
    auto at = [&](int c0, int c1, int c2, int c3) {
      // The weights are those of a cubic Bezier with the ends exchanged, so t = 0 gives p3.
      // Coordinates 0, 0, 8, 8 in 2 steps give 8, 4, 0. Adding 0.5 before the cut to int rounds
      // non-negative values to the nearest pixel.
      return int(c3 * u * u * u + 3 * c2 * t * u * u + 3 * c1 * t * t * u + c0 * t * t * t + 0.5);
    };
    points.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
  }
  return points;
}

int RectsOverlap(const plat::Rect& a, const plat::Rect& b) {
  // The comparison is strict: boxes from 0 to 10 and from 10 to 20 share only an edge and do not
  // overlap. A box without width or height overlaps nothing.
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

int RectInsideOther(const plat::Rect& a, const plat::Rect& b) {
  auto inside = [](const plat::Rect& i, const plat::Rect& o) {
    // All four sides must lie strictly inside, so equal boxes, or boxes with one side in common,
    // do not count.
    return i.left > o.left && i.top > o.top && i.right < o.right && i.bottom < o.bottom;
  };
  return inside(a, b) || inside(b, a);
}

namespace {

// The picture's raster size and the conversion of outline points to its pixels.
struct RasterFrame {
  // Wider than the picture when its rows are padded: 100 pixels kept in 16-byte rows give a width
  // of 128 and a pictureWidth of 100.
  int width = 0;   // B × 8
  int height = 0;  // H
  int pictureWidth = 0;
  int rowBytes = 0;
  unsigned dpi = 400;
  plat::Point ToPixels(const TAG_BezierArrayEx& p) const {
    return {TenthMmToPixels(p.x, dpi, 100), TenthMmToPixels(p.y, dpi, 100)};
  }
};

std::optional<RasterFrame> FrameOf(const EditorDocument* document) {
  IKImageInfo info;
  // No document, no picture and an empty picture all give nullopt, so a caller holding a frame has
  // a usable document and a raster size above zero.
  if (!document || !document->EditorPictureInfo(&info) || info.bytesPerRow == 0 || info.height == 0) return std::nullopt;
  RasterFrame f;
  f.rowBytes = int(info.bytesPerRow);
  f.width = f.rowBytes * 8;
  f.height = int(info.height);
  f.pictureWidth = int(info.width);
  f.dpi = document->EditorDpi() ? document->EditorDpi() : 400;
  return f;
}

// Draws loops as the pen goes: lines, Beziers and the closing line back to each move-to point.
void StrokeLoops(plat::Dc& dc, std::span<const TAG_BezierArrayEx> points, const RasterFrame& f) {
  plat::Point start{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const plat::Point p = f.ToPixels(points[i]);
    const std::uint32_t code = Code(points[i].type);
    if (code == kTypeMove) {
      dc.MoveTo(p);
      start = p;
      continue;
    }
    // The two further points are consumed here, and the close bit below is then read from the
    // triple's end point.
    if ((code & ~kTypeClose) == kTypeBezier && i + 2 < points.size()) {
      const plat::Point curve[3] = {p, f.ToPixels(points[i + 1]), f.ToPixels(points[i + 2])};
      dc.PolyBezierTo(curve);
      i += 2;
    } else {
      dc.LineTo(p);
    }
    if (IsClosing(points[i].type)) dc.LineTo(start);
  }
}

// The loops of m_hidden one by one, as [first, last] index pairs.
std::vector<std::pair<std::size_t, std::size_t>> LoopRanges(std::span<const TAG_BezierArrayEx> points) {
  std::vector<std::pair<std::size_t, std::size_t>> loops;
  for (std::size_t i = 0; i < points.size();) {
    // Loops are split at close bits, not at move-to points. Close bits at 3 and 7 of eight points
    // give [0, 3] and [4, 7]; points left after the last close bit form a final range of their
    // own.
    std::size_t end = i;
    while (end + 1 < points.size() && !IsClosing(points[end].type)) ++end;
    loops.emplace_back(i, end);
    i = end + 1;
  }
  return loops;
}

}  // namespace

void CEditBezier::RenderOutlineMask() {
  const auto f = FrameOf(document_);
  if (!f) {
    // An empty mask replaces the old one, so a mask of an earlier picture does not linger.
    m_outlineMask = {};
    return;
  }
  Raster r(f->width, f->height, true);
  r.dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, plat::Rgb(0, 0, 0)));
  StrokeLoops(r.dc, m_points, *f);
  m_outlineMask = r.bitmap;
}

void CEditBezier::RenderNodeMask() {
  const auto f = FrameOf(document_);
  if (!f) {
    m_nodeMask = {};
    return;
  }
  Raster r(f->width, f->height, true);
  const plat::Brush black = plat::Brush::Solid(plat::Rgb(0, 0, 0));
  for (std::size_t i = 0; i < m_points.size();) {
    // Of a Bezier triple only its end point is a node.
    std::size_t node = i;
    if (Code(m_points[i].type) == kTypeBezier && i + 2 < m_points.size()) node = i + 2;
    i = node + 1;
    const plat::Point p = f->ToPixels(m_points[node]);
    // Each node becomes a square of 3 × 3 pixels around its point, which lets a pick disc meet it
    // without covering the exact pixel.
    r.dc.FillRect({p.x - 1, p.y - 1, p.x + 2, p.y + 2}, black);
  }
  m_nodeMask = r.bitmap;
}

void CEditBezier::FindSegmentAt(int x, int y, int pickDiameter, int* start, int* end) {
  *start = *end = -1;
  m_warning.clear();
  const auto f = FrameOf(document_);
  // The node mask is not rendered here. It must already exist and match the present points, or
  // nodes are tested at their former places.
  if (!f || m_nodeMask.IsNull()) return;
  const int r = pickDiameter / 2;
  Raster disc(f->width, f->height, true);
  disc.dc.SelectObject(plat::Brush::Solid(plat::Rgb(0, 0, 0)));
  disc.dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, plat::Rgb(0, 0, 0)));
  disc.dc.Ellipse(x - r, y - r, x + r, y + r);
  const std::vector<std::uint8_t> pick = disc.Bits();
  const std::vector<std::uint8_t> nodes = m_nodeMask.GetBits();
  // A size difference means that the mask was made for another raster size, and the bytes could
  // not be compared pair by pair.
  if (nodes.size() != pick.size() || AnyCommonBlack(pick.size(), pick.data(), nodes.data())) return;

  Raster drawn(f->width, f->height, true);
  drawn.dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, plat::Rgb(0, 0, 0)));
  const plat::Rect picture{0, 0, f->pictureWidth, f->height};
  // The test box around a segment: grown by the pick radius and kept inside the picture.
  auto boxOf = [&](std::initializer_list<plat::Point> points) {
    plat::Rect box{points.begin()->x, points.begin()->y, points.begin()->x, points.begin()->y};
    for (const plat::Point& p : points) {
      box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
    // A line from (10, 20) to (50, 20) with r = 3 gets the box 7 to 53 by 17 to 23. For a Bezier
    // the control points are included, as the curve stays within the hull of its four points.
    box = {box.left - r, box.top - r, box.right + r, box.bottom + r};
    return plat::Rect{std::max(box.left, picture.left), std::max(box.top, picture.top),
                      std::min(box.right, picture.right), std::min(box.bottom, picture.bottom)};
  };
  // Testing the click against the box first spares drawing and reading the raster for distant
  // segments. Since boxes are cut to the picture, a click outside it hits nothing.
  auto inside = [x, y](const plat::Rect& box) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; };
  auto hits = [&](const plat::Rect& box) {
    const std::vector<std::uint8_t> bits = drawn.Bits();
    // Compares whole rows, starting at the byte of the box's left side. With 16-byte rows, top 17,
    // bottom 23 and left 7, it reads 6 × 16 = 96 bytes from 17 × 16 + 0 = 272.
    const std::size_t from = std::size_t(box.top) * std::size_t(f->rowBytes) + std::size_t(box.left / 8);
    const std::size_t count = std::size_t(std::max(0, box.bottom - box.top)) * std::size_t(f->rowBytes);
    if (from >= bits.size()) return false;
    // The start may lie some bytes into its row, so for a box reaching the last row the full count
    // would run past the end of the bits.
    return AnyCommonBlack(std::min(count, bits.size() - from), pick.data() + from, bits.data() + from) != 0;
  };

  const int n = int(m_points.size());
  int move = -1, previous = -1;
  for (int i = 0; i < n; ++i) {
    const TAG_BezierArrayEx& q = m_points[std::size_t(i)];
    const plat::Point Q = f->ToPixels(q);
    const std::uint32_t code = Code(q.type);
    if (code == kTypeMove) {
      drawn.dc.MoveTo(Q);
      move = previous = i;
      continue;
    }
    // Set to -1 after a loop closes, so points are passed over until the next move-to gives a
    // starting point.
    if (previous < 0) continue;
    const plat::Point P = f->ToPixels(m_points[std::size_t(previous)]);
    bool afterBezier = false;
    if ((code & ~kTypeClose) == kTypeBezier && i + 2 < n) {
      const plat::Point C1 = Q, C2 = f->ToPixels(m_points[std::size_t(i + 1)]), E = f->ToPixels(m_points[std::size_t(i + 2)]);
      const plat::Rect box = boxOf({P, C1, C2, E});
      if (inside(box)) {
        const plat::Point curve[3] = {C1, C2, E};
        drawn.dc.PolyBezierTo(curve);
        // If the raster is still entirely white, the curve is drawn again as 21 short lines.
        // Polyline leaves the pen position alone, hence the MoveTo to the curve's end.
        if (!AnyBlack(drawn.Bits())) {
          drawn.dc.Polyline(FlattenBezier(P, C1, C2, E, 21));
          drawn.dc.MoveTo(E);
        }
        if (hits(box)) {
          *start = previous, *end = i + 2;
          return;
        }
      } else {
        // PolyBezierTo starts at the pen position, so a segment that is not drawn must still move
        // the pen to its end.
        drawn.dc.MoveTo(E);
      }
      i += 2;
      afterBezier = true;
    } else {
      const plat::Rect box = boxOf({P, Q});
      if (inside(box)) {
        drawn.dc.MoveTo(P);
        drawn.dc.LineTo(Q);
        if (hits(box)) {
          *start = previous, *end = i;
          return;
        }
      } else {
        drawn.dc.MoveTo(Q);
      }
    }
    // After a Bezier, i has advanced to its end point, the node from which the next segment
    // starts.
    previous = i;
    if (IsClosing(m_points[std::size_t(i)].type) && move >= 0) {
      const plat::Point last = f->ToPixels(m_points[std::size_t(i)]);
      const plat::Point first = f->ToPixels(m_points[std::size_t(move)]);
      const plat::Rect box = boxOf({last, first});
      if (inside(box)) {
        drawn.dc.MoveTo(last);
        drawn.dc.LineTo(first);
        // The warning does not end the search; the box is still tested for a hit.
        if (afterBezier && !AnyBlack(drawn.Bits())) m_warning = u"Failed at BEZIERTO, CLOSE_FIGURE.";
        if (hits(box)) {
          *start = move, *end = i;
          return;
        }
      }
      previous = -1;
    }
  }
}

int CEditBezier::FindTouchingLoops(std::vector<int>* touched, std::vector<int>* touchCounts) {
  const auto loops = LoopRanges(m_hidden);
  // Both lists get one entry per loop before the picture is checked, so they have the right length
  // even when 0 is returned.
  touched->assign(loops.size(), 0);
  touchCounts->assign(loops.size(), 0);
  const auto f = FrameOf(document_);
  if (!f) return 0;
  Raster r(f->width, f->height, true);
  r.dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 2, plat::Rgb(0, 0, 0)));
  // Each loop's stroke alone, as 32-bit words, with the span of words that hold black.
  struct Stroke {
    std::vector<std::uint32_t> words;
    std::size_t first = 0, last = 0;
    bool any = false;
  };
  std::vector<Stroke> strokes;
  for (const auto& [first, last] : loops) {
    // The raster holds one loop at a time: it is stroked, read back and wiped white for the next.
    StrokeLoops(r.dc, std::span(m_hidden).subspan(first, last - first + 1), *f);
    const std::vector<std::uint8_t> bits = r.Bits();
    Stroke s;
    s.words.resize(bits.size() / 4);
    // Copying into 32-bit words lets the pair test below handle 32 pixels per step.
    std::memcpy(s.words.data(), bits.data(), s.words.size() * 4);
    for (std::size_t w = 0; w < s.words.size(); ++w) {
      if (s.words[w] == 0xFFFFFFFFu) continue;
      if (!s.any) s.first = w;
      s.last = w;
      s.any = true;
    }
    strokes.push_back(std::move(s));
    r.Fill(true);
  }
  m_loopBitmap = r.bitmap;
  int any = 0;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    for (std::size_t j = i + 1; j < strokes.size(); ++j) {
      if (!strokes[i].any || !strokes[j].any) continue;
      // Words outside this span are white in both strokes and need no look.
      const std::size_t from = std::min(strokes[i].first, strokes[j].first);
      const std::size_t to = std::max(strokes[i].last, strokes[j].last);
      for (std::size_t w = from; w <= to; ++w) {
        if ((strokes[i].words[w] | strokes[j].words[w]) != 0xFFFFFFFFu) {
          (*touched)[i] = (*touched)[j] = 1;
          // The break below makes a pair count once however many words it shares. If A touches B
          // and B touches C, the counts are 1, 2 and 1.
          ++(*touchCounts)[i];
          ++(*touchCounts)[j];
          any = 1;
          break;
        }
      }
    }
  }
  return any;
}

int CEditBezier::DeleteHiddenLines() {
  auto fail = [this](int id) {
    m_errorId = id;
    return 0;
  };
  auto deselect = [this](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k <= last; ++k) {
      // The selected bit is cleared in the shown copy too, so both agree. Loops dropped this way
      // stay deselected even if the operation fails later.
      m_points[k].type &= ~kSelected;
      if (k < m_shown.size()) m_shown[k].type &= ~kSelected;
    }
  };
  // Dropping a loop can leave another without a partner, so everything is collected again after a
  // drop. Each repeat has fewer selected loops, which ends the search at a stable set or at fewer
  // than two.
  for (;;) {
    // The selected loops with their place in m_points and their boxes.
    m_hidden.clear();
    m_fillModes.clear();
    std::vector<std::pair<std::size_t, std::size_t>> places;
    std::vector<plat::Rect> boxes;
    for (const auto& [first, last] : LoopRanges(m_points)) {
      const auto loop = std::span(m_points).subspan(first, last - first + 1);
      // A single selected point brings in the whole loop.
      if (std::none_of(loop.begin(), loop.end(), [](const auto& p) { return (p.type & kSelected) != 0; })) continue;
      plat::Rect box{loop[0].x, loop[0].y, loop[0].x, loop[0].y};
      for (const TAG_BezierArrayEx& p : loop) {
        box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
      }
      m_hidden.insert(m_hidden.end(), loop.begin(), loop.end());
      places.emplace_back(first, last);
      boxes.push_back(box);
    }
    const std::size_t count = places.size();
    if (count < 2) return fail(kErrorHiddenLimits);
    std::vector<int> overlaps(count, 0), contained(count, 0);
    bool anyOverlap = false;
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t j = i + 1; j < count; ++j) {
        // Boxes are compared in 0.1 mm before anything is drawn, which spares the raster work when
        // no loops can meet.
        if (RectsOverlap(boxes[i], boxes[j])) ++overlaps[i], ++overlaps[j], anyOverlap = true;
        if (RectInsideOther(boxes[i], boxes[j])) ++contained[i], ++contained[j];
      }
    }
    if (!anyOverlap) return fail(kErrorHiddenLimits);
    bool dropped = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (overlaps[i] == 0) deselect(places[i].first, places[i].second), dropped = true;
    }
    if (dropped) continue;
    std::vector<int> touched, touches;
    if (!FindTouchingLoops(&touched, &touches)) return fail(kErrorHiddenLimits);
    // A loop is combined by XOR when a box lies inside another and some overlapping box does not
    // touch it. Let B lie in A, and C cross the edges of both: A and B each have 2 overlaps but 1
    // touch and get 1; C has 2 of each and gets 0. A and B form a ring, and C is added to it.
    for (std::size_t i = 0; i < count; ++i) m_fillModes.push_back(contained[i] >= 1 && overlaps[i] != touches[i] ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
      if (!touched[i]) deselect(places[i].first, places[i].second), dropped = true;
    }
    if (dropped) continue;
    // The XOR loops are filled first, then the OR loops, each group in its order.
    const auto ranges = LoopRanges(m_hidden);
    std::vector<TAG_BezierArrayEx> ordered;
    std::vector<int> modes;
    // Order matters: an XOR loop drawn after an OR loop would erase the area they share.
    for (int mode : {1, 0}) {
      for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (m_fillModes[i] != mode) continue;
        ordered.insert(ordered.end(), m_hidden.begin() + std::ptrdiff_t(ranges[i].first),
                       m_hidden.begin() + std::ptrdiff_t(ranges[i].second) + 1);
        modes.push_back(mode);
      }
    }
    // Loops and modes are reordered together, because RenderHiddenLoops pairs the k-th loop with
    // the k-th mode.
    m_hidden = std::move(ordered);
    m_fillModes = std::move(modes);
    break;
  }
  if (!RenderHiddenLoops() || !RetraceHiddenLoops()) return 0;
  // Retracing leaves only the kept points in m_points, so the engine reloads the finished outline,
  // traced loops included, from the document.
  LoadFromOutline(document_->EditorOutline());
  return 1;
}

int CEditBezier::RenderHiddenLoops() {
  // Cleared first, so that after a failure RetraceHiddenLoops finds no bitmap of an earlier run.
  m_loopBitmap = {};
  const auto f = FrameOf(document_);
  if (!f) {
    m_errorId = kErrorHiddenLines;
    return 0;
  }
  Raster loops(f->width, f->height, false);
  Raster scratch(f->width, f->height, false);
  scratch.dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, plat::Rgb(255, 255, 255)));
  scratch.dc.SelectObject(plat::Brush::Solid(plat::Rgb(255, 255, 255)));
  // The winding rule can fill areas that a self-crossing loop encloses twice, which the alternate
  // rule would leave open.
  scratch.dc.SetPolyFillMode(plat::WINDING);
  const auto ranges = LoopRanges(m_hidden);
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    scratch.dc.BeginPath();
    StrokeLoops(scratch.dc, std::span(m_hidden).subspan(ranges[k].first, ranges[k].second - ranges[k].first + 1), *f);
    scratch.dc.EndPath();
    scratch.dc.StrokeAndFillPath();
    // Shapes are 1 bits on a 0 ground here, so SRCPAINT adds a loop to the union, and SRCINVERT
    // clears the part it shares with what is already there.
    loops.dc.BitBlt(0, 0, f->width, f->height, &scratch.dc, 0, 0,
                    k < m_fillModes.size() && m_fillModes[k] == 1 ? plat::SRCINVERT : plat::SRCPAINT);
    scratch.Fill(false);
  }
  // Inverted, the union is black on white, as the tracer reads a picture's white as 1 bits.
  loops.dc.PatBlt(0, 0, f->width, f->height, plat::DSTINVERT);
  m_loopBitmap = loops.bitmap;
  return 1;
}

int CEditBezier::RetraceHiddenLoops() {
  const auto f = FrameOf(document_);
  if (!f || m_loopBitmap.IsNull()) {
    m_errorId = kErrorHiddenLines;
    return 0;
  }
  // Rows go bottom first, as the tracer counts y from the last row: y then runs down the picture.
  const std::vector<std::uint8_t> top = m_loopBitmap.GetBits();
  const std::size_t row = std::size_t(f->rowBytes);
  std::vector<std::uint8_t> bits(top.size());
  for (int y = 0; y < f->height; ++y)
    std::copy_n(top.begin() + std::ptrdiff_t(std::size_t(y) * row), row,
                bits.begin() + std::ptrdiff_t(std::size_t(f->height - 1 - y) * row));
  const trace::TraceBitmap bitmap{f->width, f->height, f->rowBytes, 1, 1, bits};
  Outline traced;
  // One thousandth of the shorter side, held between 0.4 and 1.2: a side of 800 gives 0.8, while
  // 300 gives 0.4 and 3000 gives 1.2.
  const double tolerance = std::clamp(std::min(f->width, f->height) * 0.001, 0.4, 1.2);
  if (trace::TraceBitmapOutline(bitmap, &traced, tolerance) != 1) {
    m_errorId = kErrorHiddenLines;
    return 0;
  }
  // The first loop runs around the white background.
  const auto firstClose = std::find_if(traced.begin(), traced.end(), [](const TAG_BezierArray& p) { return IsClosing(p.type); });
  traced.erase(traced.begin(), firstClose == traced.end() ? traced.end() : firstClose + 1);

  Outline& outline = document_->EditorOutline();
  Outline kept;
  std::vector<TAG_BezierArrayEx> keptPoints;
  // Point i of the document's outline is taken to be point i of m_points, so the two must
  // correspond when this runs. Removal goes by the selected bit of each single point.
  for (std::size_t i = 0; i < outline.size() && i < m_points.size(); ++i) {
    if (m_points[i].type & kSelected) continue;
    keptPoints.push_back(m_points[i]);
    // Kept points are turned into pixels to match the traced ones, because EditorRebuildSymbolData
    // converts the whole outline back to 0.1 mm.
    kept.push_back({TenthMmToPixels(outline[i].x, f->dpi, 100), TenthMmToPixels(outline[i].y, f->dpi, 100), outline[i].type});
  }
  m_points = std::move(keptPoints);
  kept.insert(kept.end(), traced.begin(), traced.end());
  outline = std::move(kept);
  document_->EditorRebuildSymbolData();
  return 1;
}

}  // namespace scan
