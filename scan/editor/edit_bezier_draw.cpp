// The outline-editing engine's drawing for the view: the outline with its handles, the chain
// around the current point, and the selected loops while they are dragged.
#include <algorithm>

#include "scan/editor/edit_bezier.h"

namespace scan {

namespace {

// Paints the outline through the device context the caller passes, turning the stored 0.1 mm
// points into view pixels with ToView at the moment of drawing. DrawAllPoints and
// DrawSelectedLoops send their points through StrokePoints, while DrawChain and DrawChainDotted
// share StrokeChain, which joins the points listed in m_chain by straight lines. DrawAllPoints
// strokes m_shown; the chain and the selected loops come from m_points. Methods that select a pen
// put the earlier one back before they return.
std::uint32_t Code(std::uint32_t type) { return type & 0xFF; }

plat::Point ToView(const TAG_BezierArrayEx& p, unsigned dpi, int zoom) {
  return {TenthMmToPixels(p.x, dpi, zoom), TenthMmToPixels(p.y, dpi, zoom)};
}

// Loops as the pen goes, each closed back to its move-to point after its closing point.
void StrokePoints(plat::Dc& dc, std::span<const TAG_BezierArrayEx> points, unsigned dpi, int zoom, int dx = 0, int dy = 0) {
  plat::Point start{};
  // The shift is added after the conversion, so every point of a dragged loop moves by the same
  // whole number of view pixels and rounding cannot alter the loop's shape.
  auto at = [&](std::size_t i) {
    const plat::Point p = ToView(points[i], dpi, zoom);
    return plat::Point{p.x + dx, p.y + dy};
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::uint32_t code = Code(points[i].type);
    if (code == kTypeMove) {
      start = at(i);
      dc.MoveTo(start);
      continue;
    }
    // A Bezier arrives as three points, two control points and the end. A Bezier code without two
    // followers is drawn as a line, which keeps the reads inside the span.
    if ((code & ~kTypeClose) == kTypeBezier && i + 2 < points.size()) {
      const plat::Point curve[3] = {at(i), at(i + 1), at(i + 2)};
      dc.PolyBezierTo(curve);
      i += 2;
    } else {
      dc.LineTo(at(i));
    }
    // After a triple, i stands on its end point, and that is the point whose close bit counts, so
    // the type is read again instead of using code.
    if (points[i].type & kTypeClose) dc.LineTo(start);
  }
}

}  // namespace

void CEditBezier::DrawPointHandle(plat::Dc& dc, int x, int y, std::uint32_t code, bool fill, std::uint32_t highByte) {
  // The byte is the type word shifted right by 8: kSelected arrives as 0x01 and kBezierEnd as
  // 0x80. A type of 0x8104 gives 0x81, and green then wins over the node's red.
  const bool selected = (highByte & 0x01) != 0;
  const bool square = code == kTypeMove || (code & kTypeLine) != 0;
  const plat::ColorRef colour = selected                               ? plat::Rgb(0, 164, 0)
                                : square || (highByte & 0x80) != 0     ? plat::Rgb(255, 0, 0)
                                                                       : plat::Rgb(0, 0, 255);
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, colour));
  const plat::Brush oldBrush = dc.SelectObject(selected || fill ? plat::Brush::Solid(colour) : plat::Brush::Null());
  if (square) dc.Rectangle(x - 3, y - 3, x + 4, y + 4);
  else dc.Ellipse(x - 3, y - 3, x + 4, y + 4);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void CEditBezier::DrawAllPoints(plat::Dc& dc, unsigned dpi, int zoom) const {
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, plat::Rgb(0, 0, 0)));
  StrokePoints(dc, m_shown, dpi, zoom);
  dc.SelectObject(oldPen);
  // Handles follow in a second pass so that no stroke runs over them.
  for (std::size_t i = 0; i < m_shown.size(); ++i) {
    const TAG_BezierArrayEx& p = m_shown[i];
    const plat::Point at = ToView(p, dpi, zoom);
    std::uint32_t code = Code(p.type), high = (p.type >> 8) & 0xFF;
    // The end point of each Bezier triple is a node: a red square.
    if ((code == kTypeBezier || code == 5) && i < m_points.size() && m_shown.size() == m_points.size() &&
        BezierPosition(int(i)) == 0) {
      // BezierPosition counts in m_points while p comes from m_shown, so its answer is used only
      // when both hold the same number of points.
      code = kTypeLine;
      high |= 0x80;
    }
    DrawPointHandle(dc, at.x, at.y, code, false, high);
  }
}

