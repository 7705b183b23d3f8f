#pragma once
// What the outline picture and the bordering cut line share: a point list with path point types,
// recorded in a space of extentWidth x extentHeight and stretched into the base rectangle (then
// mirrored and turned) whenever it is shown, and the common head of their records; the handles
// and rubber bands are CBandShape's, with the outline as the band.

#include <vector>

#include "design/document/band_shape.h"

class COutlineShape : public CBandShape {
 public:
  using CBandShape::CBandShape;

  // The outline stretched into `base` (normalised), reflected left to right inside it when
  // `mirror`, then turned by `angle` about `center` when the angle is not 0.
  std::vector<plat::Point> MapOutline(const plat::Rect& base, bool mirror, int angle, plat::Point center) const;
  // The outline as it is shown now: mapped into the base rectangle, mirrored and turned.
  std::vector<plat::Point> ShownOutline() const {
    return MapOutline(m_rcBase, m_outline.mirror != 0, m_nAngle, m_ptCenter);
  }
  bool HasOutline() const { return !m_outline.points.empty(); }
  void FreePoints() {
    m_outline.points.clear();
    m_outline.types.clear();
  }

  OutlineFields m_outline;

 protected:
  // The record's common head: point count, points, types, extents and the 16-bit mirror flag.
  // A count that promises more than the record holds is refused before anything is kept.
  void SerializeOutline(plat::Archive& ar);
  // The bordering line of the shown outline (on the position, in absolute units) and the cut line
  // (on the base rectangle, unturned and relative to its top-left, carrying the placement and
  // the mirror flag); null without an outline or a registered line class.
  std::unique_ptr<CFrame> MakeBorderingLine() const;
  std::unique_ptr<CFrame> MakeCutLine() const;
  // A copy of the outline fields from `src` into `dst` when both are outline shapes of one class.
  static void CopyOutline(COutlineShape* dst, const COutlineShape* src) { dst->m_outline = src->m_outline; }
  bool HasBand() const override { return HasOutline(); }
  void DrawBand(plat::Dc& dc, const plat::Rect& base, int angle, plat::Point center) override;
};
