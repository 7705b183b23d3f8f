// Multilines: the parallel elements of an MLINE along its vertices, sorted by their offset,
// drawn as dashed or solid lines with their own pens and caps, or as one filled outline when
// the style fills them.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "design/dxf/draw_dxf.h"
#include "design/dxf/dxf_geometry.h"
#include "design/dxf/dxf_import_context.h"

using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// The working state of one multiline: elements sorted by their offset at the first vertex,
// largest first.
struct MLineGeometry {
  // Keeps a reference to the record, so the record must outlive this object.
  explicit MLineGeometry(const CMLine& record) : r(record) {}
  const CMLine& r;
  int nE = 0, nV = 0;
  std::vector<int> order;  // sorted element -> element of the record
  // One angle in radians per vertex. ConvertMLine fills both before P, D or S is called.
  std::vector<double> miter, direction;

  // Takes the sorted index e, which must be below nE because order is indexed unchecked; the
  // vertex and element look-ups throw when they are out of range.
  const CMLineElements& Element(int e, int v) const {
    return r.m_vertices.at(std::size_t(v)).m_elements.at(std::size_t(order[std::size_t(e)]));
  }
  int Count(int e, int v) const { return Element(e, v).m_paramCount.value; }
  // Parameter 0 is the element's offset along the miter; those from 1 on are distances along the
  // vertex's direction, where dashes start and stop.
  double Param(int e, int v, int i) const { return Element(e, v).m_params.at(std::size_t(i)).value; }
  Vec D(int v) const { return {std::cos(direction[std::size_t(v)]), std::sin(direction[std::size_t(v)])}; }
  // The element's point on the miter line: a vertex at (10, 0) with a miter of 90 degrees and an
  // offset of 2 gives (10, 2).
  Vec P(int e, int v) const {
    const CMLineVertex& vertex = r.m_vertices.at(std::size_t(v));
    const double a = miter[std::size_t(v)], o = Param(e, v, 0);
    return {vertex.m_vertex.x.value + o * std::cos(a), vertex.m_vertex.y.value + o * std::sin(a)};
  }
  // Where the element's line begins at this vertex: P moved by parameter 1 along the direction.
  // Needs two parameters at least, or Param throws.
  Vec S(int e, int v) const { return P(e, v) + Param(e, v, 1) * D(v); }
};

}  // namespace

