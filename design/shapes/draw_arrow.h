#pragma once
// The block arrow: a shaft and a triangular head whose tip touches one short side of the
// rectangle, shaped by two percentages (where the head begins, how far the shaft is inset from
// the long sides), drawn as the ring between its outline and one moved inward by the line width
// (or filled whole), or cut along its outline. A tenth handle moves the corner between shaft and
// head.

#include <string>

#include "design/shapes/figure_shape.h"

class CDrawArrow : public CFigureShape {
  PLAT_SERIAL(CDrawArrow, CFrame, 0)

 public:
  static constexpr int kLeft = 0, kRight = 1;
  static constexpr unsigned IDS_RIGHT_ARROW = 34009, IDS_LEFT_ARROW = 34010;

  CDrawArrow();
  explicit CDrawArrow(const plat::Rect& rect);

  std::uint32_t GetOutlinePointCount() const override;
  void BuildOutline(plat::Point* points, std::uint8_t* types, std::uint32_t count, const plat::Rect& r,
                    bool outerOnly) const override;
  std::uint32_t GetDrawPointCount(const plat::Rect& r, plat::Point center, const plat::Point* points) const override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  int GetHandleCount() const override { return 10; }
  void GetHandle(plat::Point* out, int handle, CDocumentView* view) const override;
  void DrawTracker(plat::Dc& dc, CDocumentView* view, int state) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Mirror(const plat::Rect& bounds) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // The head position and shaft inset that put the tenth handle at (x, y).
  void HeadFromPoint(int x, int y, double* headPosition, double* shaftInset) const;
  // The tenth handle's drag: the new percentages take effect at once, the band follows.
  void TrackHeadChange(CDocumentView* view, double headPosition, double shaftInset);
  // The properties dialog; `result` becomes 1 after OK.
  void EditArrowProperties(CDocumentView* view, int* result);

  std::u16string m_strName;
  std::int32_t m_bMirror = 0;
  std::int32_t m_nKind = kLeft;
  // Percent of the base width from the left edge (the right edge when mirrored) where the head's
  // base line stands, and percent of the height between each long side and the shaft.
  double m_dHeadPosition = 25.0;
  double m_dShaftInset = 25.0;
};

void RegisterArrowTraits();
