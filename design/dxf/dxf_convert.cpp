// The conversion of a parsed DXF drawing: its placement on the label, the dispatch of every
// entity kind, the gates and the entity pen, the geometry converters, block expansion for
// INSERT and DIMENSION, and the one DXF group an import leaves.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "design/document/tavik_doc.h"
#include "design/dxf/draw_dxf.h"
#include "design/dxf/dxf_geometry.h"
#include "design/dxf/dxf_import_context.h"
#include "platform/base/text.h"

using plat::Point;
using plat::Rect;

namespace {

constexpr double kPi = 3.141592653589793;

// Cuts toward zero, 2.9 to 2 and -2.9 to -2. The clamp comes before the cast because converting a
// double outside the range of int is undefined.
int Trunc32(double v) { return int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); }

// Negative line weights are not widths, so they become 1; zero is kept.
std::uint16_t LineWidthOf(const CDxfEntity& e) {
  return e.m_lineWeight.value >= 0 ? std::uint16_t(e.m_lineWeight.value) : std::uint16_t(1);
}

}  // namespace

// Shared by all contexts. ExpandBlock raises and lowers it in pairs, also when an exception
// passes, so an import starts again from 0.
std::int32_t CDxfImportContext::BlockNestingDepth = 0;

// Builds the placement for the drawing itself: (bx, by) is the drawing point that falls on the
// label point (x0, y0), and the matrix is a plain scale without turn or mirror.
DxfPlacement DxfPlacement::Top(double x0, double y0, double bx, double by, double s) {
  DxfPlacement p;
  p.x0 = x0, p.y0 = y0, p.bx = bx, p.by = by, p.sx = p.sy = s;
  p.m = {s, 0.0, 0.0, s};
  return p;
}

// The origin and the offset are cut separately and then added, so the result can differ from
// cutting the sum: with y0 = 900 and an offset of 12.7 it is 900 - 12 = 888, not 887. Label y runs
// down, hence the minus. The unsigned sum wraps on overflow, where a signed one would be
// undefined.
Point DxfPlacement::BoxPoint(double x, double y) const {
  return {int(std::uint32_t(Trunc32(x0)) + std::uint32_t(Trunc32(OffsetX(x, y)))),
          int(std::uint32_t(Trunc32(y0)) - std::uint32_t(Trunc32(OffsetY(x, y))))};
}

// The first matrix column is where the block's x axis points, so its angle is the accumulated turn
// in radians. An unturned placement has m[2] = 0 and gives 0.
double DxfPlacement::Turn() const { return std::atan2(m[2], m[0]); }

CDxfImportContext::CDxfImportContext(int ansiCodePage) : CDxfReader(ansiCodePage) {}

CDxfImportContext::~CDxfImportContext() = default;

void CDxfImportContext::ShowMessage(unsigned id, std::u16string text) {
  if (m_showMessage) m_showMessage(text);
  (void)id;
}

// --- placement and dispatch ---

bool CDxfImportContext::ConvertDrawing() {
  // Texts gather in m_texts and the other geometry in a temporary list; both are handed to the
  // document only after the whole drawing has been converted. An exception on the way therefore
  // leaves no half-imported drawing behind.
  const CDxfDocument& doc = Document();
  const auto& min = doc.m_header.Get(u"$EXTMIN");
  const auto& max = doc.m_header.Get(u"$EXTMAX");
  const double minX = min.real[0], minY = min.real[1], maxX = max.real[0], maxY = max.real[1];
  double s, bx = 0.0, by = 0.0;
  // Extents that are inverted, empty, NaN or too far apart to subtract fail here, and the fixed
  // scale and extents below are used instead.
  if (minX < maxX && minY < maxY && std::isfinite(maxX - minX) && std::isfinite(maxY - minY)) {
    const double W = maxX - minX + 1, H = maxY - minY + 1;
    const double n = std::trunc(std::clamp(800.0 / H * W, -2147483648.0, 2147483647.0));
    // The smaller of the width and height scales wins. For extents 0..100 by 0..299, W = 101 and H
    // = 300: n = trunc(269.33) = 269, the width gives 26.9 / 101 = 0.26634 and the height 80 / 300
    // = 0.26667, so s is 0.26634.
    s = std::min(n / 10.0 / W, 80.0 / H);
    bx = minX - 1, by = minY - 1;
    // The order is min x, max x, max y, min y; RayEnd and InsideExtents read the array by these
    // positions.
    m_extents = {minX, maxX, maxY, minY};
  } else {
    s = 0.38080808080808076;
    m_extents = {0.0, 297.0, 210.0, 0.0};
  }

  std::vector<std::unique_ptr<CDrawDxf>> temporary;
  DxfPlacement top = DxfPlacement::Top(100, 900, bx, by, s);
  // Nested placements are copies of this one, so what a block or leader adds ends up in the same
  // temporary list. The filter makes the layer choice apply to top-level entities.
  top.group = &temporary;
  top.filter = true;
  m_nestingReported = false;
  // Taken before anything is added. Each way out of this function must settle it: cleared on
  // failure, pushed on success.
  if (m_pDocument != nullptr) m_pDocument->TakeUndoSnapshot();
  try {
    ConvertEntitySet(doc.m_entities, top, 0.0);
  } catch (const TooLarge&) {
    // Texts converted before the exception would otherwise stay in the context and come in with a
    // later import. The temporary geometry is freed by the return.
    m_texts.clear();
    ShowMessage(IDS_DXF_TOO_LARGE, CTavikApp::LoadStringRes(IDS_DXF_TOO_LARGE));
    if (m_pDocument != nullptr) m_pDocument->ClearUndoSnapshot();
    return false;
  } catch (const std::out_of_range&) {
    // A count that names more entries than its list holds: the drawing cannot be converted as
    // it says, and nothing of it is taken.
    m_texts.clear();
    ShowMessage(IDS_DXF_DAMAGED, CTavikApp::LoadStringRes(IDS_DXF_DAMAGED));
    if (m_pDocument != nullptr) m_pDocument->ClearUndoSnapshot();
    return false;
  }
  // Texts are added one by one and ahead of the group, so they stay separate objects and come
  // before it in the document.
  if (m_pDocument != nullptr)
    for (auto& text : m_texts) m_pDocument->AddObject(std::move(text));
  m_texts.clear();
  // A drawing of texts alone leaves no group. If BuildFromGroup refuses, the group is dropped but
  // the texts stay and the import still counts as done.
  if (!temporary.empty()) {
    auto group = std::make_unique<CDrawDxfGroup>();
    if (group->BuildFromGroup(temporary)) {
      group->m_pDocument = m_pDocument;
      group->m_nColorIndex = m_currentColor;
      if (IsProcessColor(m_currentColor)) group->m_bCmykPrint = 1;
      group->m_bFill = m_settings.FillBlock;
      if (m_pDocument != nullptr) m_pDocument->AddObject(std::move(group));
    }
  }
  if (m_pDocument != nullptr) m_pDocument->PushUndoSnapshot(true);
  return true;
}

