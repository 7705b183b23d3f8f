// The outline shapes' common part: mapping the recorded outline into the object, the record's
// head and the outline as the rubber band.
#include "design/document/outline_shape.h"

#include "design/document/document_view.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// Goes through unsigned so that an overflow wraps instead of being undefined: 2147483647 plus 1
// gives -2147483648. Coordinates read from a record can hold any 32-bit value.
int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

// v * size / extent in 32-bit arithmetic as the stored outlines were made: the product wraps,
// the division truncates toward zero; an extent of 0 counts as 1.
int Scale(int v, int size, int extent) {
  const std::int32_t product = std::int32_t(std::uint32_t(v) * std::uint32_t(size));
  // With extent 100 and size 200, a v of 25 gives 5000 / 100 = 50. An extent of 0 must leave here,
  // before the division.
  if (extent == 0 || extent == 1) return product;
  // Dividing the smallest 32-bit integer by -1 overflows, so this case is negated in unsigned
  // arithmetic, where that value simply wraps to itself.
  if (extent == -1) return std::int32_t(0u - std::uint32_t(product));
  return product / extent;
}

}  // namespace

std::vector<Point> COutlineShape::MapOutline(const Rect& base, bool mirror, int angle, Point center) const {
  const Rect b = base.Normalized();
  const int w = Sub(b.right, b.left), h = Sub(b.bottom, b.top);
  std::vector<Point> out;
  out.reserve(m_outline.points.size());
  for (const Point& p : m_outline.points) {
    Point q{Add(Scale(p.x, w, m_outline.extentWidth), b.left), Add(Scale(p.y, h, m_outline.extentHeight), b.top)};
    // Reflects about the middle of the base: with left 10 and right 210, a q.x of 60 becomes 210 -
    // 60 + 10 = 160. This comes before the turn, because the reflection is along the unturned
    // base.
    if (mirror) q.x = Add(Sub(b.right, q.x), b.left);
    out.push_back(q);
  }
  if (angle != 0 && !out.empty()) RotatePoints(out.data(), int(out.size()), center.x, center.y, angle);
  return out;
}

void COutlineShape::SerializeOutline(plat::Archive& ar) {
  OutlineFields& o = m_outline;
  if (ar.IsStoring()) {
    // Loading reads one type byte for each point counted here, so the points and types must have
    // the same length when stored.
    ar << std::uint32_t(o.points.size());
    for (const Point& p : o.points) ar << p.x << p.y;
    if (!o.types.empty()) ar.Write(o.types.data(), o.types.size());
    ar << o.extentWidth << o.extentHeight << std::uint16_t(o.mirror);
    return;
  }
  // The old outline goes first, so a read that fails before the lists are moved in leaves the
  // shape without an outline.
  FreePoints();
  std::uint32_t count = 0;
  ar >> count;
  // Nine bytes a point: a damaged count is refused before anything is allocated for it.
  if (std::uint64_t(count) * 9 > ar.BytesLeft()) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  // Both lists are read into locals and moved in together, so a failed read can't leave points
  // without their types.
  std::vector<Point> points(count);
  for (Point& p : points) ar >> p.x >> p.y;
  std::vector<std::uint8_t> types(count);
  if (count != 0) ar.ReadExact(types.data(), count);
  o.points = std::move(points);
  o.types = std::move(types);
  std::uint16_t mirror = 0;
  ar >> o.extentWidth >> o.extentHeight >> mirror;
  o.mirror = mirror;
}

void COutlineShape::DrawBand(plat::Dc& dc, const Rect& base, int angle, Point center) {
  // The base, angle and center are the caller's, so a drag can show a placement the object doesn't
  // have yet; only the mirror flag is the shape's own.
  const std::vector<Point> band = MapOutline(base, m_outline.mirror != 0, angle, center);
  DrawPath(dc, band.data(), m_outline.types.data(), int(band.size()));
}

std::unique_ptr<CFrame> COutlineShape::MakeBorderingLine() const {
  if (!HasOutline()) return nullptr;
  std::unique_ptr<CFrame> line = MakeOutlineShape(ObjectKind::CutFuchidore, m_rcPosition);
  OutlineFields* fields = GetOutlineFields(line.get());
  if (fields == nullptr) return nullptr;
  fields->extentWidth = Sub(m_rcPosition.right, m_rcPosition.left);
  fields->extentHeight = Sub(m_rcPosition.bottom, m_rcPosition.top);
  // These points are already mirrored and turned, so the mirror flag isn't copied: it would
  // reflect them a second time.
  fields->points = ShownOutline();
  fields->types = m_outline.types;
  return line;
}

std::unique_ptr<CFrame> COutlineShape::MakeCutLine() const {
  if (!HasOutline()) return nullptr;
  std::unique_ptr<CFrame> line = MakeOutlineShape(ObjectKind::CutFuchidore, m_rcBase);
  OutlineFields* fields = GetOutlineFields(line.get());
  if (fields == nullptr) return nullptr;
  const Rect b = m_rcBase.Normalized();
  fields->extentWidth = Sub(m_rcBase.right, m_rcBase.left);
  fields->extentHeight = Sub(m_rcBase.bottom, m_rcBase.top);
  // Mapped without mirror or turn because the flag is copied below and applied on showing. With a
  // base from 10 to 210, a mapped x of 60 is stored as 50 in an extent of 200, and maps back to 50
  // * 200 / 200 + 10 = 60.
  fields->points = MapOutline(m_rcBase, false, 0, m_ptCenter);
  for (Point& p : fields->points) p = {Sub(p.x, b.left), Sub(p.y, b.top)};
  fields->types = m_outline.types;
  fields->mirror = m_outline.mirror;
  CarryPlacementTo(*line);
  // Set after CarryPlacementTo, so the line ends up with this shape's position and tracking state
  // whatever that call stored.
  line->m_rcPosition = m_rcPosition;
  line->m_rcTrackPosition = m_rcTrackPosition;
  line->m_rcTrackBase = m_rcTrackBase;
  line->m_nTrackAngle = m_nTrackAngle;
  line->m_ptTrackCenter = m_ptTrackCenter;
  return line;
}