void CEditBezier::StrokeChain(plat::Dc& dc, unsigned dpi, int zoom) const {
  const int n = int(m_points.size());
  auto valid = [n](int k) { return k >= 0 && k < n; };
  for (std::size_t c = 1; c < m_chain.size(); ++c) {
    const int a = m_chain[c - 1], b = m_chain[c];
    // An index outside m_points drops just the lines to and from it; the rest of the chain is
    // still drawn.
    if (!valid(a) || !valid(b)) continue;
    dc.MoveTo(ToView(m_points[std::size_t(a)], dpi, zoom));
    dc.LineTo(ToView(m_points[std::size_t(b)], dpi, zoom));
  }
}

void CEditBezier::DrawChain(plat::Dc& dc, unsigned dpi, int zoom, bool) const {
  if (m_current < 0 || m_current >= int(m_points.size())) return;
  // Only this call returns the caller's pen. Selecting the red pen later returns the black one,
  // which is dropped.
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, plat::Rgb(0, 0, 0)));
  StrokeChain(dc, dpi, zoom);
  // The segment that follows the current point in a 2-pixel red pen.
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 2, plat::Rgb(255, 0, 0)));
  const int n = int(m_points.size());
  const int c = m_current;
  const TAG_BezierArrayEx& current = m_points[std::size_t(c)];
  // A closing point has no follower in its loop: its next segment is the line back to the move-to
  // point.
  if (current.type & kTypeClose) {
    const int start = FindLoopStart(c);
    if (start >= 0) {
      dc.MoveTo(ToView(current, dpi, zoom));
      dc.LineTo(ToView(m_points[std::size_t(start)], dpi, zoom));
    }
  } else if (c + 1 < n) {
    // A Bezier segment that starts at the current point or has it as a control point.
    int from = c;
    // Steps back to the node where the curve begins. With node 4 and the triple 5, 6, 7, point 5
    // has position 2 and gives 5 - 1 = 4, and point 6 has position 1 and gives 6 - 2 = 4. Point 7
    // is a node and starts the next segment itself.
    if (Code(current.type) == kTypeBezier && BezierPosition(c) != 0) from = c - (3 - BezierPosition(c));
    dc.MoveTo(ToView(m_points[std::size_t(from)], dpi, zoom));
    if ((Code(m_points[std::size_t(from + 1)].type) & ~kTypeClose) == kTypeBezier && from + 3 < n) {
      const plat::Point curve[3] = {ToView(m_points[std::size_t(from + 1)], dpi, zoom), ToView(m_points[std::size_t(from + 2)], dpi, zoom),
                                    ToView(m_points[std::size_t(from + 3)], dpi, zoom)};
      dc.PolyBezierTo(curve);
    } else {
      dc.LineTo(ToView(m_points[std::size_t(from + 1)], dpi, zoom));
    }
  }
  dc.SelectObject(oldPen);
  const plat::Point at = ToView(current, dpi, zoom);
  // A Bezier's end point shows as the node it is, as in the whole outline's drawing.
  const bool bezierEnd = (Code(current.type) & ~kTypeClose) == kTypeBezier && BezierPosition(c) == 0;
  DrawPointHandle(dc, at.x, at.y, bezierEnd ? kTypeLine : Code(current.type), true,
                  ((current.type >> 8) & 0xFF) | (bezierEnd ? 0x80 : 0));
}

void CEditBezier::DrawChainDotted(plat::Dc& dc, unsigned dpi, int zoom, bool draw) const {
  if (!draw) return;
  // GDI draws a dotted pen as dots only at a width of 1.
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 1, plat::Rgb(0, 0, 0)));
  StrokeChain(dc, dpi, zoom);
  dc.SelectObject(oldPen);
}

void CEditBezier::DrawSelectedLoops(plat::Dc& dc, unsigned dpi, int zoom, int dx, int dy, plat::ColorRef colour) const {
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, colour));
  const int n = int(m_points.size());
  for (int i = 0; i < n; ++i) {
    if ((m_points[std::size_t(i)].type & kSelected) == 0) continue;
    // One selected point is enough to draw its whole loop.
    const int start = std::max(FindLoopStart(i), 0), end = std::min(FindLoopEnd(i), n - 1);
    StrokePoints(dc, std::span(m_points).subspan(std::size_t(start), std::size_t(end - start + 1)), dpi, zoom, dx, dy);
    // Goes on behind the loop, so a loop with many selected points is stroked once.
    i = end;
  }
  dc.SelectObject(oldPen);
}

}  // namespace scan