// Converts one set kind by kind, so objects are added in the order of the calls below and not in
// the order of the file; block contents come first because inserts do. It runs for the drawing
// and, through ExpandBlock, for each block.
void CDxfImportContext::ConvertEntitySet(const CDxfEntitySet& set, const DxfPlacement& p, double extraTextRotation) {
  auto each = [&set](auto kind, auto&& convert) {
    constexpr int K = decltype(kind)::value;
    const auto& list = set.List<K>();
    // at() is deliberate in effect: a count larger than its list throws out_of_range, which
    // ConvertDrawing reports as a damaged drawing.
    for (std::int32_t i = 0; i < set.m_count[K]; ++i) convert(list.at(std::size_t(i)));
  };
  using std::integral_constant;
  DxfPlacement text = p;
  // The extra turn reaches the texts of this set alone. Inserts get the plain placement, so it is
  // not passed on to nested blocks.
  text.rotation = p.rotation + extraTextRotation;
  each(integral_constant<int, kDxfInsert>{}, [&](const CInsert& r) { ConvertInsert(r, p); });
  each(integral_constant<int, kDxfText>{}, [&](const CText& r) { ConvertText(r, text); });
  each(integral_constant<int, kDxfMText>{}, [&](const CMText& r) { ConvertMText(r, text); });
  each(integral_constant<int, kDxfCircle>{}, [&](const CCircle& r) { ConvertCircle(r, p); });
  each(integral_constant<int, kDxfArc>{}, [&](const CArc& r) { ConvertArc(r, p); });
  each(integral_constant<int, kDxfLine>{}, [&](const CLine& r) { ConvertLine(r, p); });
  each(integral_constant<int, kDxfSpline>{}, [&](const CSpline& r) { ConvertSpline(r, p); });
  each(integral_constant<int, kDxfPolyLine>{}, [&](const CPolyLine& r) { ConvertPolyline(r, p); });
  each(integral_constant<int, kDxfSolid>{}, [&](const CSolid& r) { ConvertSolid(r, p); });
  each(integral_constant<int, kDxfTrace>{}, [&](const CHLine& r) { ConvertTrace(r, p); });
  each(integral_constant<int, kDxfRay>{}, [&](const CRay& r) { ConvertRay(r, p); });
  each(integral_constant<int, kDxfXLine>{}, [&](const CXLine& r) { ConvertXLine(r, p); });
  each(integral_constant<int, kDxfPoint>{}, [&](const CTen& r) { ConvertPoint(r, p); });
  each(integral_constant<int, kDxfLeader>{}, [&](const CLeader& r) { ConvertLeader(r, p); });
  each(integral_constant<int, kDxfEllipse>{}, [&](const CEllipse& r) { ConvertEllipse(r, p); });
  each(integral_constant<int, kDxfMLine>{}, [&](const CMLine& r) { ConvertMLine(r, p); });
  // The seven dimension kinds share one converter, since each is drawn from its block and not from
  // its measuring points.
  each(integral_constant<int, kDxfDimAligned>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
  each(integral_constant<int, kDxfDimLinear>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
  each(integral_constant<int, kDxfDimRadial>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
  each(integral_constant<int, kDxfDimDiametric>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
  each(integral_constant<int, kDxfDimAngular>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
  each(integral_constant<int, kDxfDimAngular3P>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
  each(integral_constant<int, kDxfDimOrdinate>{}, [&](const CDimension& r) { ConvertDimension(r, p); });
}

// --- gates and pen ---

bool CDxfImportContext::PassesGates(const CDxfEntity& e, const DxfPlacement& p) const {
  // The layer list is consulted only while filter is on. Block contents, attributes and the parts
  // of a leader are converted with it off, because the entity that brings them in has already
  // passed. Visibility is tested in both cases.
  if (p.filter && m_settings.LayerList.Find(e.m_layer.value) < 0) return false;
  return e.m_visibility.value == 0;
}

const DxfLineTypeSetting& CDxfImportContext::LineTypeOf(const std::u16string& name, int* code) const {
  struct Row {
    const char16_t* name;
    int code;
    DxfLineTypeRow row;
  };
  static constexpr Row kRows[] = {{u"CONTINUOUS", 0, kLineConti}, {u"DASHED", 1, kLineDashed}, {u"DOT", 2, kLineDot},
                                  {u"CENTER", 3, kLineCenter}, {u"PHANTOM", 4, kLinePhantom}};
  // The names are compared exactly, case included. A name that is not in the table takes the
  // kLineOther settings but code 0, the same code as CONTINUOUS.
  for (const Row& r : kRows) {
    if (name == r.name) {
      *code = r.code;
      return m_settings.lineTypes[r.row];
    }
  }
  *code = 0;
  return m_settings.lineTypes[kLineOther];
}

// Resolves the line type, then reads its width and code from the import settings. The result is
// false when that line type is switched off for import, and the callers then drop the entity; the
// two outputs are written either way.
bool CDxfImportContext::GetEntityPen(const std::u16string& inheritedLayer, const CDxfEntity& e, int* penWidth,
                                     int* lineType) const {
  const bool byBlock = e.m_lineType.value == u"BYBLOCK";
  // Layer 0 and BYBLOCK both defer to the layer the caller passes in, as is usual for entities
  // inside blocks.
  const std::u16string& layer = e.m_layer.value == u"0" || byBlock ? inheritedLayer : e.m_layer.value;
  std::u16string name = u"CONTINUOUS";
  // The entity's own line type comes first, then the one of its layer, then CONTINUOUS. An entity
  // without a line type on a layer set to DASHED thus gets the DASHED row and code 1.
  if (e.m_lineType.m_bSet && !byBlock) {
    name = e.m_lineType.value;
  } else {
    const CDxfTables& tables = Document().m_tables;
    const std::int32_t i = tables.FindLayer(layer);
    if (i >= 0 && tables.m_layers.at(std::size_t(i)).m_lineType.m_bSet) name = tables.m_layers[std::size_t(i)].m_lineType.value;
  }
  const DxfLineTypeSetting& row = LineTypeOf(name, lineType);
  *penWidth = Trunc32(row.width * 10);
  return row.imported != 0;
}

// --- geometry ---

void CDxfImportContext::TakePoints(std::size_t count) {
  // Callers charge the budget before they build a path, so a drawing with too many points stops
  // before the memory is taken. Using the budget up exactly is still allowed; the first point
  // beyond it throws, and ConvertDrawing gives up the whole import.
  m_pointBudget -= std::int64_t(count);
  if (m_pointBudget < 0) throw TooLarge{};
}

void CDxfImportContext::AddGeometry(const DxfPlacement& p, std::unique_ptr<CDrawDxf> object) {
  // The list takes ownership; without one the object is destroyed on return.
  if (p.group != nullptr) p.group->push_back(std::move(object));
}

namespace {

// A new geometry object of class T on `box` with the converters' attributes.
template <class T>
std::unique_ptr<T> MakeGeometry(CDxfImportContext* context, const Rect& box, const CDxfEntity& e, int fill,
                                const DxfPlacement& p) {
  // The object gets its box and attributes here but no path; the caller has to set m_path. The
  // rotation is passed in hundredths, so 12.5 becomes 1250.
  auto object = std::make_unique<T>(box);
  object->SetDxfAttributes(Trunc32(p.rotation * 100), LineWidthOf(e), 1, 1, 1.0, context, context->m_pDocument, fill);
  return object;
}

}  // namespace

// The converter steps shared by every geometry kind: gates, pen, box, count, points, group.
#define TAVIK_DXF_CONVERT(Class, record, pen, fill, bounds, size, append)                      \
  do {                                                                                       \
    const Rect box = (bounds);                                                               \
    const int n = (size);                                                                    \
    TakePoints(std::size_t(std::max(n, 0)));                                                 \
    DxfDocPath path;                                                                         \
    path.reserve(std::size_t(std::max(n, 0)));                                               \
    append;                                                                                  \
    auto object = MakeGeometry<Class>(this, box, record, fill, p);                           \
    object->m_path = DxfPathToFractions(path, box, pen.width, pen.code);                     \
    AddGeometry(p, std::move(object));                                                       \
  } while (false)

namespace {
// The defaults, width 1 and code 0, also serve as the fixed pen with which solids and traces are
// drawn.
struct PenOf {
  int width = 1, code = 0;
};
}  // namespace

void CDxfImportContext::ConvertLine(const CLine& r, const DxfPlacement& p) {
  PenOf pen;
  if (!PassesGates(r, p) || !GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  // The arguments are expanded inside the macro, so path and box in them name its local variables.
  // The box is computed first, which lets an append expression use it.
  TAVIK_DXF_CONVERT(CDrawDxfLine, r, pen, 0, GetDxfLineBounds(r, p), GetDxfLinePathSize(r),
                    AppendDxfLinePath(path, r, p));
}

namespace {

// Where a ray from (px, py) in direction (dx, dy) leaves the extents (min x, max x, max y, min y).
std::pair<double, double> RayEnd(double px, double py, double dx, double dy, const std::array<double, 4>& e) {
  // Axis-parallel directions are handled apart because the general case would divide by a sine or
  // cosine that is zero or nearly so. A direction of (0, 0) would run down to min y, so ConvertRay
  // rejects it beforehand.
  if (dx == 0) return {px, dy > 0 ? e[2] : e[3]};
  if (dy == 0) return {dx > 0 ? e[1] : e[0], py};
  // The angle is taken from the absolute values, so sine and cosine are positive and the signs
  // return in the results. ty and tx are the distances to the horizontal and vertical edge, and
  // the nearer one ends the ray. With extents 297 by 210, from (0, 0) along (1, 1): ty = 297, tx =
  // 420, so it ends at (210, 210).
  const double theta = std::atan2(std::fabs(dy), std::fabs(dx));
  const double ey = dy > 0 ? e[2] : e[3], ex = dx > 0 ? e[1] : e[0];
  const double ty = std::fabs(ey - py) / std::sin(theta), tx = std::fabs(ex - px) / std::cos(theta);
  if (ty < tx) return {px + (dx > 0 ? 1 : -1) * std::cos(theta) * ty, ey};
  return {ex, py + (dy > 0 ? 1 : -1) * std::sin(theta) * tx};
}

bool InsideExtents(double x, double y, const std::array<double, 4>& e) {
  // Points on the border count as inside.
  return !(x < e[0] || x > e[1] || y < e[3] || y > e[2]);
}

// Makes a stand-alone line with the source's layer and line type, so that GetEntityPen finds the
// same pen for it.
CLine LineOf(const CDxfEntity& from, std::pair<double, double> a, std::pair<double, double> b) {
  CLine l;
  l.m_layer = from.m_layer;
  l.m_lineType = from.m_lineType;
  l.m_start.x = a.first, l.m_start.y = a.second;
  l.m_end.x = b.first, l.m_end.y = b.second;
  return l;
}

}  // namespace

void CDxfImportContext::ConvertRay(const CRay& r, const DxfPlacement& p) {
  if (!PassesGates(r, p)) return;
  const double px = r.m_base.x.value, py = r.m_base.y.value, dx = r.m_direction.x.value, dy = r.m_direction.y.value;
  // The ray is drawn only if construction lines are wanted and its base lies within the extents;
  // RayEnd measures the distance to the edge ahead and relies on starting inside.
  if (!m_settings.GetAddLine || !InsideExtents(px, py, m_extents) || (dx == 0 && dy == 0)) return;
  PenOf pen;
  if (!GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  const CLine line = LineOf(r, {px, py}, RayEnd(px, py, dx, dy, m_extents));
  TAVIK_DXF_CONVERT(CDrawDxfLine, line, pen, 0, GetDxfLineBounds(line, p), 2, AppendDxfLinePath(path, line, p));
}

void CDxfImportContext::ConvertXLine(const CXLine& r, const DxfPlacement& p) {
  if (!PassesGates(r, p)) return;
  const double px = r.m_base.x.value, py = r.m_base.y.value, dx = r.m_direction.x.value, dy = r.m_direction.y.value;
  if (!m_settings.GetAddLine || !InsideExtents(px, py, m_extents)) return;
  PenOf pen;
  if (!GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  std::pair<double, double> a, b;
  // The line is cut at both edges. In the general case RayEnd runs once each way: through (100,
  // 50) along (1, 1), with extents 297 by 210, it goes from (50, 0) to (260, 210).
  if (dx == 0) a = {px, m_extents[3]}, b = {px, m_extents[2]};
  else if (dy == 0) a = {m_extents[0], py}, b = {m_extents[1], py};
  else a = RayEnd(px, py, -dx, -dy, m_extents), b = RayEnd(px, py, dx, dy, m_extents);
  const CLine line = LineOf(r, a, b);
  TAVIK_DXF_CONVERT(CDrawDxfLine, line, pen, 0, GetDxfLineBounds(line, p), 2, AppendDxfLinePath(path, line, p));
}

void CDxfImportContext::ConvertPolyline(const CPolyLine& r, const DxfPlacement& p) {
  // An empty polyline is dropped before its bounds are asked for.
  if (!PassesGates(r, p) || r.m_vertices.empty()) return;
  PenOf pen;
  if (!GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  TAVIK_DXF_CONVERT(CDrawDxfPolyLine, r, pen, m_settings.PolyFill != 0 ? 1 : 0, GetDxfPolylineBounds(r, p),
                    GetDxfPolylinePathSize(r), AppendDxfPolylinePath(path, r, p));
}

void CDxfImportContext::ConvertSolid(const CSolid& r, const DxfPlacement& p) {
  PenOf pen;
  if (!PassesGates(r, p) || !GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  // The looked-up pen decides only whether the solid is imported. The area is drawn filled with
  // the default pen, so the line type does not break up its edge.
  const PenOf fixed;
  TAVIK_DXF_CONVERT(CDrawDxfSolid, r, fixed, 1, GetDxfSolidBounds(r, p), 5, AppendDxfSolidPath(path, r, p));
}

void CDxfImportContext::ConvertTrace(const CHLine& r, const DxfPlacement& p) {
  PenOf pen;
  if (!PassesGates(r, p) || !GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  // A trace has the same four corners as a solid, so it is copied into one and uses the solid's
  // bounds and path. The extrusion goes along with the corners.
  CSolid solid;
  solid.m_layer = r.m_layer;
  solid.m_lineType = r.m_lineType;
  solid.m_extrusion.z = r.m_extrusion.z;
  for (int i = 0; i < 4; ++i) {
    solid.m_corner[i].x = r.m_corner[i].x;
    solid.m_corner[i].y = r.m_corner[i].y;
  }
  const PenOf fixed;
  TAVIK_DXF_CONVERT(CDrawDxfSolid, solid, fixed, 1, GetDxfSolidBounds(solid, p), 5, AppendDxfSolidPath(path, solid, p));
}

void CDxfImportContext::ConvertPoint(const CTen& r, const DxfPlacement& p) {
  // Points on DEFPOINTS are dropped whatever the layer list says; CAD programs put the definition
  // points of dimensions there.
  if (!PassesGates(r, p) || r.m_layer.value == u"DEFPOINTS") return;
  PenOf pen;
  if (!GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  CSolid solid;
  solid.m_layer = r.m_layer;
  solid.m_lineType = r.m_lineType;
  const double x = r.m_position.x.value, y = r.m_position.y.value;
  // A 2 x 2 square in the solid's corner order (the third and fourth corners crosswise). A
  // point is a drawing position: it is not mirrored.
  const double corners[4][2] = {{x - 1, y - 1}, {x + 1, y - 1}, {x - 1, y + 1}, {x + 1, y + 1}};
  for (int i = 0; i < 4; ++i) solid.m_corner[i].x = {corners[i][0], 1}, solid.m_corner[i].y = {corners[i][1], 1};
  // Unlike a solid, the square keeps the pen found for the point.
  TAVIK_DXF_CONVERT(CDrawDxfSolid, solid, pen, 1, GetDxfSolidBounds(solid, p), 5, AppendDxfSolidPath(path, solid, p));
}

void CDxfImportContext::ConvertArc(const CArc& r, const DxfPlacement& p) {
  PenOf pen;
  if (!PassesGates(r, p) || !GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  TAVIK_DXF_CONVERT(CDrawDxfArc, r, pen, 0, GetDxfArcBounds(r, p), GetDxfArcPathSize(r), AppendDxfArcPath(path, r, p));
}

void CDxfImportContext::ConvertCircle(const CCircle& r, const DxfPlacement& p) {
  PenOf pen;
  if (!PassesGates(r, p) || !GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  TAVIK_DXF_CONVERT(CDrawDxfCircle, r, pen, 0, GetDxfCircleBounds(r, p), GetDxfCirclePathSize(r),
                    AppendDxfCirclePath(path, r, p));
}

void CDxfImportContext::ConvertEllipse(const CEllipse& r, const DxfPlacement& p) {
  PenOf pen;
  if (!PassesGates(r, p) || !GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  // The box is derived from the finished path, so the path has to be built first. The shared macro
  // works the other way round, which is why the steps are written out here, with the budget still
  // charged before the path is built.
  const int n = GetDxfEllipsePathSize(r);
  TakePoints(std::size_t(n));
  DxfDocPath path;
  AppendDxfEllipsePath(path, r, p);
  const Rect box = GetDxfEllipseBounds(path);
  auto object = MakeGeometry<CDrawDxfEllipse>(this, box, r, 0, p);
  object->m_path = DxfPathToFractions(path, box, pen.width, pen.code);
  AddGeometry(p, std::move(object));
}

void CDxfImportContext::ConvertSpline(const CSpline& record, const DxfPlacement& p) {
  if (!PassesGates(record, p)) return;
  if (record.m_controlCount.value == 0 && record.m_fitCount.value == 0) return;
  PenOf pen;
  if (!GetEntityPen(p.layer, record, &pen.width, &pen.code)) return;
  // The box operations set the extrusion to 1.0: a spline's points are drawing positions.
  CSpline r = record;
  // A curve with neither fit points nor the closed flag depends on its knots and control points,
  // so it is dropped if those cannot be drawn. Fit-point and closed splines skip this test.
  if (r.m_fitCount.value <= 0 && (r.m_flags.value & 1) == 0 && !IsDrawableKnotSpline(r)) return;
  // The spline's append step needs the box, which the macro has already computed by then.
  TAVIK_DXF_CONVERT(CDrawDxfSpline, r, pen, 0, GetDxfSplineBounds(r, p), GetDxfSplinePathSize(r),
                    AppendDxfSplinePath(path, r, p, box));
}

// Draws up to four parts in turn: the line, the arrowhead, the annotation text and a hook line at
// the text. Each later part depends on fields of the leader, and the last two also on finding the
// text.
void CDxfImportContext::ConvertLeader(const CLeader& r, const DxfPlacement& p) {
  if (!PassesGates(r, p)) return;
  const int n = r.m_vertexCount;
  // Two vertices are the minimum: the arrowhead takes its direction from the first two, the text
  // and hook from the last two.
  if (n < 2 || !m_settings.GetLeader) return;
  PenOf pen;
  if (!GetEntityPen(p.layer, r, &pen.width, &pen.code)) return;
  // at() turns a vertex count larger than the list into the damaged-drawing failure.
  auto vertex = [&r](int i) { return r.m_vertices.at(std::size_t(i)); };
  // The leader line: an open polyline through the vertices, a fit-point curve for a spline leader.
  CPolyLine line;
  line.m_layer = r.m_layer;
  line.m_curveType = std::int16_t(0);
  line.m_flags = std::int16_t(r.m_pathType.value != 0 ? 2 : 0);
  for (int i = 0; i < n; ++i) {
    CVertex v;
    v.m_location.x = vertex(i).x;
    v.m_location.y = vertex(i).y;
    line.m_vertices.push_back(v);
  }
  TAVIK_DXF_CONVERT(CDrawDxfPolyLine, line, pen, 0, GetDxfPolylineBounds(line, p), GetDxfPolylinePathSize(line),
                    AppendDxfPolylinePath(path, line, p));
  const double x0 = vertex(0).x.value, y0 = vertex(0).y.value;
  if (r.m_arrowhead.value != 0) {
    // The tip is at vertex 0 and the sides open 15 degrees to either side of the first segment.
    // The last two corners coincide, which makes the four-cornered solid a triangle. Dividing by
    // the placement's scale keeps the arrow's size on the label: with L = 4 and a scale of 0.5 the
    // sides are 8 drawing units, which come out as 4.
    const double theta = std::atan2(vertex(1).y.value - y0, vertex(1).x.value - x0);
    const double L = Document().m_header.Get(u"$DIMASZ").real[0], delta = 0.2617993877991494;
    CSolid arrow;
    arrow.m_layer = r.m_layer;
    arrow.m_lineType = r.m_lineType;
    const double corners[4][2] = {{x0, y0},
                                  {x0 + L * std::cos(theta + delta) / p.sx, y0 + L * std::sin(theta + delta) / p.sy},
                                  {x0 + L * std::cos(theta - delta) / p.sx, y0 + L * std::sin(theta - delta) / p.sy},
                                  {x0 + L * std::cos(theta - delta) / p.sx, y0 + L * std::sin(theta - delta) / p.sy}};
    for (int i = 0; i < 4; ++i) arrow.m_corner[i].x = {corners[i][0], 1}, arrow.m_corner[i].y = {corners[i][1], 1};
    DxfPlacement inner = p;
    inner.filter = false;
    ConvertSolid(arrow, inner);
  }
  // In DXF, 0 here means the leader was made with a text annotation; with other values the line
  // and arrowhead are all there is.
  if (r.m_creation.value != 0) return;
  const CDxfEntitySet& top = Document().m_entities;
  const auto& texts = top.List<kDxfMText>();
  const CMText* annotation = nullptr;
  // The search goes through the drawing's own texts, also for a leader inside a block, and the
  // first matching handle wins.
  for (std::int32_t i = 0; i < top.m_count[kDxfMText] && annotation == nullptr; ++i)
    if (texts.at(std::size_t(i)).m_handle.value == r.m_annotation.value) annotation = &texts[std::size_t(i)];
  if (annotation == nullptr) return;
  const auto last = vertex(n - 1), before = vertex(n - 2);
  // The annotation is changed in a copy, since the record belongs to the parsed document. Height
  // and width come from the leader, the direction from its last segment. Attachment 7 is bottom
  // left, so the text stands on the point it is given.
  CMText text = *annotation;
  text.m_height = r.m_textHeight.value;
  text.m_width = r.m_textWidth.value;
  text.m_attachment = std::int16_t(7);
  text.m_xAxis.x = last.x.value - before.x.value;
  text.m_xAxis.y = last.y.value - before.y.value;
  text.m_insert.x = last.x.value + r.m_offset.x.value;
  text.m_insert.y = last.y.value + r.m_offset.y.value;
  DxfPlacement inner = p;
  inner.filter = false;
  ConvertMText(text, inner);
  const double phi = std::atan2(last.y.value - before.y.value, last.x.value - before.x.value);
  const double w = r.m_textWidth.value;
  const std::pair<double, double> start{text.m_insert.x.value, text.m_insert.y.value};
  // The hook starts at the text's insertion point and runs along the last segment for the text's
  // width: from (50, 20) with width 30 and a horizontal segment it ends at (80, 20).
  CLine hook = LineOf(r, start, {start.first + w * std::cos(phi), start.second + w * std::sin(phi)});
  ConvertLine(hook, inner);
}

// --- blocks ---

void CDxfImportContext::ExpandBlock(const CBlock& block, DxfPlacement placement, double extraTextRotation) {
  // Each call is charged, even one that the nesting limit then refuses, so large grids and blocks
  // that insert themselves come to an end.
  if (--m_expansionBudget < 0) throw TooLarge{};
  if (BlockNestingDepth < 5) {
    ++BlockNestingDepth;
    // The placement is a copy, so giving it the block's base point and switching off the filter
    // leaves the caller's unchanged.
    placement.bx = block.m_base.x.value;
    placement.by = block.m_base.y.value;
    placement.filter = false;
    try {
      ConvertEntitySet(block.m_entities, placement, extraTextRotation);
    } catch (...) {
      // The counter is static: without this step a failed import would leave it raised, and later
      // imports would reach the limit too early.
      --BlockNestingDepth;
      throw;
    }
    --BlockNestingDepth;
    return;
  }
  // Said once per import: a block that inserts itself in a grid would otherwise ask once per cell.
  if (m_nestingReported) return;
  m_nestingReported = true;
  std::u16string text = CTavikApp::LoadStringRes(IDS_DXF_NEST_EXCEEDED);
  const std::size_t at = text.find(u"%d");
  // The depth is 5 whenever this point is reached, and that is the number shown in the message.
  if (at != std::u16string::npos) text.replace(at, 2, plat::FromUtf8(std::to_string(BlockNestingDepth)));
  ShowMessage(IDS_DXF_NEST_EXCEEDED, text);
}

void CDxfImportContext::ConvertInsert(const CInsert& r, const DxfPlacement& p) {
  if (!PassesGates(r, p)) return;
  const std::int32_t index = Document().FindBlock(r.m_blockName.value);
  // An insert that names an unknown block is passed over without a message.
  if (index < 0) return;
  const CBlock& block = Document().m_blocks.at(std::size_t(index));
  // The block's own axes on the label: the insert's turn and scales on top of the placement's.
  const double a = r.m_rotation.value * kPi / 180, c = std::cos(a), s = std::sin(a);
  const double xs = r.m_scaleX.value, ys = r.m_scaleY.value;
  DxfPlacement inner = p;
  // The block's points are scaled, then turned, then put through the outer matrix. With an outer
  // scale of 0.5, a turn of 90 degrees and scales 2 and 1 this gives {0, -0.5, 1, 0}, whose Turn()
  // is 90 degrees.
  inner.m = {p.m[0] * c * xs + p.m[1] * s * xs, -p.m[0] * s * ys + p.m[1] * c * ys,
             p.m[2] * c * xs + p.m[3] * s * xs, -p.m[2] * s * ys + p.m[3] * c * ys};
  // These are plain sizes, hence the absolute values; a mirroring negative scale lives on in the
  // matrix.
  inner.sx = p.sx * std::fabs(xs);
  inner.sy = p.sy * std::fabs(ys);
  // A row or column count of zero or less draws nothing.
  for (int row = 0; row < r.m_rows.value; ++row) {
    for (int column = 0; column < r.m_columns.value; ++column) {
      // Grid cells lie along the block's turned axes, as CAD programs lay them out.
      const double gx = column * r.m_columnSpacing.value, gy = row * r.m_rowSpacing.value;
      // The spacing is turned with the insert but not scaled. At 90 degrees a column spacing of 10
      // moves the second cell by (0, 10).
      const double x = r.m_insert.x.value + gx * c - gy * s, y = r.m_insert.y.value + gx * s + gy * c;
      // The cell's point goes through the outer placement, and the result becomes the label origin
      // for the block's base point.
      inner.x0 = p.X(x, y);
      inner.y0 = p.Y(x, y);
      ExpandBlock(block, inner, 0.0);
      if (r.m_attribsFollow.value != 0) {
        for (const CAttrib& attrib : r.m_attribs) {
          // The tag is the link to the block's definition, which supplies what the attribute
          // leaves out, so an attribute without a tag or a matching definition is skipped.
          if (!attrib.m_tag.m_bSet) continue;
          const std::int32_t def = block.FindAttdef(attrib.m_tag.value);
          if (def < 0) continue;
          const CAttdef& d = block.m_attdefs.at(std::size_t(def));
          const std::int16_t flags = attrib.m_flags.m_bSet ? attrib.m_flags.value : d.m_flags.value;
          // Bit 1 marks an invisible attribute in DXF; the attribute's own flags take precedence
          // over the definition's.
          if (flags & 1) continue;
          auto pick = [](const auto& own, const auto& fallback) { return own.m_bSet ? own : fallback; };
          CText text;
          // An attribute's own position is already in the insert's surroundings, while a
          // definition's is relative to the block and is moved by the insertion point: 5 in the
          // definition and an insert at 100 give 105.
          text.m_align1.x = attrib.m_align1.x.m_bSet ? attrib.m_align1.x
                                                     : CSet_double{d.m_align1.x.value + r.m_insert.x.value, 1};
          text.m_align1.y = attrib.m_align1.y.m_bSet ? attrib.m_align1.y
                                                     : CSet_double{d.m_align1.y.value + r.m_insert.y.value, 1};
          text.m_layer = pick(attrib.m_layer, d.m_layer);
          text.m_height = pick(attrib.m_height, d.m_height);
          text.m_text = pick(attrib.m_value, d.m_value);
          text.m_rotation = pick(attrib.m_rotation, d.m_rotation);
          text.m_lineTypeScale = pick(attrib.m_lineTypeScale, d.m_lineTypeScale);
          text.m_style = pick(attrib.m_style, d.m_style);
          text.m_hJustify = pick(attrib.m_hJustify, d.m_hJustify);
          text.m_vJustify = pick(attrib.m_vJustify, d.m_vJustify);
          text.m_align2.x = attrib.m_align2.x.m_bSet ? attrib.m_align2.x
                                                     : CSet_double{d.m_align2.x.value + r.m_insert.x.value, 1};
          text.m_align2.y = attrib.m_align2.y.m_bSet ? attrib.m_align2.y
                                                     : CSet_double{d.m_align2.y.value + r.m_insert.y.value, 1};
          text.m_extrusion.z = pick(attrib.m_extrusion.z, d.m_extrusion.z);
          // Built from the outer placement and not from inner, because the block's turn and scale
          // must not be applied to positions given in the insert's surroundings.
          DxfPlacement own = p;
          own.filter = false;
          ConvertText(text, own);
        }
      }
    }
  }
}

void CDxfImportContext::ConvertDimension(const CDimension& r, const DxfPlacement& p) {
  if (!PassesGates(r, p) || !m_settings.GetDim) return;
  const std::int32_t index = Document().FindBlock(r.m_blockName.value);
  if (index < 0) return;
  const CBlock& block = Document().m_blocks.at(std::size_t(index));
  const std::int32_t version = GetDxfVersionNumber(Document().m_header.Get(u"$ACADVER").text);
  DxfPlacement inner = p;
  // Puts the block's base point on the label at the dimension's clone insertion point. Matrix and
  // scales stay those of the surroundings.
  inner.x0 = p.X(r.m_cloneInsert.x.value, r.m_cloneInsert.y.value);
  inner.y0 = p.Y(r.m_cloneInsert.x.value, r.m_cloneInsert.y.value);
  // The dimension's text rotation is passed as the extra turn, so it affects the texts of the
  // block and not its lines.
  ExpandBlock(block, inner, r.m_textRotation.value);
  if (version < 1012) return;
  // ExpandBlock changed only its own copy of the placement, so base point and filter must be set
  // again before texts are converted with it here.
  inner.bx = block.m_base.x.value;
  inner.by = block.m_base.y.value;
  inner.filter = false;
  const auto& texts = block.m_entities.List<kDxfMText>();
  for (std::int32_t i = 0; i < block.m_entities.m_count[kDxfMText]; ++i) {
    const CMText& m = texts.at(std::size_t(i));
    // Only texts without a width are taken up here, and of each one just the first line, as a TEXT
    // with the dimension's rotation and extrusion.
    if (m.m_width.value != 0.0) continue;
    std::vector<std::u16string> lines;
    SplitMTextLines(m, lines);
    // front() below needs at least one line.
    if (lines.empty()) continue;
    CText text;
    text.m_handle = m.m_handle;
    text.m_layer = m.m_layer;
    text.m_align1.x = m.m_insert.x;
    text.m_align1.y = m.m_insert.y;
    text.m_height = m.m_height;
    text.m_rotation = CSet_double{r.m_textRotation.value, 1};
    text.m_extrusion.z = CSet_double{r.m_extrusion.z.value, 1};
    text.m_text = CSet_CString{lines.front(), 1};
    // In a DXF TEXT the pair 1 and 1 means centred horizontally and at the bottom vertically.
    text.m_hJustify = CSet_short{1, 1};
    text.m_vJustify = CSet_short{1, 1};
    ConvertText(text, inner);
  }
}
