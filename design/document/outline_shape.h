#pragma once
// What the outline picture and the bordering cut line share: a point list with path point types,
// recorded in a space of extentWidth x extentHeight and stretched into the base rectangle (then
// mirrored and turned) whenever it is shown; the common head of their records, their handles,
// the rotation handle and the rubber bands, which draw the outline itself.

#include <vector>

#include "design/document/frame.h"

class COutlineShape : public CFrame {
 public:
  using CFrame::CFrame;

  int GetHandleCursor(int handle) const override;
  int GetHandleCount() const override { return 9; }
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;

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

  // The new tracking base for dragging handle 1..8 to (x, y), in the object's own axes.
  plat::Rect ResizeByHandle(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) const;
  // The resize band of a handle drag, the band of the rotation handle at `angle` degrees.
  void TrackResize(const plat::Rect& rect, CDocumentView* view);
  void TrackRotation(CDocumentView* view, int angle);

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

 private:
  // One band: the outline in `base` turned by `angle` about `center`, on the view's client
  // context in the grey rubber-band pen; nothing without a context.
  void DrawBand(plat::Dc* dc, const plat::Rect& base, int angle, plat::Point center) const;
};