// Builds one path in which neighbouring calls append points, with a pen for each point in a
// parallel list, and turns it into a single object at the end. All geometry is worked out in
// drawing units; the placement is applied by the append functions and by BoxPoint.
void CDxfImportContext::ConvertMLine(const CMLine& r, const DxfPlacement& p) {
  if (!PassesGates(r, p)) return;
  const CDxfEntitySet& set = Document().m_entities;
  const auto& styles = set.List<kDxfMLineStyle>();
  const CMLineStyle* style = nullptr;
  // The style is found by its handle and the first match is taken. Without a style there are no
  // flags or line types to draw by, so the multiline is left out.
  for (std::int32_t i = 0; i < set.m_count[kDxfMLineStyle] && style == nullptr; ++i)
    if (styles.at(std::size_t(i)).m_handle.value == r.m_styleHandle.value) style = &styles[std::size_t(i)];
  if (style == nullptr) return;
  const bool filled = (style->m_flags.value & 1) != 0;

  MLineGeometry g(r);
  // The smaller count is used, so that an index below nE stays within what both the style and the
  // record declare.
  g.nE = std::min<int>(style->m_elementCount.value, r.m_elementCount.value);
  g.nV = r.m_vertexCount.value;
  if (g.nE <= 0 || g.nV <= 0) return;
  // Sorted by the offset at the first vertex, largest first; the record itself is not changed.
  g.order.resize(std::size_t(g.nE));
  std::iota(g.order.begin(), g.order.end(), 0);
  const CMLineVertex& first = r.m_vertices.at(0);
  auto key = [&first](int e) { return first.m_elements.at(std::size_t(e)).m_params.at(0).value; };
  // Offsets -1, 0.5 and 0 give the order 1, 2, 0. The sort is stable, so elements with equal
  // offsets keep the record's order.
  std::stable_sort(g.order.begin(), g.order.end(), [&key](int a, int b) { return key(a) > key(b); });
  for (int v = 0; v < g.nV; ++v) {
    const CMLineVertex& vertex = r.m_vertices.at(std::size_t(v));
    // Taking angles makes the length of the stored vectors irrelevant; D later gives a vector of
    // length one.
    g.miter.push_back(std::atan2(vertex.m_miter.y.value, vertex.m_miter.x.value));
    g.direction.push_back(std::atan2(vertex.m_direction.y.value, vertex.m_direction.x.value));
  }
  const bool closed = (r.m_flags.value & 2) != 0;
  const int flags = style->m_flags.value;

  // Points with their own pens: each element draws with its style element's line type.
  DxfDocPath path;
  // Runs parallel to path. Whatever appends points must add the same number of pens, because the
  // last loop reads both by one index.
  std::vector<std::pair<int, int>> pens;
  auto segment = [&](Vec a, Vec b, int width, int code) {
    // The points are charged to the import's budget before they are made, so an oversized drawing
    // stops before it takes the memory.
    TakePoints(2);
    CLine line;
    line.m_start.x = a.x, line.m_start.y = a.y, line.m_end.x = b.x, line.m_end.y = b.y;
    AppendDxfLinePath(path, line, p);
    pens.insert(pens.end(), 2, {width, code});
  };
  // A half circle joining the start points of elements a and b: its centre is their midpoint and
  // its radius half their distance. From (0, 1) and (0, -1) come centre (0, 0), radius 1 and alpha
  // 90 degrees.
  auto arc = [&](int a, int b, int w, bool start, int width, int code) {
    const Vec F = g.S(a, w), L = g.S(b, w);
    CArc temporary;
    temporary.m_center.x = (F.x + L.x) * 0.5, temporary.m_center.y = (F.y + L.y) * 0.5;
    temporary.m_radius = 0.5 * std::hypot(F.x - L.x, F.y - L.y);
    const double alpha = std::atan2(F.y - L.y, F.x - L.x);
    // Picks the half that bulges away from the line. With direction 0 and miter 90 degrees, the
    // start cap runs from 90 to 270 degrees, on the left, and the end cap from 270 to 90, on the
    // right.
    const bool forward = start ? g.miter[std::size_t(w)] > g.direction[std::size_t(w)]
                               : g.miter[std::size_t(w)] <= g.direction[std::size_t(w)];
    const double from = forward ? alpha : alpha + kPi, to = forward ? alpha + kPi : alpha;
    temporary.m_startAngle = from * 180 / kPi;
    temporary.m_endAngle = to * 180 / kPi;
    // The size is asked for first because the budget and the pens both need the number of points
    // that the append adds.
    const int n = GetDxfArcPathSize(temporary);
    TakePoints(std::size_t(n));
    AppendDxfArcPath(path, temporary, p);
    pens.insert(pens.end(), std::size_t(n), {width, code});
  };
  auto caps = [&](bool start, int width0, auto&& penOf, bool lineCaps) {
    // The MLINE's own flags 4 and 8 suppress the caps its style asks for at that end.
    if (r.m_flags.value & (start ? 4 : 8)) return;
    const int w = start ? 0 : g.nV - 1;
    // Style bits 64 and 1024 ask for the arc between the outermost elements, at the start and at
    // the end.
    if (flags & (start ? 64 : 1024)) arc(0, g.nE - 1, w, start, width0, penOf(0).second);
    // Inner arcs pair elements from the outside in: four elements join 1 with 2, five join 1 with
    // 3 and leave the middle one free, and two or three have no inner pair.
    if (flags & (start ? 32 : 512))
      for (int k = 1; k < g.nE / 2; ++k) arc(k, g.nE - 1 - k, w, start, penOf(k).first, penOf(k).second);
    // A filled multiline passes lineCaps as false, since its outline already runs straight across
    // both ends.
    if (lineCaps && (flags & (start ? 16 : 256))) segment(g.S(0, w), g.S(g.nE - 1, w), width0, penOf(0).second);
  };

  if (!filled) {
    std::vector<std::pair<int, int>> elementPens;
    // The line type comes from the style element, else from the multiline's layer, else it is
    // CONTINUOUS.
    for (int e = 0; e < g.nE; ++e) {
      const CMLSElements& se = style->m_elements.at(std::size_t(e));
      std::u16string name = u"CONTINUOUS";
      if (se.m_lineType.m_bSet) {
        name = se.m_lineType.value;
      } else {
        const std::int32_t layer = Document().m_tables.FindLayer(r.m_layer.value);
        if (layer >= 0 && Document().m_tables.m_layers.at(std::size_t(layer)).m_lineType.m_bSet)
          name = Document().m_tables.m_layers[std::size_t(layer)].m_lineType.value;
      }
      int code = 0;
      const DxfLineTypeSetting& row = LineTypeOf(name, &code);
      // Millimetres to tenths: a width of 0.2 becomes 2.
      elementPens.push_back({int(std::trunc(row.width * 10)), code});
    }
    auto penOf = [&elementPens](int e) { return elementPens[std::size_t(e)]; };
    for (int e = 0; e < g.nE; ++e) {
      const auto [width, code] = penOf(e);
      Vec lastEnd;
      bool any = false;
      for (int v = 0; v < g.nV; ++v) {
        const Vec c = g.P(e, v);
        const int n = g.Count(e, v);
        // Parameters 1, 2, 3 and so on alternate between dash start and dash end. With n = 4 the
        // first dash runs from 1 to 2 and the second starts at 3; having no end of its own, it
        // runs on to the element's start at the next vertex. At the last vertex such an open dash
        // has nowhere to go and the loop ends.
        for (int i = 2; n > i - 1; i += 2) {
          const Vec a = c + g.Param(e, v, i - 1) * g.D(v);
          Vec b;
          if (i < n) b = c + g.Param(e, v, i) * g.D(v);
          else if (v == g.nV - 1) break;
          else b = g.S(e, v + 1);
          segment(a, b, width, code);
          lastEnd = b;
          any = true;
        }
      }
      // Joins the last point drawn to the element's start at vertex 0. An element that drew
      // nothing has no last point and is skipped.
      if (closed && any) segment(lastEnd, g.S(e, 0), width, code);
    }
    if (!closed) {
      caps(true, penOf(0).first, penOf, true);
      caps(false, penOf(0).first, penOf, true);
    }
  } else {
    // One closed outline: forwards along the element with the largest offset, across, back along
    // the one with the smallest, and across the first vertex.
    CPolyLine outline;
    outline.m_flags = std::int16_t(1);
    auto vertex = [&outline](Vec q) {
      CVertex v;
      v.m_location.x = {q.x, 1};
      v.m_location.y = {q.y, 1};
      outline.m_vertices.push_back(v);
    };
    for (int v = 0; v < g.nV; ++v)
      for (int i = 1; i < g.Count(0, v); ++i) vertex(g.P(0, v) + g.Param(0, v, i) * g.D(v));
    if (!closed) {
      const int last = g.nV - 1;
      for (int k = 1; k <= g.nE - 2; ++k) vertex(g.P(k, last) + g.Param(k, last, g.Count(k, last) - 1) * g.D(last));
    } else {
      for (int k = 0; k < g.nE; ++k) vertex(g.P(k, 0) + g.Param(k, 0, g.Count(k, 0) - 1) * g.D(0));
    }
    const int e = g.nE - 1;
    // Vertices and parameters both run backwards here, so that the outline continues from the far
    // end instead of crossing itself.
    for (int v = g.nV - 1; v >= 0; --v)
      for (int i = g.Count(e, v) - 1; i >= 1; --i) vertex(g.P(e, v) + g.Param(e, v, i) * g.D(v));
    for (int k = g.nE - 2; k >= 1; --k) vertex(g.S(k, 0));
    if (!outline.m_vertices.empty()) {
      TakePoints(outline.m_vertices.size() + 1);
      // The pens follow the growth of the path, not the number of vertices, because the append
      // decides how many points it makes.
      const std::size_t before = path.size();
      AppendDxfPolylinePath(path, outline, p);
      pens.insert(pens.end(), path.size() - before, {1, 0});
    }
    auto unitPen = [](int) { return std::pair<int, int>{1, 0}; };
    caps(true, 1, unitPen, false);
    caps(false, 1, unitPen, false);
  }
  // Nothing was drawn, so no empty object is added to the group.
  if (path.empty()) return;

  // The box of the element points; dashes and caps may reach beyond it.
  std::vector<plat::Point> corners;
  for (int e = 0; e < g.nE; ++e)
    for (int v = 0; v < g.nV; ++v) corners.push_back(p.BoxPoint(g.P(e, v).x, g.P(e, v).y));
  const Rect box = DxfBoxOf(corners);
  std::unique_ptr<CDrawDxf> object = filled ? std::make_unique<CDrawDxfMLine2>(box) : std::make_unique<CDrawDxfMLine>(box);
  // A negative line weight is no width, so 1 stands in for it.
  const std::uint16_t width = r.m_lineWeight.value >= 0 ? std::uint16_t(r.m_lineWeight.value) : std::uint16_t(1);
  // The angle is passed in hundredths of a degree: 12.5 becomes 1250.
  object->SetDxfAttributes(int(std::trunc(p.rotation * 100)), width, 1, 1, 1.0, this, m_pDocument, filled ? 1 : 0);
  object->m_path = DxfPathToFractions(path, box, 0, 0);
  // Relies on the converted path having one point for each point of path, in the same order.
  for (std::size_t i = 0; i < path.size(); ++i) {
    object->m_path[i].penWidth = std::uint32_t(pens[i].first);
    object->m_path[i].lineType = std::uint32_t(pens[i].second);
  }
  AddGeometry(p, std::move(object));
}
