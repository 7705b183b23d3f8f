#pragma once
// The regular polygon: n corners (3 to 15) on the ellipse of the rectangle, the first at the
// top, drawn as a frame of the line width (an outer and an inner polygon) or solid, or cut along
// its outline.

#include "design/shapes/figure_shape.h"

class CDrawPoly : public CFigureShape {
  PLAT_SERIAL(CDrawPoly, CFrame, 0)

 public:
  static constexpr int kMinCorners = 3, kMaxCorners = 15;

  CDrawPoly();
  explicit CDrawPoly(const plat::Rect& rect);

  std::uint32_t GetOutlinePointCount() const override { return GetPointBufferSize(); }
  std::uint32_t GetPointBufferSize() const { return 2 * m_nCorners + 2; }
  void BuildOutline(plat::Point* points, std::uint8_t* types, std::uint32_t count, const plat::Rect& r,
                    bool outerOnly) const override;
  std::uint32_t GetDrawPointCount(const plat::Rect& r, plat::Point center, const plat::Point* points) const override;

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  std::uint32_t m_nCorners = 6;

 protected:
  std::uint32_t BandColor() const override { return RGB(192, 192, 192); }
  bool ResizeMovesTrackCenter() const override { return true; }
};

void RegisterPolyTraits();
